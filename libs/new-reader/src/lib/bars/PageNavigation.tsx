// Page navigation in the bottom bar: a slider over the book, previous and next, the current page's label
// (typed to go to another), and the count with the link to this page.
import * as React from 'react';
import { ChevronLeft, ChevronRight } from 'lucide-react';
import { trackEvent, useMediaQuery } from '@lumenleaf/common';
import type { PageLabel } from '@lumenleaf/data';
import { Button, Dialog, DialogContent, DialogFooter, DialogHeader, DialogTitle, Input, Label, Slider, Tooltip, TooltipContent, TooltipTrigger } from '@lumenleaf/design-system';
import { tourTarget } from '@lumenleaf/tour';
import { useDocumentWithExtras } from '../document/DocumentWithExtrasContext';
import { ReaderLayer } from '../frame/ReaderLayer';
import { readerActions, readerSelectors, useReaderDispatch, useReaderSelector } from '../store/hooks';
import { CopyLinkButton } from './CopyLinkButton';
import { currentPageNumber, findPageLabel, labelsOrNumbers } from './pageNavigationRules';

function BarButton({ name, tooltip, onClick, children }: { name: string; tooltip: string; onClick(): void; children: React.ReactNode }) {
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <Button variant="ghost" size="icon" aria-label={name} onClick={onClick} className="[@media(pointer:coarse)]:lmf-h-11 [@media(pointer:coarse)]:lmf-w-11">
          {children}
        </Button>
      </TooltipTrigger>
      <TooltipContent className="lmf-z-[1300]">{tooltip}</TooltipContent>
    </Tooltip>
  );
}

