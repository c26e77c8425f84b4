// "Select a Page": every page of a PDF in a carousel, the centred one current, enlarged and framed. Only
// the pages within PAGE_WINDOW of the current one are drawn (each once while it stays near) and kept as
// pictures; a draw of a page that leaves that window is cancelled and its picture let go, so a long book
// holds at most nine pictures however far the user moves. One page is drawn at a time, the nearest to
// the current one first: the current page's picture, the one that becomes the thumbnail, shares the
// engine with no other.
import { Carousel, CarouselContent, CarouselItem, CarouselNext, CarouselPrevious, cn, type CarouselApi } from '@lumenleaf/design-system';
import type { PDFDocumentProxy } from '@lumenleaf/new-reader/engines';
import { memo, useEffect, useLayoutEffect, useRef, useState } from 'react';

export const PAGE_WINDOW = 4;

interface Draw {
  cancel(): void;
}

/** Draws one page at scale 1 and gives it as a PNG data URL; `cancel` stops it wherever it is. */
function drawPage(document: PDFDocumentProxy, pageNumber: number, done: (picture: string | undefined) => void): Draw {
  let cancelled = false;
  let render: { cancel(): void } | undefined;
  void (async () => {
    try {
      const page = await document.getPage(pageNumber);
      if (cancelled) return;
      const viewport = page.getViewport({ scale: 1 });
      const canvas = window.document.createElement('canvas');
      canvas.width = Math.ceil(viewport.width);
      canvas.height = Math.ceil(viewport.height);
      const task = page.render({ canvas, canvasContext: canvas.getContext('2d')!, viewport });
      render = task;
      await task.promise;
      page.cleanup();
      if (!cancelled) done(canvas.toDataURL('image/png'));
      canvas.width = 0;
      canvas.height = 0;
    } catch {
      // A page that cannot be drawn keeps "Loading..."; a cancelled one is someone else's business.
      if (!cancelled) done(undefined);
    }
  })();
  return {
    cancel() {
      cancelled = true;
      render?.cancel();
    },
  };
}

const PageSlide = memo(function PageSlide({ pageNumber, picture, current }: { pageNumber: number; picture?: string; current: boolean }) {
  return (
    <CarouselItem className="lmf-basis-1/3" aria-label={`Page ${pageNumber}`} aria-current={current || undefined}>
      <div
        className={cn(
          'lmf-flex lmf-aspect-[3/4] lmf-items-center lmf-justify-center lmf-overflow-hidden lmf-rounded lmf-border lmf-bg-muted lmf-transition-transform',
          current ? 'lmf-scale-100 lmf-border-2 lmf-border-primary' : 'lmf-scale-90',
        )}
      >
        {picture ? <img src={picture} alt={`Page ${pageNumber}`} className="lmf-h-full lmf-w-full lmf-object-contain" /> : <span className="lmf-text-xs lmf-text-muted-foreground">Loading...</span>}
      </div>
    </CarouselItem>
  );
});

export interface PdfPagePickerProps {
  document: PDFDocumentProxy;
  pageCount: number;
  /** The current page's picture, once it is drawn. */
  onPicture(picture: string): void;
}

export function PdfPagePicker({ document, pageCount, onPicture }: PdfPagePickerProps) {
  const [api, setApi] = useState<CarouselApi>();
  const [current, setCurrent] = useState(1);
  const [pictures, setPictures] = useState<ReadonlyMap<number, string>>(new Map());
  // The draw under way, the pages drawn (or failed) while near, and the current page, for the pump.
  const drawing = useRef<{ page: number; draw: Draw } | undefined>(undefined);
  const settled = useRef(new Set<number>());
  const currentRef = useRef(current);
  currentRef.current = current;

  useEffect(() => {
    if (!api) return;
    const select = () => setCurrent(api.selectedScrollSnap() + 1);
    api.on('select', select);
    return () => void api.off('select', select);
  }, [api]);

  const pump = useRef(() => {});
  pump.current = () => {
    if (drawing.current) return;
    const centre = currentRef.current;
    for (let distance = 0; distance <= PAGE_WINDOW; distance++) {
      for (const page of distance === 0 ? [centre] : [centre + distance, centre - distance]) {
        if (page < 1 || page > pageCount || settled.current.has(page)) continue;
        const draw = drawPage(document, page, (picture) => {
          if (drawing.current?.page === page) drawing.current = undefined;
          settled.current.add(page);
          if (picture) setPictures((now) => new Map(now).set(page, picture));
          pump.current();
        });
        drawing.current = { page, draw };
        return;
      }
    }
  };

  useEffect(() => {
    const near = (page: number) => Math.abs(page - current) <= PAGE_WINDOW;
    if (drawing.current && !near(drawing.current.page)) {
      drawing.current.draw.cancel();
      drawing.current = undefined;
    }
    for (const page of settled.current) if (!near(page)) settled.current.delete(page);
    setPictures((now) => {
      const kept = [...now].filter(([page]) => near(page));
      return kept.length === now.size ? now : new Map(kept);
    });
    pump.current();
  }, [current, document, pageCount]);

  useEffect(
    () => () => {
      drawing.current?.draw.cancel();
      drawing.current = undefined;
      settled.current.clear();
    },
    [document],
  );

  const picture = pictures.get(current);
  // Told in the same commit that shows the picture: a press on Next as soon as the page shows finds its thumbnail.
  useLayoutEffect(() => {
    if (picture) onPicture(picture);
  }, [picture, onPicture]);

  const pages = Array.from({ length: pageCount }, (_, index) => index + 1);
  return (
    <div className="lmf-grid lmf-gap-2">
      <p className="lmf-text-sm lmf-font-medium">Select a Page</p>
      <Carousel setApi={setApi} opts={{ align: 'center', containScroll: false }} className="lmf-mx-12" aria-label="Pages" data-current-page={current} data-drawn-pages={pictures.size}>
        <CarouselContent>
          {pages.map((page) => (
            <PageSlide key={page} pageNumber={page} picture={pictures.get(page)} current={page === current} />
          ))}
        </CarouselContent>
        <CarouselPrevious type="button" />
        <CarouselNext type="button" />
      </Carousel>
    </div>
  );
}
