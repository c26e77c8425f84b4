// Where an arrow key takes the card or tile being moved: to the place of the next one in that
// direction, its centre on the next one's centre. Aligned by an edge instead, as the sortable kit's
// own rule does, a card moved past a much taller neighbour would end nearer the one after it and
// skip a place.
import type { KeyboardCoordinateGetter } from '@dnd-kit/core';

interface Box {
  top: number;
  left: number;
  width: number;
  height: number;
}

const STEPS: Record<string, { axis: 'x' | 'y'; sign: 1 | -1 }> = {
  ArrowDown: { axis: 'y', sign: 1 },
  ArrowUp: { axis: 'y', sign: -1 },
  ArrowRight: { axis: 'x', sign: 1 },
  ArrowLeft: { axis: 'x', sign: -1 },
};

const centre = (box: Box) => ({ x: box.left + box.width / 2, y: box.top + box.height / 2 });

/** The id whose centre comes next from `moving` for `key`, or undefined at the end of the row. */
export function nextPlace(key: string, moving: Box, places: ReadonlyArray<{ id: string | number; box: Box }>) {
  const step = STEPS[key];
  if (!step) return undefined;
  const from = centre(moving)[step.axis];
  let best: { id: string | number; distance: number } | undefined;
  for (const place of places) {
    const distance = (centre(place.box)[step.axis] - from) * step.sign;
    // Half a pixel: the place the card already stands on is not a step.
    if (distance > 0.5 && (!best || distance < best.distance)) best = { id: place.id, distance };
  }
  return best?.id;
}

export const centredKeyboardCoordinates: KeyboardCoordinateGetter = (event, { currentCoordinates, context }) => {
  if (!STEPS[event.code]) return undefined;
  event.preventDefault();
  const { active, collisionRect, droppableRects, droppableContainers } = context;
  if (!active || !collisionRect) return undefined;
  const places = droppableContainers
    .getEnabled()
    .flatMap((entry) => {
      const box = droppableRects.get(entry.id);
      return box && !entry.disabled ? [{ id: entry.id, box }] : [];
    });
  const next = nextPlace(event.code, collisionRect, places);
  const target = next === undefined ? undefined : droppableRects.get(next);
  if (!target) return undefined;
  const to = centre(target);
  const now = centre(collisionRect);
  return { x: currentCoordinates.x + to.x - now.x, y: currentCoordinates.y + to.y - now.y };
};
