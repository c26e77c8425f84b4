// An EPUB page's blocks for reader view, read from its section's own parsed document: the section is
// loaded once per book (not the frame the EPUB view shows), parsed as XML, so none of its scripts runs
// and nothing it names loads. Only text is taken from it, by `textContent`: no node of it is imported
// into the page, and none of its markup is ever set as HTML there, for any script in the page can call
// the shell's bridge.
import { EpubCFI } from 'epubjs';
import type Book from 'epubjs/types/book';
import { pageOfCfi } from '../epub/epubPages';
import { addedRun, type ReaderBlock } from './readerText';

const BLOCK_ELEMENTS = new Set(['p', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'li', 'blockquote', 'pre', 'dt', 'dd', 'figcaption', 'caption', 'td', 'th', 'div']);
const HEADINGS = /^h[1-6]$/;
const SHOW_TEXT = 4;

const isBlock = (element: Element) => BLOCK_ELEMENTS.has(element.localName);

function bodyOf(doc: Document): Element | null {
  return doc.body ?? Array.from(doc.documentElement?.children ?? []).find((child) => child.localName === 'body') ?? doc.documentElement;
}

function firstTextOf(element: Element): Text | undefined {
  const walker = element.ownerDocument.createTreeWalker(element, SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) if ((node.nodeValue ?? '').trim()) return node as Text;
  return undefined;
}

const textOf = (element: Element) => (element.textContent ?? '').replace(/\s+/g, ' ').trim();

/** The innermost block elements of a section, in order, each with its text and first non-blank text node. */
function blockElements(doc: Document): Array<{ element: Element; text: string; first: Text }> {
  const body = bodyOf(doc);
  if (!body) return [];
  const found: Array<{ element: Element; text: string; first: Text }> = [];
  for (const element of Array.from(body.getElementsByTagName('*'))) {
    if (!isBlock(element) || Array.from(element.getElementsByTagName('*')).some(isBlock)) continue;
    const text = textOf(element);
    const first = text ? firstTextOf(element) : undefined;
    if (text && first) found.push({ element, text, first });
  }
  return found;
}

/**
 * The blocks of one page's stretch of a section: those whose first non-blank text starts at or after
 * `from` and before `to` (each a collapsed range; none for the section's top and its end). So every
 * paragraph shows whole on the page it starts on.
 */
export function stretchBlocks(doc: Document, page: number, from: Range | undefined, to: Range | undefined): ReaderBlock[] {
  return blockElements(doc)
    .filter(({ first }) => (!from || from.comparePoint(first, 0) >= 0) && (!to || to.comparePoint(first, 0) < 0))
    .map(({ element, text }) => ({ page, kind: HEADINGS.test(element.localName) ? 'heading' : 'paragraph', runs: [addedRun(text)] }));
}

/** The first text node of the block element around a point (inside a long paragraph), if any. */
export function paragraphStartAround(point: Range): Text | undefined {
  let node: Node | null = point.startContainer;
  while (node && !(node.nodeType === 1 && isBlock(node as Element))) node = node.parentNode;
  return node ? firstTextOf(node as Element) : undefined;
}

/** What the page text needs of the engine's open book. */
interface PagedBook {
  locations: { _locations?: string[]; epubcfi: { compare(a: string, b: string): number } };
  spine: { get(target: number | string): PagedSection | null };
  load(path: string): Promise<unknown>;
}

interface PagedSection {
  index: number;
  cfiBase: string;
  load(request: (path: string) => Promise<unknown>): Promise<Element>;
}

const sectionDocuments = new WeakMap<object, Map<number, Promise<Document>>>();

/** A section's own parsed document, loaded once per book; a failed load is forgotten so a later visit tries again. */
function sectionDocument(book: PagedBook, section: PagedSection): Promise<Document> {
  let loaded = sectionDocuments.get(book);
  if (!loaded) sectionDocuments.set(book, (loaded = new Map()));
  let doc = loaded.get(section.index);
  if (!doc) {
    const mine = section.load(book.load.bind(book)).then((contents) => contents.ownerDocument);
    loaded.set(section.index, mine);
    mine.catch(() => {
      if (loaded.get(section.index) === mine) loaded.delete(section.index);
    });
    doc = mine;
  }
  return doc;
}

interface PageStart {
  cfi: string;
  spinePos: number;
}

function pageStarts(book: PagedBook): string[] {
  return book.locations._locations ?? [];
}

function startOf(book: PagedBook, page: number): PageStart | undefined {
  const cfi = pageStarts(book)[page - 1];
  if (!cfi) return undefined;
  return { cfi, spinePos: new EpubCFI(cfi).spinePos };
}

function collapsedAt(doc: Document, cfi: string): Range | undefined {
  const range = new EpubCFI(cfi).toRange(doc) as Range | null;
  if (!range) return undefined;
  range.collapse(true);
  return range;
}

async function pageSection(engine: Book, page: number) {
  const book = engine as unknown as PagedBook;
  const start = startOf(book, page);
  if (!start) throw new Error(`The book has no page ${page}`);
  const section = book.spine.get(start.spinePos);
  if (!section) throw new Error(`The book has no section for page ${page}`);
  return { book, start, section, doc: await sectionDocument(book, section) };
}

/** The blocks of an EPUB page (from 1): those that start in its stretch of its section. */
export async function loadEpubPageBlocks(engine: Book, page: number): Promise<ReaderBlock[]> {
  const { book, start, doc } = await pageSection(engine, page);
  const before = startOf(book, page - 1);
  const after = startOf(book, page + 1);
  const from = before?.spinePos === start.spinePos ? collapsedAt(doc, start.cfi) : undefined;
  const to = after?.spinePos === start.spinePos ? collapsedAt(doc, after.cfi) : undefined;
  return stretchBlocks(doc, page, from, to);
}

/** For a page without a block of its own: the earlier page on which the paragraph around its start begins, if any. */
export async function loadEpubCarriedFrom(engine: Book, page: number): Promise<number | undefined> {
  const { book, start, section, doc } = await pageSection(engine, page);
  const point = collapsedAt(doc, start.cfi);
  const first = point && paragraphStartAround(point);
  if (!first) return undefined;
  const at = doc.createRange();
  at.setStart(first, 0);
  at.collapse(true);
  const cfi = new EpubCFI(at, section.cfiBase).toString();
  const starts = pageStarts(book);
  const found = pageOfCfi(starts, cfi, (a, b) => book.locations.epubcfi.compare(a, b));
  return found !== undefined && found < page ? found : undefined;
}
