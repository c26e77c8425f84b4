// The match lists of the sections searched, for every reader and book: a repeated search reads no
// section again. The oldest list goes first once 300 are kept.
import type { SectionMatch } from './findInSection';

export const MATCH_CACHE_SIZE = 300;

const lists = new Map<string, SectionMatch[]>();

export function matchCacheKey(bookKey: string, section: number, caseSensitive: boolean, query: string): string {
  return JSON.stringify([bookKey, section, caseSensitive, query]);
}

export function cachedMatches(key: string): SectionMatch[] | undefined {
  const found = lists.get(key);
  if (found) {
    // Used again: it is the newest now.
    lists.delete(key);
    lists.set(key, found);
  }
  return found;
}

export function cacheMatches(key: string, matches: SectionMatch[]): void {
  lists.delete(key);
  lists.set(key, matches);
  while (lists.size > MATCH_CACHE_SIZE) lists.delete(lists.keys().next().value!);
}

export function matchCacheSize(): number {
  return lists.size;
}
