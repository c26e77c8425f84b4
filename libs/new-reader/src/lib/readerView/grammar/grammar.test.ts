import { describe, expect, it } from 'vitest';
import { isEnglish, loadTagger, posOfTags } from './partsOfSpeech';
import { loadSyllables, patternsFor } from './syllables';

describe('syllable patterns', () => {
  it.each([
    ['en-GB', 'en-gb'],
    ['en_AU', 'en-gb'],
    ['en-IN', 'en-gb'],
    ['en-US', 'en-us'],
    ['en', 'en-us'],
    ['de-AT', 'de'],
    ['pt-BR', 'pt'],
    ['ja', undefined],
    ['ru', undefined],
  ])('%s uses %s', (lang, patterns) => {
    expect(patternsFor(lang)).toBe(patterns);
  });

  it('splits a word only where the splits join back to it', async () => {
    const split = await loadSyllables('en-us');
    expect(split('syllables')?.length).toBeGreaterThanOrEqual(2);
    expect(split('syllables')?.join('')).toBe('syllables');
    expect(split('cat')).toBeUndefined();
  });
});

describe('parts of speech', () => {
  it.each([
    [['Noun', 'Singular'], 'noun'],
    [['Pronoun', 'Noun'], undefined],
    [['Verb', 'PastTense'], 'verb'],
    [['Adjective'], 'adjective'],
    [['Adverb'], 'adverb'],
    [['Determiner'], undefined],
  ])('%j is %s', (tags, pos) => {
    expect(posOfTags(tags)).toBe(pos);
  });

  it('tags a whole text by offset', async () => {
    const tag = await loadTagger();
    const text = 'The old dog slept quietly.';
    const byWord = Object.fromEntries(tag(text).map((word) => [text.slice(word.start, word.end), word.pos]));
    expect(byWord).toMatchObject({ dog: 'noun', slept: 'verb', old: 'adjective', quietly: 'adverb' });
    expect(isEnglish('fr')).toBe(false);
  });
});
