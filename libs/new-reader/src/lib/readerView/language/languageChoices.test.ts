import { describe, expect, it } from 'vitest';
import { FALLBACK_LANGUAGES, languageChoices } from './languageChoices';
import { languageAsked } from './useLanguageAsked';
import { DEFAULT_SETTINGS } from '../readerViewSettings';

describe('languageChoices', () => {
  it('offers the fixed set while translation offers none, with the current and the device language, once each, sorted by name', () => {
    const choices = languageChoices([], 'en_GB', 'en');
    expect(choices.map((choice) => choice.lang).sort()).toEqual([...FALLBACK_LANGUAGES, 'en-GB'].sort());
    const names = choices.map((choice) => choice.name);
    expect(names).toEqual([...names].sort((a, b) => a.localeCompare(b, 'en')));
    expect(choices.find((choice) => choice.lang === 'fr')?.name).toBe('French');
  });

  it('offers what translation offers, cleaned, and the code where no name is known', () => {
    expect(languageChoices(['fr', 'fr', 'x-bad', 'qaa'], 'fr', 'de').map(({ lang }) => lang).sort()).toEqual(['de', 'fr', 'qaa']);
    expect(languageChoices(['qaa'], undefined, 'en').find(({ lang }) => lang === 'qaa')?.name).toBe('qaa');
  });
});

describe('languageAsked', () => {
  it.each([
    ['read aloud has no voice for it', { hasVoice: false }, {}, true],
    ['read aloud has a voice and no aid is on', { hasVoice: true }, {}, false],
    ['a grammar aid is on', { hasVoice: true }, { verbs: true }, true],
    ['only the labels are on', { hasVoice: true }, { posLabels: true }, false],
  ])('%s', (_, report, aids, expected) => {
    expect(languageAsked({ status: 'idle', available: true, empty: false, ...report }, { ...DEFAULT_SETTINGS, ...aids })).toBe(expected);
  });
});
