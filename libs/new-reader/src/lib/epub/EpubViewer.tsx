// Shows an EPUB through the engine, one section frame at a time, paged to its box: opens it from its
// bytes, makes or loads its pages, opens at the asked-for place, turns taps, swipes and keys into page
// turns, carries out navigation requests, applies theme and fonts, draws highlights and lays the book
// out again when its box settles at a new size.
import * as React from 'react';
import ePub from 'epubjs';
import type Book from 'epubjs/types/book';
import type Contents from 'epubjs/types/contents';
import type Rendition from 'epubjs/types/rendition';
import type { Location } from 'epubjs/types/rendition';
import JSZip from 'jszip';
import { openUrl } from '@lumenleaf/common';
import type { DocumentControlActions, PageLabel, TOCItem } from '@lumenleaf/data';
import type { EpubHandle } from './EpubDocumentContext';
import { epubContents, epubTargetOf, initialEpubTarget, swipeAction, tapAction, type EpubTarget, type NavigationEntry } from './epubRules';
import { readStoredPages } from './epubPages';
import { epubThemes, type EpubMode } from './epubThemes';
import { makeFrameView, type FrameEvents, type FrameView } from './frameView';
import { disarmSection } from './sectionPolicy';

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

/** Resolves when the book's navigation is read; rejects when the engine cannot open it at all. */
function opened(book: Book): Promise<void> {
  return new Promise((resolve, reject) => {
    (book as unknown as { on(event: string, handler: (error: unknown) => void): void }).on('openFailed', reject);
    book.opened.then(() => book.loaded.navigation).then(() => resolve(), reject);
  });
}

/**
 * Shows `target` (the book's start without one). The engine reports a section that fails to render
 * (a chapter missing from the archive, say) only by its "displayerror" event and leaves the promise of
 * its display unsettled for ever, so the event settles it here.
 */
