// The grammar aids' tools for the language being read: a syllable splitter when syllables are on and
// the language has patterns, a tagger when a part of speech is on and the language is English, each
// loaded the first time it is needed and kept after (switching an aid off only hides it). Both load ahead
// in reader view's first quiet moment, so that switching an aid on waits for neither.
import * as React from 'react';
import { useWhenIdle } from '@lumenleaf/common';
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

/**
 * Reader view waits at most this long for a quiet moment to load its language's grammar tools; WebKitGTK
 * has no idle callbacks, so there this is simply when they load, well before a reader reaches a switch.
 */
export const WARM_WAIT_MS = 1_000;

/**
 * Loads the syllable patterns and the tagger the language could use, and runs each once on a few words
 * (their first run sets up their tables), keeping nothing on screen: an aid switched on then only wraps
 * the words.
 */
export function useWarmGrammarTools(lang: string): void {
  const patterns = patternsFor(lang);
  const english = isEnglish(lang);
  const warm = React.useCallback(() => {
    if (patterns) loadSyllables(patterns).then((split) => void split('lighthouse'), () => {});
    if (english) loadTagger().then((tag) => void tag('The keeper climbed the stairs quietly.'), () => {});
  }, [patterns, english]);
  useWhenIdle(warm, WARM_WAIT_MS);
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
