// Parts of speech for English, from a tagger loaded the first time it is needed: a block's whole text is
// tagged at once (a word's tag depends on its sentence) and kept per text.
export type Pos = 'noun' | 'verb' | 'adjective' | 'adverb';

export interface TaggedWord {
  start: number;
  end: number;
  pos?: Pos;
}

export const posOfTags = (tags: readonly string[]): Pos | undefined => {
  if (tags.includes('Pronoun')) return undefined;
  if (tags.includes('Noun')) return 'noun';
  if (tags.includes('Verb')) return 'verb';
  if (tags.includes('Adjective')) return 'adjective';
  if (tags.includes('Adverb')) return 'adverb';
  return undefined;
};

export type Tagger = (text: string) => TaggedWord[];

let loading: Promise<Tagger> | undefined;
const kept = new Map<string, TaggedWord[]>();
const KEPT_TEXTS = 500;

export const isEnglish = (lang: string) => lang.toLowerCase().startsWith('en');

interface Term {
  tags: string[];
  offset: { start: number; length: number };
}

export function loadTagger(): Promise<Tagger> {
  loading ??= import('compromise').then((module) => {
    const nlp = (module as unknown as { default: (text: string) => { json(options: object): Array<{ terms: Term[] }> } }).default;
    return (text: string) => {
      const found = kept.get(text);
      if (found) return found;
      const terms = nlp(text)
        .json({ offset: true, terms: { offset: true } })
        .flatMap((sentence) => sentence.terms);
      const tagged = terms.map((term) => ({ start: term.offset.start, end: term.offset.start + term.offset.length, pos: posOfTags(term.tags) }));
      kept.set(text, tagged);
      if (kept.size > KEPT_TEXTS) kept.delete(kept.keys().next().value!);
      return tagged;
    };
  });
  // A failed load is tried again when next needed.
  loading.catch(() => (loading = undefined));
  return loading;
}
