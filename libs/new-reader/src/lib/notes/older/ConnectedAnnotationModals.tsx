// The older sheet's Add and Update dialogs on the store, mounted by every viewer's dialog host. They show
// only for a book opened from a cloud by a signed-in user.
import * as React from 'react';
import { cloudHasBook, type Annotation } from '@lumenleaf/data';
import { annotationsActions, authSelectors, cloudSelectors, usersSelectors } from '@lumenleaf/state';
import type { SelectionState } from '../../selection/TextSelectionProvider';
import { readerSelectors, useReaderDispatch, useReaderSelector } from '../../store/hooks';
import { AnnotationModal, type KnownCloud } from './AnnotationModal';
import { newMediaNote, updatedNote, valuesOfNote, type NoteFormValues } from './olderRules';

function useDialogContext() {
  const userId = useReaderSelector(authSelectors.getUser).id ?? undefined;
  const { bookId, cloudId } = useReaderSelector(readerSelectors.getReaderData);
  const knownUsers = useReaderSelector(usersSelectors.getKnownUsers);
  const clouds = useReaderSelector(cloudSelectors.getClouds);
  const knownClouds = React.useMemo<KnownCloud[]>(() => Object.values(clouds).filter((cloud) => !cloud.deleted && cloudHasBook(cloud, bookId)), [clouds, bookId]);
  const shown = !!userId && !!bookId && !!cloudId;
  return { userId, bookId, cloudId: cloudId || undefined, knownUsers, knownClouds, shown };
}

export interface ConnectedAnnotationAddModalProps {
  open: boolean;
  selectionState?: SelectionState;
  /** The EPUB section the selection lies in. */
  section?: unknown;
  onCancel(): void;
  onSuccess(): void;
  noColor?: boolean;
  noteRequired?: boolean;
}

export function ConnectedAnnotationAddModal({ open, selectionState, onCancel, onSuccess, noColor, noteRequired }: ConnectedAnnotationAddModalProps) {
  const dispatch = useReaderDispatch();
  const context = useDialogContext();
  // The selection the dialog opened with, whatever happens to the page's selection meanwhile.
  const [selection, setSelection] = React.useState<{ selectedText?: string; location?: string }>();
  React.useEffect(() => {
    if (open) setSelection(selectionState ? { selectedText: selectionState.selectedText, location: selectionState.location } : undefined);
    // Taken once per opening.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [open]);
  if (!context.shown) return null;
  const add = (values: NoteFormValues) => {
    void dispatch(annotationsActions.asyncActions.addAnnotation(newMediaNote({ values, author: context.userId!, book: context.bookId!, selection })));
    onSuccess();
  };
  return (
    <AnnotationModal
      open={open}
      onClose={onCancel}
      onSuccess={add}
      cloudId={context.cloudId}
      knownUsers={context.knownUsers}
      knownClouds={context.knownClouds}
      ctaText="Add"
      initialValues={{ annotatedText: selectionState?.selectedText ?? '' }}
      noColor={noColor}
      noteRequired={noteRequired}
    />
  );
}

export interface ConnectedAnnotationUpdateModalProps {
  open: boolean;
  previousAnnotation?: Annotation | null;
  selectionState?: SelectionState;
  noColor?: boolean;
  noteRequired?: boolean;
  onCancel(): void;
  onSuccess(): void;
}

export function ConnectedAnnotationUpdateModal({ open, previousAnnotation, noColor, noteRequired, onCancel, onSuccess }: ConnectedAnnotationUpdateModalProps) {
  const dispatch = useReaderDispatch();
  const context = useDialogContext();
  if (!context.shown || !previousAnnotation) return null;
  const update = (values: NoteFormValues) => {
    void dispatch(annotationsActions.asyncActions.updateAnnotation(updatedNote(previousAnnotation, values)));
    onSuccess();
  };
  return (
    <AnnotationModal
      open={open}
      onClose={onCancel}
      onSuccess={update}
      cloudId={context.cloudId}
      knownUsers={context.knownUsers}
      knownClouds={context.knownClouds}
      ctaText="Update"
      initialValues={valuesOfNote(previousAnnotation)}
      noColor={noColor}
      noteRequired={noteRequired}
    />
  );
}
