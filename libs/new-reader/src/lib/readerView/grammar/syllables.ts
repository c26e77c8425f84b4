// The patterns ship no types; consumers of this library compile this file, so it names them.
// eslint-disable-next-line @typescript-eslint/triple-slash-reference
/// <reference path="./hyphen.d.ts" />
// Syllables from hyphenation patterns, loaded the first time a language needs them: a word is split at
// a separator that never occurs in words, and its syllables used only when they are at least two and
// join back to the word exactly.
import { baseOf } from '../language/languageTags';

/** Never in a word, so a split there is the patterns' own. */
export const SYLLABLE_SEPARATOR = '\u0001';

const BRITISH = ['en-gb', 'en-au', 'en-nz', 'en-ie', 'en-za', 'en-in'];
const BASES = ['de', 'fr', 'es', 'it', 'nl', 'pt'] as const;
export type PatternId = 'en-us' | 'en-gb' | (typeof BASES)[number];

/** The patterns for a language tag, or none. */
export function patternsFor(lang: string): PatternId | undefined {
  const tag = lang.toLowerCase().replace(/_/g, '-');
  const base = baseOf(tag);
  if (base === 'en') return BRITISH.some((prefix) => tag.startsWith(prefix)) ? 'en-gb' : 'en-us';
  return (BASES as readonly string[]).includes(base) ? (base as PatternId) : undefined;
}

type Hyphenate = (text: string, options: { hyphenChar: string; minWordLength?: number }) => string;

const loaders: Record<PatternId, () => Promise<{ hyphenateSync: Hyphenate }>> = {
  'en-us': () => import('hyphen/en-us'),
  'en-gb': () => import('hyphen/en-gb'),
  de: () => import('hyphen/de'),
  fr: () => import('hyphen/fr'),
  es: () => import('hyphen/es'),
  it: () => import('hyphen/it'),
  nl: () => import('hyphen/nl'),
  pt: () => import('hyphen/pt'),
};

export type SyllableSplitter = (word: string) => string[] | undefined;

const loaded = new Map<PatternId, Promise<SyllableSplitter>>();

export function loadSyllables(id: PatternId): Promise<SyllableSplitter> {
  let found = loaded.get(id);
  if (!found) {
    found = loaders[id]().then((module) => {
      // The patterns are CommonJS: their functions sit on the module or on its default export.
      const shape = module as unknown as { hyphenateSync?: Hyphenate; default?: { hyphenateSync: Hyphenate } };
      const hyphenate = shape.hyphenateSync ?? shape.default!.hyphenateSync;
      return (word: string) => {
        const parts = hyphenate(word, { hyphenChar: SYLLABLE_SEPARATOR, minWordLength: 4 }).split(SYLLABLE_SEPARATOR);
        return parts.length >= 2 && parts.join('') === word ? parts : undefined;
      };
    });
    loaded.set(id, found);
    // A failed load is tried again when next needed.
    found.catch(() => loaded.delete(id));
  }
  return found;
}
