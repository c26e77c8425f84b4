// The layer above the reader's bars for its dialogs: drawn on the page's body over everything but the
// toasts, so a dialog's backdrop covers the bars too.
import * as React from 'react';
import { createPortal } from 'react-dom';

export const READER_LAYER_Z = 1300;

export function ReaderLayer({ children }: { children: React.ReactNode }) {
  return createPortal(
    <div className="lumenleaf-ui lumenleaf-ui-reset" style={{ position: 'relative', zIndex: READER_LAYER_Z }}>
      {children}
    </div>,
    document.body,
  );
}
