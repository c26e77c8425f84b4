// What the dictionary looks up: the selected text, trimmed, when it is not empty and short enough.
import { maxDictionaryQueryLength } from '@lumenleaf/data';

export const isUsableQuery = (query: string): boolean => query !== '' && query.length < maxDictionaryQueryLength;

/** The dialog's description for the query. */
export function dictionaryDescription(query: string): string {
  if (query === '') return 'Select a word or short phrase to look it up.';
  if (!isUsableQuery(query)) return 'That’s too long to look up. Select a word or short phrase.';
  return `“${query}”`;
}

export const dictionaryPath = (query: string): string => `/api/v14/dictionary?text=${encodeURIComponent(query)}`;
