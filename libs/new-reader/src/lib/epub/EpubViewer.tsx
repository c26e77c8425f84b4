// Shows an EPUB through the engine, one section frame at a time, paged to its box: opens it from its
// bytes, makes or loads its pages, opens at the asked-for place, turns taps, swipes and keys into page
// turns, carries out navigation requests, applies theme and fonts, draws highlights and lays the book
// out again when its box settles at a new size. Every place it goes to is shown in a settled layout,
// and only a place from a settled layout is reported (and so saved).
import * as React from 'react';
import type Book from 'epubjs/types/book';
import type Contents from 'epubjs/types/contents';
import type Rendition from 'epubjs/types/rendition';
import type { Location } from 'epubjs/types/rendition';
import { lmfLogger, openUrl } from '@lumenleaf/common';
import type { DocumentControlActions, PageLabel, TOCItem } from '@lumenleaf/data';
import type { EpubHandle } from './EpubDocumentContext';
import { epubContents, epubTargetOf, initialEpubTarget, swipeAction, tapAction, type EpubTarget, type NavigationEntry } from './epubRules';
import { readStoredPages } from './epubPages';
import { openEpub } from './epubEngine';
import { epubThemes, type EpubMode } from './epubThemes';
import { makeFrameView, type FrameEvents, type FrameView } from './frameView';
import { markEpubPagesKnown, markEpubShown } from './epubTimings';
import { makeEpubPages } from './makeEpubPages';
import { disarmSection } from './sectionPolicy';
import { placeShown, showSettled } from './settledLayout';

/** Characters per EPUB page; stored statistics, notes and the stored pages all count with it. */
export const EPUB_PAGE_CHARACTERS = 1000;
/** How long the box must keep one size before the book is laid out again (the bars slide for 250 ms). */
export const RELAYOUT_SETTLE_MS = 250;
/** A tap waits this long, so a tap on a highlight (reported after it) can claim it first. */
export const TAP_DELAY_MS = 100;

export interface EpubAnnotation {
  id: string;
  color?: string;
  location?: { range?: string };
}

export interface EpubViewerProps {
  /** The book's bytes, as the loader hands an EPUB over; an address is fetched by the engine. */
  data: ArrayBuffer | Uint8Array | string;
  width: number;
  height: number;
  /** `p` of the address, which wins over the saved place. */
  initialPlace?: string;
  savedLocation?: string;
  theme?: EpubMode;
  fontFamily?: string;
  /** A CSS size, e.g. "1.6rem". */
  fontSize?: string;
  /** The stored pages (the engine's saved locations), or none on a book's first opening. */
  storedPages?: string;
  savePages(pages: string): void;
  annotations: readonly EpubAnnotation[];
  selectedAnnotationId?: string;
  selectAnnotation(id: string): void;
  deselect(): void;
  request: DocumentControlActions | null;
  makeRequest(request: DocumentControlActions): void;
  toggleToolbars(open?: boolean): void;
  /** Reads and clears the bars' toggle guard: true when a press just now already toggled them. */
  takeToggleGuard?(): boolean;
  onSectionChange(win: Window): void;
  /** The frame contents of each section as it is drawn (its document, window and CFI tools). */
  onContents?(contents: Contents): void;
  /** True while selections come from touch or pen: the frame's text is then not the web view's to select. */
  customTextSelection?: boolean;
  /** Told the kind of every press in the frame. */
  setCustomTextSelection?(custom: boolean): void;
  onKeyUp(event: KeyboardEvent): void;
  setOutline(outline: TOCItem[]): void;
  setPageLabels(labels: PageLabel[]): void;
  setLocation(start: string, rendition: Rendition, end: string): void;
  onHandle(handle: EpubHandle | undefined): void;
  /** The engine could not open the book. */
  onOpenError(error: unknown): void;
}

type ViewerState = 'started' | 'initialised';

function cfiOf(book: Book, target: EpubTarget | undefined): string | undefined {
  if (!target) return undefined;
  if ('cfi' in target) return target.cfi;
  const cfi = book.locations.cfiFromLocation(target.pageIndex);
  return typeof cfi === 'string' && cfi ? cfi : undefined;
}

/** The book's page starts, and whether they were made now (and so are to be stored); nothing when they could not be made. */
type Pages = { starts: string[]; made: boolean } | undefined;

/** Resolves when the book's navigation is read; rejects when the engine cannot open it at all. */
function opened(book: Book): Promise<void> {
  return new Promise((resolve, reject) => {
    (book as unknown as { on(event: string, handler: (error: unknown) => void): void }).on('openFailed', reject);
    book.opened.then(() => book.loaded.navigation).then(() => resolve(), reject);
  });
}

