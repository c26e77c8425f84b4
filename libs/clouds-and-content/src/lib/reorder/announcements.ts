// What a screen reader hears while a cloud or an item is moved. Positions count from 1 in the current
// order; a name that cannot be found reads "Cloud" or "Book".
import type { Announcements, ScreenReaderInstructions, UniqueIdentifier } from '@dnd-kit/core';

export const CLOUD_INSTRUCTIONS: ScreenReaderInstructions = {
  draggable:
    'To move this cloud, press Space or Enter to pick it up, use the up and down arrow keys to move it, then press Space or Enter to drop it. Press Escape to cancel.',
};

export const ITEM_INSTRUCTIONS: ScreenReaderInstructions = {
  draggable:
    'To move this item, press Space or Enter to pick it up, use the arrow keys to move it within the cloud, then press Space or Enter to drop it. Press Escape to cancel.',
};

interface Ordered {
  /** The ids in the current order. */
  ids(): readonly UniqueIdentifier[];
  nameOf(id: UniqueIdentifier): string | undefined;
}

function announcer({ ids, nameOf }: Ordered, fallback: string, outside: (name: string) => string): Announcements {
  const name = (id: UniqueIdentifier) => nameOf(id) ?? fallback;
  const position = (id: UniqueIdentifier) => ids().indexOf(id) + 1;
  const count = () => ids().length;
  // The drag library reports the picked-up card as over its own place at once; that is not a move, and
  // saying so would drown the pick-up.
  let moved = false;
  return {
    onDragStart: ({ active }) => {
      moved = false;
      return `Picked up ${name(active.id)}, in position ${position(active.id)} of ${count()}.`;
    },
    onDragOver: ({ active, over }) => {
      if (over?.id === active.id && !moved) return undefined;
      moved = true;
      return over ? `${name(active.id)} moved to position ${position(over.id)} of ${count()}.` : outside(name(active.id));
    },
    onDragEnd: ({ active, over }) =>
      over && over.id !== active.id
        ? `Dropped ${name(active.id)} in position ${position(over.id)} of ${count()}.`
        : `Dropped ${name(active.id)}. Its place has not changed.`,
    onDragCancel: ({ active }) => `Cancelled. ${name(active.id)} is back in position ${position(active.id)} of ${count()}.`,
  };
}

export function cloudAnnouncements(ordered: Ordered): Announcements {
  return announcer(ordered, 'Cloud', (name) => `${name} is outside the list.`);
}

/** Item drops are announced after the new order shows, so the position read is the item's new place. */
export function itemAnnouncements(ordered: Ordered, cloudName: string): Announcements {
  const base = announcer(ordered, 'Book', (name) => `${name} is outside ${cloudName}.`);
  return {
    ...base,
    onDragEnd: ({ active, over }) =>
      over && over.id !== active.id
        ? `Dropped ${ordered.nameOf(active.id) ?? 'Book'} in position ${ordered.ids().indexOf(active.id) + 1} of ${ordered.ids().length}.`
        : `Dropped ${ordered.nameOf(active.id) ?? 'Book'}. Its place has not changed.`,
  };
}
