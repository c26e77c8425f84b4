// Reader view ("Immersive Reader"): the open book's text reflowed as one column, a page at a time, in
// step with the reader (its page n is the reader's page n), with the reader's own text beside it or in
// its place. It shows a page once its neighbours are in, so nothing on it grows or moves, follows every
// page change with the reader's location, takes the reader's navigation while open, opens at a passage,
// and closes onto the page it shows.
import * as React from 'react';
import { useMediaQuery } from '@lumenleaf/common';
import { Button } from '@lumenleaf/design-system';
import { useTourHost } from '@lumenleaf/tour';
import { readerActions, readerSelectors, useReaderDispatch, useReaderSelector } from '../store/hooks';
import { EdgeTab } from './EdgeTab';
import { findText } from './findText';
import { LanguageLabel } from './language/LanguageSelect';
import { useBookLanguageFound, type BookLanguage } from './language/useBookLanguage';
import { NO_READ_ALOUD, useLanguageAsked, type ReadAloudReport } from './language/useLanguageAsked';
import { itemText, layOut, type LaidItem } from './layOut';
import { OwnText } from './OwnText';
import { pageTurnKey } from './pageTurnKeys';
import { markPassage, passageRange } from './passageRange';
import { ReaderColumn, type ColumnReading, type ReaderColumnHandle } from './ReaderColumn';
import { themeOf } from './readerThemes';
import type { ReaderViewTourHost } from '../tours/readerViewTourPieces';
import { useReaderView, type ReaderViewPanel } from './ReaderViewProvider';
import { carriedOntoPage, clampPage, itemHolding, itemsOnPage, pageReady, pagesToLoad } from './shownPage';
import { useReaderPages } from './useReaderPages';
import { useReaderSource } from './useReaderSource';
import './readerView.css';

/** From this window width the own text opens beside the book rather than in its place. */
export const SIDE_BY_SIDE_QUERY = '(min-width: 1024px)';

type Column = 'book' | 'own';

const languageNote = (language: BookLanguage) => (language.from === 'text' ? 'detected' : language.from === 'device' ? 'a guess' : undefined);

/** The column in use: the one last pressed, clicked, touched, focused or scrolled with the wheel. */
function useColumnInUse(ownText: boolean): Column {
  const [inUse, setInUse] = React.useState<Column>('book');
  React.useEffect(() => setInUse(ownText ? 'own' : 'book'), [ownText]);
  React.useEffect(() => {
    if (!ownText) return;
    const take = (event: Event) => {
      const target = event.target as Element | null;
      const column = typeof target?.closest === 'function' ? target.closest('[data-reader-column]')?.getAttribute('data-reader-column') : undefined;
      if (column === 'book' || column === 'own') setInUse(column);
    };
    const events = ['pointerdown', 'click', 'touchstart', 'focusin', 'wheel'];
    for (const type of events) window.addEventListener(type, take, { capture: true, passive: true });
    return () => {
      for (const type of events) window.removeEventListener(type, take, { capture: true });
    };
  }, [ownText]);
  return inUse;
}

