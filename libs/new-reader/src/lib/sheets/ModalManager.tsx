// The reader's dialog host, mounted by each viewer: the dialogs that act on the page being read, the
// dictionary among them. The notes' dialogs join it with their screens.
import * as React from 'react';
import { ConnectedDictionaryDialog } from '../dictionary/DictionaryDialog';
import { OfflineDialog } from '../dictionary/OfflineDialog';
import { useTextSelection } from '../selection/TextSelectionProvider';
import { applicationActions, applicationSelectors, useReaderDispatch, useReaderSelector } from '../store/hooks';
import { ConnectedBookmarkForm } from './ConnectedBookmarkForm';

export function ModalManager() {
  const dispatch = useReaderDispatch();
  const { dictionaryPopoverOpen, offlineModalOpen } = useReaderSelector(applicationSelectors.getApplcationState);
  const { selectionState } = useTextSelection();
  return (
    <>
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
