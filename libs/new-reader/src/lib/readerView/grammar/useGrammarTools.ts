// The grammar aids' tools for the language being read: a syllable splitter when syllables are on and
// the language has patterns, a tagger when a part of speech is on and the language is English, each
// loaded the first time it is needed and kept after (switching an aid off only hides it).
import * as React from 'react';
import { isEnglish, loadTagger, type Tagger } from './partsOfSpeech';
import { loadSyllables, patternsFor, type SyllableSplitter } from './syllables';

export interface GrammarTools {
  split?: SyllableSplitter;
  tag?: Tagger;
}

export function useGrammarTools(syllablesOn: boolean, posOn: boolean, lang: string): GrammarTools {
  const patterns = patternsFor(lang);
  const [split, setSplit] = React.useState<{ id: string; split: SyllableSplitter }>();
  const [tag, setTag] = React.useState<Tagger>();
  React.useEffect(() => {
    if (!syllablesOn || !patterns || split?.id === patterns) return;
    let current = true;
    loadSyllables(patterns).then(
      (loaded) => current && setSplit({ id: patterns, split: loaded }),
      (error: unknown) => console.warn('The syllable patterns did not load', error),
    );
    return () => {
      current = false;
    };
  }, [syllablesOn, patterns, split?.id]);
  const english = isEnglish(lang);
  React.useEffect(() => {
    if (!posOn || !english || tag) return;
    let current = true;
    loadTagger().then(
      (loaded) => current && setTag(() => loaded),
      (error: unknown) => console.warn('The part-of-speech tagger did not load', error),
    );
    return () => {
      current = false;
    };
  }, [posOn, english, tag]);
  return React.useMemo(
    () => ({ split: patterns && split?.id === patterns ? split.split : undefined, tag: english ? tag : undefined }),
    [patterns, split, english, tag],
  );
}

/** The classes on the column that show the aids switched on; the words carry what they are. */
export function aidClasses(settings: { syllables: boolean; nouns: boolean; verbs: boolean; adjectives: boolean; adverbs: boolean; posLabels: boolean }): string {
  return [
    settings.syllables && 'lmf-aid-syllables',
    settings.nouns && 'lmf-aid-nouns',
    settings.verbs && 'lmf-aid-verbs',
    settings.adjectives && 'lmf-aid-adjectives',
    settings.adverbs && 'lmf-aid-adverbs',
    settings.posLabels && 'lmf-aid-labels',
  ]
    .filter(Boolean)
    .join(' ');
}
