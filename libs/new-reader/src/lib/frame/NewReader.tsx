// The reader's entry: one book at a time, in its engine, inside the reader's shared contexts.
import * as React from 'react';
import { cn } from '@lumenleaf/design-system';
import { DocumentWithExtrasProvider } from '../document/DocumentWithExtrasContext';
import type { NewReaderProps } from '../document/types';
import { EpubDocumentProvider } from '../epub/EpubDocumentContext';
import { NOTES_ACCENT } from '../notes/notesAccent';
import { ConnectedToastGenerator } from './ConnectedToastGenerator';
import { DocumentViewer } from './DocumentViewer';

export function NewReader({ documentData, book, onGoBack, onReload, onDocumentRefused, className }: NewReaderProps) {
  const [column, setColumn] = React.useState<HTMLDivElement | null>(null);
  return (
    <div className="lmf-h-full" style={{ '--notes-accent': NOTES_ACCENT } as React.CSSProperties}>
      <DocumentWithExtrasProvider>
        <EpubDocumentProvider>
          <div ref={setColumn} className={cn('lmf-relative lmf-flex lmf-h-full lmf-flex-col', className)}>
            <DocumentViewer
              documentData={documentData}
              book={book}
              column={column}
              onGoBack={onGoBack}
              onReload={onReload}
              onDocumentRefused={onDocumentRefused}
            />
            <ConnectedToastGenerator />
          </div>
        </EpubDocumentProvider>
      </DocumentWithExtrasProvider>
    </div>
  );
}
