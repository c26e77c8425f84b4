// What the reader's tour steps do on the page, shared by the reader's and the reader view's pieces: the
// reader's host actions, showing the pages with the bars out, selecting a few words so the note card
// opens, putting the card away, opening a page's comment strip, and waiting for something to show.
import { tourSelector, type TourHosts } from '@lumenleaf/tour';
import { CARD_ELEMENT_ID } from '../notes/PDFHighlightsRenderer';

export type ReaderSheet = 'notebook' | 'bookmarks';

/** What the reader offers the tours' steps (area "reader"). */
export type ReaderTourHost = {
  /** Resolves once the bars are out and in place. */
  showToolbars(): Promise<void>;
  openReaderView(): void;
  closeReaderView(): void;
  openSheet(sheet: ReaderSheet): void;
  closeSheets(): void;
  startDrawing(): void;
  stopDrawing(): void;
  openNoteCard(noteId: string): void;
  openNoteComments(noteId: string): void;
  openPageComments(pages?: readonly number[]): void;
  closeComments(): void;
  beginPractice(): void;
  claimPracticeNote(noteId?: string): string | undefined;
  isPracticeNote(noteId: string): boolean;
  stopPractice(): void;
  hasPracticeNote(): boolean;
};

export const CARD_SELECTOR = tourSelector('reader.annotationCard');
export const NOTE_CARD_ID = CARD_ELEMENT_ID;
const POLL_MS = 100;
const SELECT_ATTEMPTS = 30;

export const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** The reader's host, or a failure that passes the step over. */
export function readerHost(hosts: TourHosts): ReaderTourHost {
  const host = hosts.area('reader') as Partial<ReaderTourHost> | undefined;
  if (typeof host?.showToolbars !== 'function') throw new Error('The reader is not on screen');
  return host as ReaderTourHost;
}

/** The area of the element's box inside the window. */
export function visibleArea(element: Element): number {
  const box = element.getBoundingClientRect();
  const width = Math.min(box.right, window.innerWidth) - Math.max(box.left, 0);
  const height = Math.min(box.bottom, window.innerHeight) - Math.max(box.top, 0);
  return width > 0 && height > 0 ? width * height : 0;
}

const byVisibleArea = (elements: Iterable<Element>) =>
  [...elements].map((element) => ({ element, area: visibleArea(element) })).sort((a, b) => b.area - a.area);

/** Tests `present` every 100 ms until it holds, for at most `timeoutMs`; answers whether it did. */
export async function waitUntil(present: () => boolean, timeoutMs = 2_000): Promise<boolean> {
  const until = Date.now() + timeoutMs;
  for (;;) {
    if (present()) return true;
    if (Date.now() >= until) return false;
    await sleep(POLL_MS);
  }
}

export const cardShown = () => document.querySelector(CARD_SELECTOR) !== null;
export const waitForCard = (timeoutMs?: number) => waitUntil(cardShown, timeoutMs);
export const waitForCardGone = (timeoutMs?: number) => waitUntil(() => !cardShown(), timeoutMs);

/** Whether a page cell's text layer holds some words. */
export function pageHasText(cell: Element): boolean {
  return (cell.querySelector('.textLayer')?.textContent ?? '').trim() !== '';
}

const LEADING_WORDS = /^(\s*)(\S+(?:\s+\S+){0,3})/;

function selectInPage(cell: Element): boolean {
  for (const span of cell.querySelectorAll('.textLayer span')) {
    const text = span.firstChild;
    if (!(text instanceof Text) || visibleArea(span) === 0) continue;
    const words = LEADING_WORDS.exec(text.data);
    if (!words) continue;
    const range = document.createRange();
    range.setStart(text, words[1]!.length);
    range.setEnd(text, words[0].length);
    const selection = window.getSelection();
    selection?.removeAllRanges();
    selection?.addRange(range);
    // The note card opens when a selection ends.
    span.dispatchEvent(new PointerEvent('pointerup', { bubbles: true, pointerType: 'mouse' }));
    return true;
  }
  return false;
}

/** Selects the first few words on screen of the page that shows most; nothing is saved. */
export async function selectWords(): Promise<boolean> {
  for (let attempt = 0; attempt < SELECT_ATTEMPTS; attempt++) {
    const [first] = byVisibleArea([...document.querySelectorAll(tourSelector('reader.page'))].filter(pageHasText));
    if (first && first.area > 0 && selectInPage(first.element)) return true;
    await sleep(POLL_MS);
  }
  return false;
}

/** Closes the note card as a press elsewhere on the page does (saving a note already made). */
export function putCardAway(): void {
  if (cardShown()) document.body.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, pointerType: 'mouse' }));
  window.getSelection()?.removeAllRanges();
}

function closeReaderViewAndSheets(host: ReaderTourHost): void {
  host.closeReaderView();
  host.closeSheets();
}

/** The book's pages with the bars out. */
export async function showPages(hosts: TourHosts): Promise<void> {
  const host = readerHost(hosts);
  closeReaderViewAndSheets(host);
  host.stopDrawing();
  await host.showToolbars();
}

/** Selects a few words so the note card opens on them. */
export async function showNoteCard(hosts: TourHosts): Promise<void> {
  closeReaderViewAndSheets(readerHost(hosts));
  if (!(await selectWords())) return;
  if ((window.getSelection()?.toString() ?? '').trim()) await waitForCard();
}

/** The numbers of the pages on screen, the one showing most first. */
function pagesOnScreen(): number[] {
  return byVisibleArea(document.querySelectorAll(tourSelector('reader.page')))
    .filter(({ area }) => area > 0)
    .map(({ element }) => Number(element.getAttribute('data-pagenumber')))
    .filter((page) => page > 0);
}

/** Opens the comment strip of a page on screen. */
export async function showPageThread(hosts: TourHosts): Promise<void> {
  const host = readerHost(hosts);
  closeReaderViewAndSheets(host);
  host.openPageComments(pagesOnScreen());
  await waitUntil(() => document.querySelector(tourSelector('reader.pageThread')) !== null);
}

/** Calls `test` at once and on every change of the page's elements and of their note and comment ids; answers its removal. */
export function watchPage(test: () => void): () => void {
  const observer = new MutationObserver(() => test());
  observer.observe(document.body, { subtree: true, childList: true, attributes: true, attributeFilter: ['data-note-id', 'data-comment-id'] });
  test();
  return () => observer.disconnect();
}

/** The preparation of a "select some words" step: the pages as they are, no card, no selection. */
export async function readyForSelecting(hosts: TourHosts): Promise<void> {
  closeReaderViewAndSheets(readerHost(hosts));
  putCardAway();
  window.getSelection()?.removeAllRanges();
  await waitForCardGone();
}

/** Moves on as soon as the note card is in the page. */
export const onceCardShows = (next: () => void) =>
  watchPage(() => {
    if (cardShown()) next();
  });