function show(rendition: Rendition, target?: string): Promise<void> {
  return new Promise((resolve, reject) => {
    const failed = (error: unknown) => {
      rendition.off('displayerror', failed);
      reject(error);
    };
    rendition.on('displayerror', failed);
    rendition.display(target).then(() => {
      rendition.off('displayerror', failed);
      resolve();
    }, failed);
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
  const shownStart = React.useRef<string | undefined>(undefined);
  const customSelection = React.useRef(false);
  const drawn = React.useRef<string[]>([]);
  /** The theme, font and size the pages show. */
  const styled = React.useRef<Pick<EpubViewerProps, 'theme' | 'fontFamily' | 'fontSize'> | undefined>(undefined);

  const drawHighlights = React.useCallback(() => {
    const rendition = engine.current?.rendition;
    if (!rendition) return;
    for (const range of drawn.current) {
      try {
        rendition.annotations.remove(range, 'highlight');
      } catch {
        // A highlight that cannot be removed is left; the next one is tried.
      }
    }
    drawn.current = [];
    for (const annotation of latest.current.annotations) {
      const range = annotation.location?.range;
      if (!range) continue;
      try {
        rendition.annotations.highlight(range, { id: annotation.id }, undefined, 'lmf-epub-highlight', {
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
    let gone = false;
    // The engine's archive reader finds the zip reader as a global.
    (globalThis as { JSZip?: unknown }).JSZip = JSZip;
    const book = typeof props.data === 'string' ? ePub(props.data, { openAs: 'epub' }) : ePub(props.data as ArrayBuffer);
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
        customSelection.current = kind === 'touch' || kind === 'pen';
        for (const view of frameViews()) view.setCustomSelection(customSelection.current);
      },
    };
    const frameViews = () => ((engine.current?.rendition.views() as unknown as { _views?: FrameView[] })?._views ?? []);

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

    let rendition: Rendition | undefined;
    void (async () => {
      try {
        await opened(book);
        if (gone) return;
        rendition = book.renderTo(element, {
          width: latest.current.width,
          height: latest.current.height,
          view: makeFrameView(() => events, () => customSelection.current),
          allowScriptedContent: true,
        });
        laidOut.current = { width: latest.current.width, height: latest.current.height };
        for (const [name, rules] of Object.entries(epubThemes)) rendition.themes.register(name, rules);
        applyStyle(rendition, latest.current);
        styled.current = { theme: latest.current.theme, fontFamily: latest.current.fontFamily, fontSize: latest.current.fontSize };

        const spine = book.spine as unknown as { get(href: string): { linear: boolean } | null };
        const entries = (book.navigation.toc ?? []) as unknown as NavigationEntry[];
        latest.current.setOutline(epubContents(entries, (href) => spine.get(href)?.linear ?? true));

        const stored = latest.current.storedPages;
        if (stored && readStoredPages(stored)) {
          book.locations.load(stored);
        } else {
          await book.locations.generate(EPUB_PAGE_CHARACTERS);
          if (gone) return;
          latest.current.savePages(book.locations.save());
        }
        const starts = (book.locations as unknown as { _locations: string[] })._locations ?? [];
        latest.current.setPageLabels(starts.map((cfi, index) => ({ value: cfi, label: String(index + 1) })));

        rendition.on('relocated', (location: Location) => {
          shownStart.current = location.start.cfi;
          latest.current.setLocation(location.start.cfi, rendition!, location.end.cfi);
        });
        rendition.on('rendered', (_section: unknown, view: { window?: Window; section?: { href: string } }) => {
          onRendered(view);
        });
        rendition.on('markClicked', (range: string) => {
          const annotation = latest.current.annotations.find((a) => a.location?.range === range);
          if (annotation && annotation.id !== latest.current.selectedAnnotationId) latest.current.selectAnnotation(annotation.id);
        });

        const target = cfiOf(book, initialEpubTarget(latest.current.initialPlace, latest.current.savedLocation));
        try {
          await show(rendition, target);
        } catch {
          await show(rendition);
        }
        if (gone) return;
        engine.current = { book, rendition };
        drawHighlights();
        latest.current.onHandle(engine.current);
        setState('initialised');
      } catch (error) {
        if (!gone) latest.current.onOpenError(error);
      }
    })();

    let shownHref: string | undefined;
    const onRendered = (view: { window?: Window; section?: { href: string }; contents?: Contents }) => {
      const element = view.contents?.document?.body;
      if (element) {
        element.addEventListener('contextmenu', (menu) => {
          if (customSelection.current) menu.preventDefault();
        });
      }
      const href = view.section?.href;
      if (href !== shownHref && view.window) {
        shownHref = href;
        latest.current.onSectionChange(view.window);
      }
      drawHighlights();
    };

    return () => {
      gone = true;
      latest.current.onHandle(undefined);
      engine.current = undefined;
      rendition?.destroy();
      book.destroy();
    };
    // Opening happens once per viewer; later props are read through `latest`.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  // Navigation requests, each request object once, from the moment the first place shows.
  const handled = React.useRef<DocumentControlActions | null>(null);
  React.useEffect(() => {
    const { request } = props;
    const current = engine.current;
    if (state !== 'initialised' || !current || !request || handled.current === request) return;
    handled.current = request;
    const { rendition, book } = current;
    for (const contents of rendition.getContents() as unknown as Contents[]) contents.window?.getSelection()?.removeAllRanges();
    const reselect = props.selectedAnnotationId;
    if (reselect) props.deselect();
    const again = () => {
      if (reselect) latest.current.selectAnnotation(reselect);
    };
    switch (request.type) {
      case 'next':
        void rendition.next();
        break;
      case 'prev':
        void rendition.prev();
        break;
      case 'gotoToc':
        if (typeof request.payload.dest === 'string') void rendition.display(request.payload.dest);
        break;
      case 'changeLocation': {
        const cfi = cfiOf(book, epubTargetOf(request.payload.location));
        if (cfi) void rendition.display(cfi).then(again, () => {});
        break;
      }
    }
  }, [props, state]);

  // Theme, font and size: applied over the book's own, then the same place is shown again. A change made
  // while the book was still opening (its pages being made, or the saved view state arriving late) is
  // applied once it shows.
  const { theme, fontFamily, fontSize } = props;
  React.useEffect(() => {
    const rendition = engine.current?.rendition;
    if (state !== 'initialised' || !rendition) return;
    const applied = styled.current;
    if (applied && applied.theme === theme && applied.fontFamily === fontFamily && applied.fontSize === fontSize) return;
    applyStyle(rendition, { theme, fontFamily, fontSize });
    styled.current = { theme, fontFamily, fontSize };
    if (shownStart.current) void rendition.display(shownStart.current).then(drawHighlights, () => {});
  }, [state, theme, fontFamily, fontSize, drawHighlights]);

  React.useEffect(() => {
    if (state === 'initialised') drawHighlights();
  }, [state, props.annotations, drawHighlights]);

  // Size changes: once the box has kept one size for a while, and only when it differs from the size
  // the pages were laid out at.
  const { width, height } = props;
  React.useEffect(() => {
    if (state !== 'initialised') return;
    const timer = setTimeout(() => {
      const rendition = engine.current?.rendition;
      if (!rendition) return;
      if (laidOut.current.width === width && laidOut.current.height === height) return;
      laidOut.current = { width, height };
      rendition.resize(width, height);
      if (shownStart.current) void rendition.display(shownStart.current).catch(() => {});
    }, RELAYOUT_SETTLE_MS);
    return () => clearTimeout(timer);
  }, [state, width, height]);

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
