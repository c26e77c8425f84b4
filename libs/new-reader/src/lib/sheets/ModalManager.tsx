// The reader's dialog host, mounted by each viewer: the dialogs that act on the page being read. The
// notes' and the dictionary's dialogs join it with their screens.
import * as React from 'react';
import { ConnectedBookmarkForm } from './ConnectedBookmarkForm';

export function ModalManager() {
  return <ConnectedBookmarkForm />;
}
