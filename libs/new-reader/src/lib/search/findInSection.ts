// Finding a query in one section of an EPUB: every occurrence in every text node, overlapping ones too,
// each as a CFI and an excerpt of its node's text.
import { foldForSearch, foldQuery } from './searchFolding';

export interface SectionMatch {
  cfi: string;
  excerpt: string;
}

export const EXCERPT_LENGTH = 150;
const EXCERPT_SIDE = EXCERPT_LENGTH / 2;

/** The node's whole text when shorter than 150 characters, else the 150 around the match with "..." either side. */
export function excerptOf(text: string, start: number): string {
  if (text.length < EXCERPT_LENGTH) return text;
  return `...${text.slice(Math.max(0, start - EXCERPT_SIDE), start + EXCERPT_SIDE)}...`;
}

/**
 * The matches in a section's document, in document order. Matches never span two text nodes. A match's
 * range is placed on the node's own offsets: folding (½ into "1/2") makes the folded text longer than
 * the node's, and a range past its node would stop the engine.
 */
export function findInSection(doc: Document, cfiFromRange: (range: Range) => string, query: string, caseSensitive: boolean): SectionMatch[] {
  const wanted = foldQuery(query, caseSensitive);
  if (!wanted || !doc.body) return [];
  const matches: SectionMatch[] = [];
  const walker = doc.createTreeWalker(doc.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const original = node.textContent ?? '';
    const { text, origins } = foldForSearch(original, caseSensitive);
    for (let at = text.indexOf(wanted); at !== -1; at = text.indexOf(wanted, at + 1)) {
      const start = origins[at]!;
      const last = origins[at + wanted.length - 1]!;
      // The end takes the whole of the character the last folded unit came from.
      const end = Math.min(original.length, last + (original.codePointAt(last)! > 0xffff ? 2 : 1));
      const range = doc.createRange();
      range.setStart(node, start);
      range.setEnd(node, end);
      let cfi: string;
      try {
        cfi = cfiFromRange(range);
      } catch {
        // A match the engine cannot name is left out; the search goes on.
        continue;
      }
      matches.push({ cfi, excerpt: excerptOf(original, start) });
    }
  }
  return matches;
}