export function ReaderView() {
  const view = useReaderView();
  const { target, clearTarget, setOpen, ownText, setOwnText, setPanel, settings } = view;
  const theme = themeOf(settings.theme);
  const source = useReaderSource();
  const dispatch = useReaderDispatch();
  const count = source?.numPages ?? 0;
  const pages = useReaderPages(source);
  const { loaded, want, forgetFailed } = pages;
  const column = React.useRef<ReaderColumnHandle>(null);
  const root = React.useRef<HTMLDivElement>(null);

  // The page shown: the target's, else the reader's, else the first; set again for another book.
  const [shown, setShown] = React.useState<{ key: string; page: number }>();
  const page = source && shown?.key === source.key ? shown.page : undefined;
  React.useEffect(() => {
    if (!source || shown?.key === source.key) return;
    setShown({ key: source.key, page: clampPage(target?.page ?? source.currentPage() ?? 1, source.numPages) });
  }, [source, shown, target]);
  const goTo = React.useCallback((next: number) => {
    setShown((before) => (before ? { ...before, page: clampPage(next, count) } : before));
  }, [count]);
  const pageRef = React.useRef(page);
  pageRef.current = page;
  const turn = React.useCallback((direction: 'next' | 'prev') => {
    if (pageRef.current !== undefined) goTo(pageRef.current + (direction === 'next' ? 1 : -1));
  }, [goTo]);

  // Opened at another passage while open.
  const targetPage = target?.page;
  React.useEffect(() => {
    if (targetPage !== undefined) goTo(targetPage);
  }, [targetPage, goTo]);

  const items = React.useMemo<LaidItem[]>(() => (source ? layOut(count, loaded, source.joinsPages) : []), [source, count, loaded]);

  React.useEffect(() => {
    if (page !== undefined) forgetFailed();
  }, [page, forgetFailed]);
  React.useEffect(() => {
    if (page !== undefined) want(pagesToLoad(page, count, items));
  }, [page, count, items, want]);

  // An EPUB page inside one long paragraph: the page that paragraph starts on.
  const [carried, setCarried] = React.useState<{ key: string; pages: ReadonlyMap<number, number | null> }>();
  const carriedPages = source && carried?.key === source.key ? carried.pages : undefined;
  const ready = page !== undefined && pageReady(page, count, loaded);
  const own = React.useMemo(() => (page === undefined ? [] : itemsOnPage(items, page)), [items, page]);
  const emptyEpubPage = ready && !!source?.carriedFrom && own.length === 0;
  React.useEffect(() => {
    if (!emptyEpubPage || !source?.carriedFrom || page === undefined || carriedPages?.has(page)) return;
    let current = true;
    const key = source.key;
    const note = (from: number | undefined) => {
      if (!current) return;
      setCarried((before) => ({ key, pages: new Map(before?.key === key ? before.pages : []).set(page, from ?? null) }));
    };
    source.carriedFrom(page).then(note, () => note(undefined));
    return () => {
      current = false;
    };
  }, [emptyEpubPage, source, page, carriedPages]);

  // Every page change moves the reader there; from the second page on it is announced.
  const [announcement, setAnnouncement] = React.useState('');
  const firstShown = React.useRef<number | undefined>(undefined);
  React.useEffect(() => {
    if (!source || page === undefined) return;
    source.follow(page);
    if (firstShown.current === undefined) firstShown.current = page;
    else setAnnouncement(`Page ${source.labelOf(page)} of ${source.numPages}`);
  }, [source, page]);

  // The reader's navigation while open; the request already there at opening is not for reader view.
  const request = useReaderSelector(readerSelectors.getDocumentControl);
  const handled = React.useRef(request);
  React.useEffect(() => {
    if (!request || request === handled.current || !source || pageRef.current === undefined) return;
    handled.current = request;
    if (request.type === 'next' || request.type === 'prev') turn(request.type);
    else if (request.type === 'changeLocation') {
      const to = source.pageOf(request.payload.location as string | number);
      if (to !== undefined) goTo(to);
    }
  }, [request, source, page, turn, goTo]);

  /** Closes reader view onto a page: the reader's location moves there and the pages are asked to show it. */
  const closeAt = React.useCallback(
    (at: number | undefined) => {
      if (!source || at === undefined) {
        setOpen(false);
        return;
      }
      source.follow(at);
      setOpen(false);
      dispatch(readerActions.updateDocumentControl({ type: 'changeLocation', payload: { location: source.locationOf(at) } }));
    },
    [source, setOpen, dispatch],
  );
  const close = React.useCallback(() => closeAt(pageRef.current), [closeAt]);

  const wide = useMediaQuery(SIDE_BY_SIDE_QUERY);
  const bookShown = !ownText || wide;
  const inUse = useColumnInUse(ownText);

  // The arrows turn the page wherever the focus is in reader view (the text region turns it itself).
  React.useEffect(() => {
    if (!bookShown) return;
    const onKey = (event: KeyboardEvent) => {
      const direction = pageTurnKey(event, root.current);
      if (!direction) return;
      event.preventDefault();
      turn(direction);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [bookShown, turn]);

  // Opening at a passage, once the target's page shows; read aloud starts there the first time.
  const passageAt = React.useRef<Range>();
  const unmark = React.useRef<() => void>(() => {});
  React.useEffect(() => {
    if (!target || !source || page === undefined || !ready) return;
    const passage = target.text;
    if (!passage) return clearTarget();
    if (page === clampPage(target.page, count)) {
      if (emptyEpubPage) {
        const from = carriedPages?.get(page);
        if (from === undefined) return;
        if (from !== null) return goTo(from);
      }
      const holder = itemHolding(items, page, (item) => !!findText(itemText(item), passage));
      if (holder && holder.parts[0]!.page < page) return goTo(holder.parts[0]!.page);
    }
    clearTarget();
    const flow = column.current?.flow;
    const range = flow ? passageRange(flow, passage) : undefined;
    if (!range) return;
    column.current?.showRange(range);
    passageAt.current = range;
    unmark.current();
    unmark.current = markPassage(range);
  }, [target, source, page, ready, count, items, emptyEpubPage, carriedPages, clearTarget, goTo]);
  // Closing removes the mark.
  React.useEffect(() => () => unmark.current(), []);

  const tourHost: ReaderViewTourHost = {
    openPanel: (panel: ReaderViewPanel) => setPanel(panel),
    closePanels: () => setPanel(undefined),
    openOwnText: () => setOwnText(true),
    closeOwnText: () => setOwnText(false),
    showReadAloudBar: () => column.current?.armReadAloud(),
    hideReadAloudBar: () => column.current?.stopReadAloud(),
  };
  useTourHost('readerView', tourHost);

  const language = useBookLanguageFound();
  const [chosenLanguage, setChosenLanguage] = React.useState<{ key: string; lang: string }>();
  const chosen = source && chosenLanguage?.key === source.key ? chosenLanguage.lang : undefined;
  const [report, setReport] = React.useState<ReadAloudReport>(NO_READ_ALOUD);
  const asked = useLanguageAsked(report);

  const label = page !== undefined && source ? source.labelOf(page) : '';
  let content: LaidItem[];
  let note: React.ReactNode;
  if (!source || page === undefined || !ready) content = [{ kind: 'pending', page: page ?? 1 }];
  else if (own.length) content = own;
  else {
    const from = source.carriedFrom ? carriedPages?.get(page) : carriedOntoPage(items, page);
    if (from === undefined && source.carriedFrom) content = [{ kind: 'pending', page }];
    else if (from) {
      content = [];
      const fromLabel = source.labelOf(from);
      note = (
        <p className="lmf-flex lmf-flex-col lmf-items-start lmf-gap-2" style={{ color: theme.muted }}>
          This page carries on a paragraph from page {fromLabel}.
          <Button variant="link" className="lmf-h-auto lmf-p-0" onClick={() => goTo(from)}>
            Go to page {fromLabel}
          </Button>
        </p>
      );
    } else content = [{ kind: 'empty', page }];
  }

  const contentRef = React.useRef(content);
  contentRef.current = content;
  const reading: ColumnReading = {
    lang: chosen ?? language.lang,
    note: chosen ? undefined : languageNote(language),
    whose: 'The book',
    correctLanguage: (lang) => source && setChosenLanguage(lang ? { key: source.key, lang } : undefined),
    privately: false,
    onEndOfText: () => {
      const at = pageRef.current;
      if (at === undefined || at >= count) return false;
      goTo(at + 1);
      return true;
    },
    loadingFollows: () => contentRef.current.some((item) => item.kind === 'pending'),
    passageStart: () => passageAt.current,
    onReport: setReport,
  };

  const above = (
    <div className="lmf-mb-6 lmf-flex lmf-flex-wrap lmf-items-baseline lmf-justify-between lmf-gap-x-4 lmf-gap-y-1">
      <h2 className="lmf-text-sm lmf-font-semibold lmf-uppercase lmf-tracking-wide" style={{ color: theme.muted, fontFamily: 'inherit' }}>
        {source && page !== undefined ? `Page ${label}` : ''}
      </h2>
      {source && asked && (
        <LanguageLabel
          whose="The book's"
          lang={chosen ?? language.lang}
          note={chosen ? undefined : languageNote(language)}
          colour={theme.muted}
          onChoose={(lang) => setChosenLanguage(lang ? { key: source.key, lang } : undefined)}
        />
      )}
    </div>
  );

  return (
    <div ref={root} className="lmf-absolute lmf-inset-0 lmf-z-[5] lmf-flex" data-testid="reader-view" data-page={page ?? ''}>
      {bookShown && (
        <ReaderColumn
          ref={column}
          name="book"
          autoFocus={!ownText}
          items={content}
          pageKey={`${source?.key ?? ''}-${page ?? ''}`}
          labelOf={source?.labelOf ?? String}
          regionLabel={source && count ? `Page ${label} of ${count}` : 'Book text'}
          above={above}
          below={note}
          closeLabel="Close Immersive Reader"
          onClose={close}
          onShowPage={closeAt}
          onTurn={turn}
          showToolbar={!ownText || (wide && inUse === 'book')}
          outlined={ownText && wide && inUse === 'book'}
          className="lmf-flex-1"
          testId="reader-view-book"
          reading={reading}
          edge={(room) => (ownText ? null : <EdgeTab side="right" label="Use your own text" inset={room} onPress={() => setOwnText(true)} theme={theme} />)}
        />
      )}
      {ownText && <OwnText wide={wide} showToolbar={!wide || inUse === 'own'} outlined={wide && inUse === 'own'} onClose={close} />}
      <div role="status" aria-live="polite" className="lmf-sr-only">
        {announcement}
      </div>
    </div>
  );
}
