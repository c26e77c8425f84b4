// The reader's entry: one book at a time, in its engine, inside the reader's shared contexts, with its
// bars, sheets and dialogs around it.
import * as React from 'react';
import { cn, TooltipProvider } from '@lumenleaf/design-system';
import { ConnectedBottomToolbar } from '../bars/BottomToolbar';
import { ConnectedTopToolbar } from '../bars/TopToolbar';
import { DocumentWithExtrasProvider } from '../document/DocumentWithExtrasContext';
import type { NewReaderProps } from '../document/types';
import { EpubDocumentProvider } from '../epub/EpubDocumentContext';
import { NOTES_ACCENT } from '../notes/notesAccent';
import { AnnotationCard } from '../notes/AnnotationCard';
import { NotesProvider } from '../notes/NotesContext';
import { DrawingPalette } from '../drawing/DrawingPalette';
import { DrawingSessionProvider } from '../drawing/DrawingSessionProvider';
import { DeepLinks } from '../position/DeepLinks';
import { ReaderPositionInUrl } from '../position/ReaderPositionInUrl';
import { ReaderViewProvider } from '../readerView/ReaderViewProvider';
import { TextSelectionProvider } from '../selection/TextSelectionProvider';
import { ReaderTourHost } from '../tours/ReaderTourHost';
import { applicationSelectors, useReaderSelector } from '../store/hooks';
import { ConnectedToastGenerator } from './ConnectedToastGenerator';
import { DocumentViewer } from './DocumentViewer';

// Each sheet loads the first time it opens; until then it is an empty placeholder.
const ConnectedBookmarkSidebar = React.lazy(() => import('../sheets/ConnectedBookmarkSidebar'));
const ConnectedTOCSidebar = React.lazy(() => import('../sheets/ConnectedTOCSidebar'));
const ConnectedAnnotationSidebar = React.lazy(() => import('../sheets/ConnectedAnnotationSidebar'));

function OnFirstUse({ opened, children }: { opened: boolean; children: React.ReactNode }) {
  const [used, setUsed] = React.useState(opened);
  React.useEffect(() => {
    if (opened) setUsed(true);
  }, [opened]);
  return used ? <React.Suspense fallback={null}>{children}</React.Suspense> : null;
}

function Sheets() {
  const { bookmarksSidebarOpen, tocSidebarOpen, annotationsSidebarOpen } = useReaderSelector(applicationSelectors.getApplcationState);
  return (
    <>
      <OnFirstUse opened={bookmarksSidebarOpen}>
        <ConnectedBookmarkSidebar />
      </OnFirstUse>
      <OnFirstUse opened={tocSidebarOpen}>
        <ConnectedTOCSidebar />
      </OnFirstUse>
      <OnFirstUse opened={annotationsSidebarOpen}>
        <ConnectedAnnotationSidebar />
      </OnFirstUse>
    </>
  );
}

export function NewReader({ documentData, book, onGoBack, onReload, onDocumentRefused, className }: NewReaderProps) {
  const [column, setColumn] = React.useState<HTMLDivElement | null>(null);
  return (
    <div className="lmf-h-full" style={{ '--notes-accent': NOTES_ACCENT } as React.CSSProperties}>
      <DocumentWithExtrasProvider>
        <EpubDocumentProvider>
          <TextSelectionProvider>
            <NotesProvider>
              <DrawingSessionProvider>
                <ReaderViewProvider>
                  <TooltipProvider>
                    <div ref={setColumn} className={cn('lmf-relative lmf-flex lmf-h-full lmf-flex-col', className)}>
                      <ConnectedTopToolbar />
                      <DocumentViewer
                        documentData={documentData}
                        book={book}
                        column={column}
                        onGoBack={onGoBack}
                        onReload={onReload}
                        onDocumentRefused={onDocumentRefused}
                      />
                      <ConnectedBottomToolbar column={column} />
                      <Sheets />
                      <ConnectedToastGenerator />
                      <DeepLinks />
                      <ReaderPositionInUrl />
                      <AnnotationCard />
                      <DrawingPalette area={column} />
                      <ReaderTourHost />
                    </div>
                  </TooltipProvider>
                </ReaderViewProvider>
              </DrawingSessionProvider>
            </NotesProvider>
          </TextSelectionProvider>
        </EpubDocumentProvider>
      </DocumentWithExtrasProvider>
    </div>
  );
}
