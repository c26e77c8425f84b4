// The characters a search treats as others, in the query and in the book's text alike: curly quotes as
// straight ones, and the fraction characters as the three characters they are written with.

export const SEARCH_CHARACTERS_TO_NORMALIZE: Readonly<Record<string, string>> = {
  '\u2018': "'",
  '\u2019': "'",
  '\u201A': "'",
  '\u201B': "'",
  '\u201C': '"',
  '\u201D': '"',
  '\u201E': '"',
  '\u201F': '"',
  '\u00BC': '1/4',
  '\u00BD': '1/2',
  '\u00BE': '3/4',
};

export interface FoldedText {
  text: string;
  /** For each code unit of `text`, the offset in the original text of the character it came from. */
  origins: number[];
}

/**
 * Folds a text (lower-cased first unless the search is case-sensitive) and keeps where each folded code
 * unit came from, so that a match found in the folded text maps back onto the original's offsets.
 */
export function foldForSearch(text: string, caseSensitive: boolean): FoldedText {
  let folded = '';
  const origins: number[] = [];
  let offset = 0;
  for (const character of text) {
    const cased = caseSensitive ? character : character.toLowerCase();
    const piece = SEARCH_CHARACTERS_TO_NORMALIZE[cased] ?? cased;
    folded += piece;
    for (let i = 0; i < piece.length; i++) origins.push(offset);
    offset += character.length;
  }
  return { text: folded, origins };
}

/** The query as it is searched for. */
export function foldQuery(query: string, caseSensitive: boolean): string {
  return foldForSearch(query, caseSensitive).text;
}
