// The items of an open card, as a wrapping grid or one sideways row. In a card the user may order they
// can be dragged into a new order, which is shown at once, saved for the cloud, and put back (with a
// toast) when the save fails.
import { DndContext, type DragEndEvent, type UniqueIdentifier } from '@dnd-kit/core';
import { horizontalListSortingStrategy, rectSortingStrategy, SortableContext, useSortable } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import type { Book, Cloud, HomeSettings } from '@lumenleaf/state';
import { useCallback, useMemo, useRef, useState } from 'react';
import { useCloudsAndContentActions } from '../page/CloudsAndContentActions';
import { itemOrderToSave } from '../rules/ordering';
import { isMyContent, isMyPurchases } from '../rules/specialClouds';
import { ITEM_INSTRUCTIONS, itemAnnouncements } from '../reorder/announcements';
import { alongHorizontalAxis, useReorderSensors } from '../reorder/sensors';
import { Tile, TilePlace, type TileProps } from '../tiles/Tile';
import { useGrowingCount } from './useGrowingCount';
import { ScrollShelf } from './ScrollShelf';

const ITEM_DRAG_DISTANCE_PX = 5;

export interface CloudItemsProps {
  cloud: Cloud;
  cloudName: string;
  items: Book[];
  settings: Pick<HomeSettings, 'layout' | 'tileSize' | 'hideTitle'>;
  online: boolean;
  mayRemove: boolean;
  arranging: boolean;
  onOpen?: TileProps['onOpen'];
  onSettings(book: Book): void;
  userId: string;
  tourBookId?: string;
}

function SortableTile(props: TileProps) {
  const { attributes, listeners, setNodeRef, transform, transition, isDragging } = useSortable({ id: props.book.id });
  const drag = {
    ref: setNodeRef,
    style: { transform: CSS.Translate.toString(transform), transition },
    handle: { ...attributes, ...listeners },
    dragging: isDragging,
  };
  return <Tile {...props} drag={drag} />;
}

export function CloudItems({ cloud, cloudName, items, settings, online, mayRemove, arranging, onOpen, onSettings, userId, tourBookId }: CloudItemsProps) {
  const myContent = isMyContent(cloud);
  const actions = useCloudsAndContentActions();
  const [pending, setPending] = useState<{ ids: string[]; token: number } | undefined>(undefined);
  const [dragging, setDragging] = useState(false);
  const drops = useRef(0);
  const sensors = useReorderSensors(ITEM_DRAG_DISTANCE_PX);

  const shown = useMemo(() => {
    if (!pending) return items;
    const byId = new Map(items.map((book) => [book.id, book]));
    const ordered = pending.ids.map((id) => byId.get(id)).filter((book): book is Book => !!book);
    const placed = new Set(pending.ids);
    return [...ordered, ...items.filter((book) => !placed.has(book.id))];
  }, [items, pending]);
  const ids = useMemo(() => shown.map((book) => book.id), [shown]);
  const order = useRef(ids);
  order.current = ids;
  const titles = useMemo(() => new Map(shown.map((book) => [book.id, book.title])), [shown]);
  const announcements = useMemo(
    () => itemAnnouncements({ ids: () => order.current, nameOf: (id: UniqueIdentifier) => titles.get(String(id)) || undefined }, cloudName),
    [titles, cloudName],
  );

  const onDragEnd = useCallback(
    ({ active, over }: DragEndEvent) => {
      setDragging(false);
      if (!over || active.id === over.id) return;
      const from = order.current.indexOf(String(active.id));
      const to = order.current.indexOf(String(over.id));
      if (from < 0 || to < 0) return;
      const next = [...order.current];
      next.splice(from, 1);
      next.splice(to, 0, String(active.id));
      order.current = next;
      const token = ++drops.current;
      setPending({ ids: next, token });
      actions
        .updateCloud({ id: cloud.id, books: itemOrderToSave(next, cloud), customBookSortOrder: true })
        .then(
          () => setPending((now) => (now?.token === token ? undefined : now)),
          () => {
            if (drops.current !== token) return;
            setPending(undefined);
            actions.notify('Order not saved', `The new order of ${cloudName} couldn’t be saved, so the books are back where they were.`);
          },
        );
    },
    [actions, cloud, cloudName],
  );

  const tileProps = (book: Book): TileProps => ({
    book,
    cloud,
    cloudName,
    tileSize: settings.tileSize,
    hideTitle: settings.hideTitle,
    online,
    mayRemove,
    onOpen,
    // In My Content every tile opens its settings and wears the gear; elsewhere an own upload has the
    // gear beside its "…", but not in My Purchases.
    gearBadge: myContent,
    onSettings: !myContent && book.owner === userId && !isMyPurchases(cloud) ? onSettings : undefined,
    tourBook: book.id === tourBookId,
  });
  const list = settings.layout === 'list';
  // Tiles still to come hold their place, so the card has its height from the start.
  const drawn = useGrowingCount(shown.length, arranging);
  const tiles = shown.map((book, index) => {
    if (index >= drawn) return <TilePlace key={book.id} hideTitle={settings.hideTitle} />;
    return arranging ? <SortableTile key={book.id} {...tileProps(book)} /> : <Tile key={book.id} {...tileProps(book)} />;
  });
  const body = list ? (
    <ScrollShelf id={cloud.id} cloudName={cloudName} dragToScroll={!arranging}>
      {tiles}
    </ScrollShelf>
  ) : (
    <div id={`${cloud.id}-inner-container`} className="lmf-flex lmf-flex-wrap lmf-gap-4">
      {tiles}
    </div>
  );
  if (!arranging) return body;
  return (
    <div className={dragging ? 'lmf-touch-none lmf-select-none' : undefined}>
      <DndContext
        sensors={sensors}
        modifiers={list ? [alongHorizontalAxis] : undefined}
        accessibility={{ announcements, screenReaderInstructions: ITEM_INSTRUCTIONS }}
        onDragStart={() => setDragging(true)}
        onDragCancel={() => setDragging(false)}
        onDragEnd={onDragEnd}
      >
        <SortableContext items={ids} strategy={list ? horizontalListSortingStrategy : rectSortingStrategy}>
          {body}
        </SortableContext>
      </DndContext>
    </div>
  );
}
