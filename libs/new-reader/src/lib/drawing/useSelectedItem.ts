// The item selected with the Select tool, as the drawing session has it now: there is one only while
// drawing mode is on, Select is out, and the item is there, not deleted, and the user's to edit.
import { canEditAnnotation, type Annotation } from '@lumenleaf/data';
import { annotationsSelectors, authSelectors } from '@lumenleaf/state';
import { useReaderSelector } from '../store/hooks';
import { useDrawingState } from './DrawingSessionProvider';

export function useSelectedItem(): Annotation | undefined {
  const user = useReaderSelector(authSelectors.getUser);
  const selectedId = useReaderSelector(annotationsSelectors.getSelectedAnnotation)?.id;
  const item = useDrawingState((session) => (session.active && session.tool === 'Select' && selectedId ? session.itemNow(selectedId) : null));
  if (!item || item.deleted || !canEditAnnotation(user, item)) return undefined;
  return item;
}