function isInsideBarOrDialog(target: EventTarget | null): boolean {
  const element = target as Element | null;
  return typeof element?.closest === 'function' && !!element.closest('[role="dialog"], [data-reader-bar]');
}

export function EpubViewer(props: EpubViewerProps) {
  const box = React.useRef<HTMLDivElement>(null);
  const latest = React.useRef(props);
  latest.current = props;
  const engine = React.useRef<EpubHandle | undefined>(undefined);
  const [state, setState] = React.useState<ViewerState>('started');
  const laidOut = React.useRef({ width: props.width, height: props.height });
  /** The start of what the pages show, as last reported from a settled layout. */
  const shownStart = React.useRef<string | undefined>(undefined);
  const customSelection = React.useRef(false);
  const applyCustomSelectionRef = React.useRef((custom: boolean) => {
    customSelection.current = custom;
  });
  const drawn = React.useRef<string[]>([]);
  /** The theme, font and size the pages show. */
  const styled = React.useRef<Pick<EpubViewerProps, 'theme' | 'fontFamily' | 'fontSize'> | undefined>(undefined);
  const rendition = React.useRef<Rendition | undefined>(undefined);
  const gone = React.useRef(false);

  // Showing a place: while a layout settles, the engine's reports of where it stands are not taken;
  // the place shown once it has settled is. A newer showing takes over from an older one.
  const settleRun = React.useRef(0);
  const settlingNow = React.useRef(false);
  const [settling, setSettling] = React.useState(false);
  // Page numbers: until the pages are known, the latest place shown waits to be reported, so that no
  // place is saved or counted as read with page numbers that are not yet known.
  const pagesKnown = React.useRef(false);
  const [pagesReady, setPagesReady] = React.useState(false);
  const waiting = React.useRef<Location | undefined>(undefined);

  const reportPlace = React.useCallback((location: Location) => {
    const shown = rendition.current;
    if (!shown) return;
    shownStart.current = location.start.cfi;
    if (!pagesKnown.current) {
      waiting.current = location;
      return;
    }
    latest.current.setLocation(location.start.cfi, shown, location.end.cfi);
  }, []);

  const showAt = React.useCallback(
    async (target: string | undefined) => {
      const shown = rendition.current;
      if (!shown) return;
      const run = ++settleRun.current;
      const current = () => run === settleRun.current && !gone.current;
      settlingNow.current = true;
      setSettling(true);
      try {
        await showSettled(shown, target, current);
      } finally {
        if (current()) {
          settlingNow.current = false;
          setSettling(false);
          const place = placeShown(shown);
          if (place) reportPlace(place);
        }
      }
    },
    [reportPlace],
  );

  const drawHighlights = React.useCallback(() => {
    const shown = engine.current?.rendition;
    if (!shown) return;
    for (const range of drawn.current) {
      try {
        shown.annotations.remove(range, 'highlight');
      } catch {
        // A highlight that cannot be removed is left; the next one is tried.
      }
    }
    drawn.current = [];
    for (const annotation of latest.current.annotations) {
      const range = annotation.location?.range;
      if (!range) continue;
      try {
        shown.annotations.highlight(range, { id: annotation.id }, undefined, 'lmf-epub-highlight', {
          fill: annotation.color ?? '#FFF100',
          'fill-opacity': '0.35',
        });
        drawn.current.push(range);
      } catch {
        // A range the engine cannot place is skipped.
      }
    }
  }, []);

  // Opening, once per viewer: a second run in the same box would leave the first page blank.
  React.useEffect(() => {
    const element = box.current;
    if (!element) return;
    let closed = false;
    gone.current = false;
    const book = openEpub(props.data);
    book.spine.hooks.content.register((doc: Document) => disarmSection(doc));

    const events: FrameEvents = {
      onTap: (click, view) => onTap(click, view),
      onTouchMove: (startX, endX) => {
        const turn = swipeAction(startX, endX);
        if (turn) latest.current.makeRequest({ type: turn });
      },
      onKeyUp: (key) => latest.current.onKeyUp(key),
      onOutsideLink: (href) => void openUrl(href).catch(() => {}),
      onPointerKind: (kind) => {
        const custom = kind === 'touch' || kind === 'pen';
        const set = latest.current.setCustomTextSelection;
        if (set) set(custom);
        else applyCustomSelection(custom);
      },
    };
    const frameViews = () => ((rendition.current?.views() as unknown as { _views?: FrameView[] })?._views ?? []);
    applyCustomSelectionRef.current = (custom: boolean) => {
      customSelection.current = custom;
      for (const view of frameViews()) view.setCustomSelection(custom);
    };
    const applyCustomSelection = (custom: boolean) => applyCustomSelectionRef.current(custom);

    const onTap = (click: MouseEvent, view: FrameView) => {
      const current = latest.current;
      if (current.selectedAnnotationId) {
        current.deselect();
        return;
      }
      const guarded = current.takeToggleGuard?.() ?? false;
      setTimeout(() => {
        const now = latest.current;
        if (guarded || now.selectedAnnotationId) return;
        const views = frameViews();
        const action = tapAction({
          x: click.clientX,
          frameWidth: view.iframe?.getBoundingClientRect().width ?? now.width,
          viewerWidth: box.current?.clientWidth ?? now.width,
          isFirstFrame: views[0] === view,
          isLastFrame: views[views.length - 1] === view,
        });
        if (action === 'toggle') {
          if (!isInsideBarOrDialog(click.target)) now.toggleToolbars();
        } else {
          now.makeRequest({ type: action });
        }
      }, TAP_DELAY_MS);
    };

    /** The stored pages, or pages made now; a book whose pages cannot be made still shows, without page numbers. */
    const pagesOf = (): Promise<Pages> => {
      const stored = latest.current.storedPages;
      const starts = readStoredPages(stored);
      if (stored && starts) {
        book.locations.load(stored);
        return Promise.resolve({ starts, made: false });
      }
      return makeEpubPages(book, EPUB_PAGE_CHARACTERS, () => closed).then(
        (made) => ({ starts: made, made: true }),
        (error: unknown) => {
          lmfLogger.warn('The EPUB pages could not be made', error);
          return undefined;
        },
      );
    };
    const takePages = (pages: Pages) => {
      if (closed || !rendition.current) return;
      if (pages?.made) latest.current.savePages(book.locations.save());
      latest.current.setPageLabels((pages?.starts ?? []).map((cfi, index) => ({ value: cfi, label: String(index + 1) })));
      pagesKnown.current = true;
      setPagesReady(true);
      markEpubPagesKnown();
      const place = waiting.current;
      waiting.current = undefined;
      if (place) reportPlace(place);
    };

    void (async () => {
      try {
        await opened(book);
        if (closed) return;
        const shown = book.renderTo(element, {
          width: latest.current.width,
          height: latest.current.height,
          view: makeFrameView(() => events, () => customSelection.current),
          allowScriptedContent: true,
        });
        rendition.current = shown;
        laidOut.current = { width: latest.current.width, height: latest.current.height };
        for (const [name, rules] of Object.entries(epubThemes)) shown.themes.register(name, rules);
        applyStyle(shown, latest.current);
        styled.current = { theme: latest.current.theme, fontFamily: latest.current.fontFamily, fontSize: latest.current.fontSize };

        const spine = book.spine as unknown as { get(href: string): { linear: boolean } | null };
        const entries = (book.navigation.toc ?? []) as unknown as NavigationEntry[];
        latest.current.setOutline(epubContents(entries, (href) => spine.get(href)?.linear ?? true));

        shown.on('relocated', (location: Location) => {
          if (!settlingNow.current) reportPlace(location);
        });
        shown.on('rendered', (_section: unknown, view: { window?: Window; section?: { href: string } }) => {
          onRendered(view);
        });
        shown.on('markClicked', (range: string) => {
          const annotation = latest.current.annotations.find((a) => a.location?.range === range);
          if (annotation && annotation.id !== latest.current.selectedAnnotationId) latest.current.selectAnnotation(annotation.id);
        });

        // Only a page number as the place waits for the pages; any other place shows first, and the
        // pages are made once it does, so that making them does not hold up the first page.
        const takeThePages = () => {
          const pages = pagesOf();
          void pages.then(takePages);
          return pages;
        };
        const wanted = initialEpubTarget(latest.current.initialPlace, latest.current.savedLocation);
        const pagesFirst = wanted !== undefined && 'pageIndex' in wanted;
        if (pagesFirst) await takeThePages();
        if (closed) return;
        try {
          await showAt(cfiOf(book, wanted));
        } catch {
          await showAt(undefined);
        }
        if (closed) return;
        engine.current = { book, rendition: shown };
        drawHighlights();
        latest.current.onHandle(engine.current);
        setState('initialised');
        markEpubShown();
        if (!pagesFirst) void takeThePages();
      } catch (error) {
        if (!closed) latest.current.onOpenError(error);
      }
    })();

    let shownHref: string | undefined;
    const onRendered = (view: { window?: Window; section?: { href: string }; contents?: Contents }) => {
      const body = view.contents?.document?.body;
      if (body) {
        body.addEventListener('contextmenu', (menu) => {
          if (customSelection.current) menu.preventDefault();
        });
      }
      if (view.contents) latest.current.onContents?.(view.contents);
      const href = view.section?.href;
      if (href !== shownHref && view.window) {
        shownHref = href;
        latest.current.onSectionChange(view.window);
      }
      drawHighlights();
    };

    return () => {
      closed = true;
      gone.current = true;
      latest.current.onHandle(undefined);
      engine.current = undefined;
      rendition.current?.destroy();
      rendition.current = undefined;
      book.destroy();
    };
    // Opening happens once per viewer; later props are read through `latest`.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  // Navigation requests, each request object once, from the moment the first place shows and never
  // while a layout settles (its last showing would undo the move). A page number waits for the pages.
  const handled = React.useRef<DocumentControlActions | null>(null);
  React.useEffect(() => {
    const { request } = props;
    const current = engine.current;
    if (state !== 'initialised' || settling || !current || !request || handled.current === request) return;
    const target = request.type === 'changeLocation' ? epubTargetOf(request.payload.location) : undefined;
    if (target && 'pageIndex' in target && !pagesReady) return;
    handled.current = request;
    const { rendition: shown, book } = current;
    for (const contents of shown.getContents() as unknown as Contents[]) contents.window?.getSelection()?.removeAllRanges();
    const reselect = props.selectedAnnotationId;
    if (reselect) props.deselect();
    const again = () => {
      if (reselect) latest.current.selectAnnotation(reselect);
    };
    switch (request.type) {
      case 'next':
        void shown.next();
        break;
      case 'prev':
        void shown.prev();
        break;
      case 'gotoToc':
        if (typeof request.payload.dest === 'string') void showAt(request.payload.dest).catch(() => {});
        break;
      case 'changeLocation': {
        const cfi = cfiOf(book, target);
        if (cfi) void showAt(cfi).then(again, () => {});
        break;
      }
    }
  }, [props, state, settling, pagesReady, showAt]);

  // Theme, font and size: applied over the book's own, then the first thing shown before the change is
  // shown again. A change made while the book was still opening (its pages being made, or the saved view
  // state arriving late) is applied once it shows.
  const { theme, fontFamily, fontSize } = props;
  React.useEffect(() => {
    const shown = engine.current?.rendition;
    if (state !== 'initialised' || !shown) return;
    const applied = styled.current;
    if (applied && applied.theme === theme && applied.fontFamily === fontFamily && applied.fontSize === fontSize) return;
    const before = shownStart.current;
    applyStyle(shown, { theme, fontFamily, fontSize });
    styled.current = { theme, fontFamily, fontSize };
    void showAt(before).then(drawHighlights, () => {});
  }, [state, theme, fontFamily, fontSize, drawHighlights, showAt]);

  React.useEffect(() => {
    if (state === 'initialised') drawHighlights();
  }, [state, props.annotations, drawHighlights]);

  const { customTextSelection } = props;
  React.useEffect(() => {
    if (customTextSelection !== undefined) applyCustomSelectionRef.current(customTextSelection);
  }, [customTextSelection]);

  // Size changes: once the box has kept one size for a while, and only when it differs from the size
  // the pages were laid out at; then the first thing shown before is shown again.
  const { width, height } = props;
  React.useEffect(() => {
    if (state !== 'initialised') return;
    const timer = setTimeout(() => {
      const shown = engine.current?.rendition;
      if (!shown) return;
      if (laidOut.current.width === width && laidOut.current.height === height) return;
      laidOut.current = { width, height };
      const before = shownStart.current;
      shown.resize(width, height);
      void showAt(before).catch(() => {});
    }, RELAYOUT_SETTLE_MS);
    return () => clearTimeout(timer);
  }, [state, width, height, showAt]);

  return (
    <div className="lmf-relative lmf-h-full lmf-w-full" data-testid="epub-viewer" data-state={state}>
      <div ref={box} className="lmf-h-full lmf-w-full" data-testid="epub-pages" />
      {state !== 'initialised' && (
        <div className="lmf-fixed lmf-inset-0 lmf-flex lmf-items-center lmf-justify-center" role="status" aria-label="Opening the book">
          <div className="lmf-h-8 lmf-w-8 lmf-animate-spin lmf-rounded-full lmf-border-4 lmf-border-gray-300 lmf-border-t-gray-600" />
        </div>
      )}
    </div>
  );
}

function applyStyle(rendition: Rendition, { theme, fontFamily, fontSize }: Pick<EpubViewerProps, 'theme' | 'fontFamily' | 'fontSize'>) {
  if (fontSize) rendition.themes.override('font-size', fontSize, true);
  if (fontFamily) rendition.themes.override('font-family', fontFamily, true);
  if (theme) rendition.themes.select(theme);
}