export function PageNavigation() {
  const dispatch = useReaderDispatch();
  const { numPages, pageLabels, loadingPageLabels, bookId, cloudId, title } = useReaderSelector(readerSelectors.getReaderData);
  const { type, location } = useDocumentWithExtras();
  const wide = useMediaQuery('(min-width: 401px)');
  const labels = React.useMemo(() => labelsOrNumbers(pageLabels, numPages), [pageLabels, numPages]);
  const current = Math.min(currentPageNumber(type, location), Math.max(1, labels.length));
  const currentLabel = labels[current - 1]?.label ?? String(current);
  const [sliding, setSliding] = React.useState<number>();
  const [typed, setTyped] = React.useState<string>();
  const [unknown, setUnknown] = React.useState<string>();
  const [asking, setAsking] = React.useState(false);
  const [asked, setAsked] = React.useState('');
  const context = { bookTitle: title, bookId, cloudId };

  if (loadingPageLabels || !numPages) {
    return (
      <div className="lmf-flex lmf-flex-1 lmf-items-center lmf-justify-center" {...tourTarget('reader.pageNavigation')}>
        <Slider disabled value={[1]} min={1} max={2} className="lmf-absolute lmf-left-[10px] lmf-right-[10px] lmf-top-[-8px] lmf-h-[18px]" aria-label="Page" />
        <div className="lmf-h-6 lmf-w-32 lmf-animate-pulse lmf-rounded lmf-bg-muted" aria-hidden />
      </div>
    );
  }

  const goTo = (label: PageLabel) => {
    trackEvent('Webapp/BottomToolbarPageSeeked', { nextLocation: label.value, location, ...context });
    dispatch(readerActions.updateDocumentControl({ type: 'changeLocation', payload: { location: label.value } }));
  };
  const seek = (text: string) => {
    const found = findPageLabel(labels, text);
    if (found) goTo(found);
    else setUnknown(text.trim());
  };
  const turn = (direction: 'prev' | 'next') => {
    trackEvent(direction === 'next' ? 'Webapp/BottomToolbarNextPageClicked' : 'Webapp/BottomToolbarPreviousPageClicked', { location, ...context });
    dispatch(readerActions.updateDocumentControl({ type: direction }));
  };
  const count = wide ? (
    <span className="lmf-whitespace-nowrap lmf-text-sm">
      ({current} of {labels.length} <CopyLinkButton currentLabel={currentLabel} />)
    </span>
  ) : (
    <span className="lmf-flex lmf-items-center lmf-gap-2 lmf-whitespace-nowrap lmf-px-1 lmf-text-sm">
      ({current}/{labels.length}) <CopyLinkButton currentLabel={currentLabel} />
    </span>
  );

  return (
    <div className="lmf-flex lmf-flex-1 lmf-items-center lmf-justify-center lmf-gap-1" {...tourTarget('reader.pageNavigation')}>
      <Slider
        aria-label="Page"
        min={1}
        max={Math.max(1, labels.length)}
        step={1}
        value={[sliding ?? current]}
        onValueChange={([value]) => setSliding(value)}
        onValueCommit={([value]) => {
          setSliding(undefined);
          const label = labels[(value ?? current) - 1];
          if (label) goTo(label);
        }}
        className="lmf-absolute lmf-left-[10px] lmf-right-[10px] lmf-top-[-8px] lmf-h-[18px]"
      />
      <BarButton name="Previous page" tooltip="Previous Page" onClick={() => turn('prev')}>
        <ChevronLeft className="lmf-h-5 lmf-w-5" aria-hidden />
      </BarButton>
      <form
        className="lmf-max-w-[8rem]"
        onSubmit={(event) => {
          event.preventDefault();
          seek(typed ?? currentLabel);
          setTyped(undefined);
          (document.activeElement as HTMLElement | null)?.blur?.();
        }}
      >
        <Input
          aria-label="Page label"
          className="lmf-h-8 lmf-text-center"
          value={typed ?? (sliding !== undefined ? (labels[sliding - 1]?.label ?? '') : currentLabel)}
          onChange={(event) => setTyped(event.target.value)}
          onBlur={() => setTyped(undefined)}
          onPointerDown={(event) => {
            if (event.pointerType === 'touch' || event.pointerType === 'pen') {
              event.preventDefault();
              setAsked('');
              setAsking(true);
            }
          }}
        />
      </form>
      <BarButton name="Next page" tooltip="Next Page" onClick={() => turn('next')}>
        <ChevronRight className="lmf-h-5 lmf-w-5" aria-hidden />
      </BarButton>
      {count}
      {unknown !== undefined && (
        <ReaderLayer>
          <Dialog open onOpenChange={(open) => !open && setUnknown(undefined)}>
            <DialogContent portalled={false}>
              <DialogHeader>
                <DialogTitle>Page label &apos;{unknown}&apos; could not be found</DialogTitle>
              </DialogHeader>
              <DialogFooter>
                <Button onClick={() => setUnknown(undefined)}>Ok</Button>
              </DialogFooter>
            </DialogContent>
          </Dialog>
        </ReaderLayer>
      )}
      {asking && (
        <ReaderLayer>
          <Dialog open onOpenChange={(open) => !open && setAsking(false)}>
            <DialogContent portalled={false}>
              <form
                className="lmf-grid lmf-gap-4"
                onSubmit={(event) => {
                  event.preventDefault();
                  if (!asked.trim()) return;
                  setAsking(false);
                  seek(asked);
                }}
              >
                <DialogHeader>
                  <DialogTitle asChild>
                    <Label htmlFor="lmf-page-asked">&quot;Enter a page&quot;</Label>
                  </DialogTitle>
                </DialogHeader>
                <Input id="lmf-page-asked" value={asked} onChange={(event) => setAsked(event.target.value)} autoFocus />
                <DialogFooter>
                  <Button type="button" variant="outline" onClick={() => setAsking(false)}>
                    Cancel
                  </Button>
                  <Button type="submit">Go</Button>
                </DialogFooter>
              </form>
            </DialogContent>
          </Dialog>
        </ReaderLayer>
      )}
    </div>
  );
}
