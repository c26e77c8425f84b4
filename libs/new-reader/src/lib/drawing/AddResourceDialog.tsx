// Add resource: the resource form in a dialog for the page in view. On Add the new image or clip is
// handed on as a request for that page, where the page's layer places and selects it once drawing mode
// is on there (started here when it is off).
import * as React from 'react';
import { createEmptyAnnotation, type AnnoPrefs, type ImageAnnotation, type MediaAnnotation } from '@lumenleaf/data';
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '@lumenleaf/design-system';
import { annotationsActions, annotationsSelectors, applicationSelectors, authSelectors } from '@lumenleaf/state';
import { ReaderLayer } from '../frame/ReaderLayer';
import { readerSelectors, useReaderDispatch, useReaderSelector, useReaderStore } from '../store/hooks';
import { ResourceForm, type ResourceValues } from './ResourceForm';

export interface ResourceRequest {
  pageNumber: number;
  record: ImageAnnotation | MediaAnnotation;
}

export interface AddResourceDialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  /** The page in view. */
  pageNumber: number;
  /** Takes the new item for its page: the drawing session's pending item. */
  onRequest(request: ResourceRequest): void;
}

interface ResourceDraftArgs {
  author: string;
  book: string;
  pageNumber: number;
  prefs?: AnnoPrefs;
}

/** The new item the form's values make, before it has a place on its page. */
export function resourceRecord({ author, book, pageNumber, prefs }: ResourceDraftArgs, values: ResourceValues): ImageAnnotation | MediaAnnotation {
  const draft = createEmptyAnnotation({ author, book, color: '#000000', pageNumber, rect: { x: 0, y: 0, width: 0, height: 0 }, type: values.kind, prefs });
  const data = { ...draft.data, url: values.url, description: values.description, ...(values.kind === 'Media' ? { variant: values.variant ?? 'Embedded' } : {}) };
  return { ...draft, options: values.options ?? draft.options, data } as ImageAnnotation | MediaAnnotation;
}

export function AddResourceDialog({ open, onOpenChange, pageNumber, onRequest }: AddResourceDialogProps) {
  const dispatch = useReaderDispatch();
  const store = useReaderStore();
  const userId = useReaderSelector(authSelectors.getUser)?.id;
  const { bookId } = useReaderSelector(readerSelectors.getReaderData);
  // A fresh form for each opening, so nothing of the last one (a cancelled upload, a link) is left.
  const [opening, setOpening] = React.useState(0);
  const wasOpen = React.useRef(open);
  React.useEffect(() => {
    if (open && !wasOpen.current) setOpening((count) => count + 1);
    wasOpen.current = open;
  }, [open]);

  const add = (values: ResourceValues) => {
    if (!userId || !bookId) return;
    const prefs = applicationSelectors.getUserPrefs(store.getState()).annoPrefs as AnnoPrefs | undefined;
    const record = resourceRecord({ author: userId, book: bookId, pageNumber, prefs }, values);
    onOpenChange(false);
    if (!annotationsSelectors.getCurrentlyDrawing(store.getState())) dispatch(annotationsActions.updateCurrentlyDrawing(pageNumber));
    onRequest({ pageNumber, record });
  };

  if (!open) return null;
  return (
    <ReaderLayer>
      <Dialog open onOpenChange={onOpenChange}>
        <DialogContent portalled={false} className="lmf-max-h-[85vh] lmf-max-w-[32rem] lmf-overflow-y-auto">
          <DialogHeader>
            <DialogTitle>Add resource</DialogTitle>
            <DialogDescription>An image, a video or audio. It goes on this page, ready to move, resize and share.</DialogDescription>
          </DialogHeader>
          <ResourceForm key={opening} submitLabel="Add" onSubmit={add} onCancel={() => onOpenChange(false)} />
        </DialogContent>
      </Dialog>
    </ReaderLayer>
  );
}
