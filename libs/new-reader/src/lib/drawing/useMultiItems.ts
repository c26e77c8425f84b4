// The items selected together, as the drawing session has them now: missing and deleted ones left out,
// each moved by the drag of them in progress unless asked raw.
import type { EnhancedAnnotation } from '@lumenleaf/data';
import { useDrawingSession } from './DrawingSessionProvider';
import { moveBy } from './groupRules';

export function useMultiItems(raw = false): EnhancedAnnotation[] {
  // Read afresh on every render: the session's overrides change whenever one of the items does.
  const { multi, multiDrag, itemNow } = useDrawingSession();
  const items = multi.map((id) => itemNow(id)).filter((item): item is EnhancedAnnotation => !!item && !item.deleted && item.type !== 'Text');
  if (raw || !multiDrag) return items;
  return items.map((item) => moveBy(item, multiDrag.dx, multiDrag.dy));
}
