// The page's fuzzy searcher over lists that change rarely. Its defaults are the matching the library's
// search uses: case, symbols and runs of white space ignored; a candidate matches when a substring of one
// of its keys is within a Damerau edit distance of 40 % of the query (score at least 0.6); best first.
import { Searcher, type FullOptions } from 'fast-fuzzy';

export type FuzzySearcherOptions<T extends string | object> = Partial<FullOptions<T>>;

export class FuzzySearcher<T extends string | object> {
  private readonly searcher: Searcher<T, FullOptions<T>>;

  constructor(candidates: readonly T[], options: FuzzySearcherOptions<T> = {}) {
    this.searcher = new Searcher<T, FullOptions<T>>([...candidates], {
      ignoreCase: true,
      ignoreSymbols: true,
      normalizeWhitespace: true,
      useDamerau: true,
      useSellers: true,
      threshold: 0.6,
      returnMatchData: false,
      ...options,
    } as FullOptions<T>);
  }

  /** The matching candidates, best first. */
  search(query: string): T[] {
    return this.searcher.search(query) as T[];
  }
}
