// The reader's dialog host, mounted by each viewer: the dialogs that act on the page being read, the
// dictionary and the older sheet's Add and Update dialogs among them.
import * as React from 'react';
import { annotationsSelectors } from '@lumenleaf/state';
import { ConnectedDictionaryDialog } from '../dictionary/DictionaryDialog';
import { OfflineDialog } from '../dictionary/OfflineDialog';
import { useTextSelection } from '../selection/TextSelectionProvider';
import { applicationActions, applicationSelectors, useReaderDispatch, useReaderSelector } from '../store/hooks';
import { ConnectedBookmarkForm } from './ConnectedBookmarkForm';

// The older sheet's dialogs and their form library load the first time one opens.
const ConnectedAnnotationAddModal = React.lazy(() => import('../notes/older/ConnectedAnnotationModals').then((module) => ({ default: module.ConnectedAnnotationAddModal })));
const ConnectedAnnotationUpdateModal = React.lazy(() => import('../notes/older/ConnectedAnnotationModals').then((module) => ({ default: module.ConnectedAnnotationUpdateModal })));

export function ModalManager() {
  const dispatch = useReaderDispatch();
  const { dictionaryPopoverOpen, offlineModalOpen, annotationAddModalOpen, annotationUpdateModalOpen } = useReaderSelector(applicationSelectors.getApplcationState);
  const { selectionState, epubSection } = useTextSelection();
  const selected = useReaderSelector(annotationsSelectors.getSelectedAnnotation);
  const closeAdd = () => dispatch(applicationActions.updateApplication({ annotationAddModalOpen: false }));
  const closeUpdate = () => dispatch(applicationActions.updateApplication({ annotationUpdateModalOpen: false }));
  const [noteDialogsUsed, setNoteDialogsUsed] = React.useState(false);
  React.useEffect(() => {
    if (annotationAddModalOpen || annotationUpdateModalOpen) setNoteDialogsUsed(true);
  }, [annotationAddModalOpen, annotationUpdateModalOpen]);
  return (
    <>
      {noteDialogsUsed && (
        <React.Suspense fallback={null}>
          <ConnectedAnnotationUpdateModal
            open={annotationUpdateModalOpen}
            previousAnnotation={selected}
            selectionState={selectionState}
            noColor={!selected?.location}
            noteRequired={selected?.bookType === 'MEDIA'}
            onCancel={closeUpdate}
            onSuccess={closeUpdate}
          />
          <ConnectedAnnotationAddModal open={annotationAddModalOpen} selectionState={selectionState} section={epubSection} onCancel={closeAdd} onSuccess={closeAdd} />
        </React.Suspense>
      )}
      <ConnectedBookmarkForm />
      <ConnectedDictionaryDialog
        open={dictionaryPopoverOpen}
        onClose={() => dispatch(applicationActions.updateApplication({ dictionaryPopoverOpen: false }))}
        selectionState={selectionState}
      />
      <OfflineDialog open={offlineModalOpen} onClose={() => dispatch(applicationActions.updateApplication({ offlineModalOpen: false }))} />
    </>
  );
}
