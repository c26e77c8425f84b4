// The top bar's "Immersive Reader" button: offered for an open PDF and for an EPUB that shows, to users
// whose modules include "Immersive" (no module list, no reader view). It opens reader view at the page
// being read and closes it onto the page reader view reached.
import * as React from 'react';
import { BookOpenText } from 'lucide-react';
import { Button, Tooltip, TooltipContent, TooltipProvider, TooltipTrigger, cn } from '@lumenleaf/design-system';
import { authSelectors, readerActions, recordUsage } from '@lumenleaf/state';
import { tourTarget } from '@lumenleaf/tour';
import { useDocumentWithExtras } from '../document/DocumentWithExtrasContext';
import { useEpubDocument } from '../epub/EpubDocumentContext';
import { readerSelectors, useReaderDispatch, useReaderSelector } from '../store/hooks';
import { useReaderView } from './ReaderViewProvider';

export const IMMERSIVE_MODULE = 'Immersive';

/** Whether reader view is offered: the user's modules include it, and the book is an open PDF or a showing EPUB. */
export function readerViewOffered(modules: readonly string[] | null | undefined, documentOpen: { pdf: boolean; epub: boolean }): boolean {
  return Array.isArray(modules) && modules.includes(IMMERSIVE_MODULE) && (documentOpen.pdf || documentOpen.epub);
}

export function useReaderViewOffered(): boolean {
  const { type, pdfDocument } = useDocumentWithExtras();
  const handle = useEpubDocument();
  const modules = useReaderSelector(authSelectors.getUser).permissions;
  return readerViewOffered(modules, { pdf: type === 'PDF' && !!pdfDocument, epub: type === 'EPUB' && !!handle });
}

export function ImmersiveReaderButton({ className }: { className?: string }) {
  const offered = useReaderViewOffered();
  const { open, setOpen } = useReaderView();
  const { type } = useDocumentWithExtras();
  const { location } = useDocumentWithExtras();
  const readerData = useReaderSelector(readerSelectors.getReaderData);
  const dispatch = useReaderDispatch();
  if (!offered) return null;
  const press = () => {
    const next = !open;
    recordUsage('Webapp/TopToolbarReaderViewClicked', () => ({ bookTitle: readerData.title, bookId: readerData.bookId, open: next }));
    if (next) {
      setOpen(true);
      return;
    }
    setOpen(false);
    // The place reader view reached: the PDF's page, or the start of the EPUB page the reader is on.
    const place = type === 'EPUB' ? readerData.pageLabels?.[Number(location ?? 0)]?.value : location;
    if (place) dispatch(readerActions.updateDocumentControl({ type: 'changeLocation', payload: { location: place } }));
  };
  const tip = open ? 'Back to page view' : 'Immersive Reader';
  return (
    <TooltipProvider>
      <Tooltip>
        <TooltipTrigger asChild>
          <Button variant={open ? 'secondary' : 'ghost'} size="icon" aria-label="Immersive Reader" aria-pressed={open} onClick={press} className={cn(className)} {...tourTarget('reader.readerViewButton')}>
            <BookOpenText className="lmf-h-5 lmf-w-5" aria-hidden />
          </Button>
        </TooltipTrigger>
        <TooltipContent>{tip}</TooltipContent>
      </Tooltip>
    </TooltipProvider>
  );
}
