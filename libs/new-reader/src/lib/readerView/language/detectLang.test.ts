import { describe, expect, it } from 'vitest';
import { detectLang, languageBreaks, otherLanguage } from './detectLang';
import { cleanLang, pickLang } from './languageTags';

describe('detectLang', () => {
  it.each<[string, string, string | undefined, boolean?]>([
    ['Cyrillic with ї is Ukrainian', 'Київ — столиця України, і там багато людей.', 'uk', true],
    ['Cyrillic without it is Russian', 'Москва — столица России.', 'ru', true],
    ['kanji with some kana is Japanese', '日本語の本を読む', 'ja', true],
    ['kanji alone is Chinese', '我们读书', 'zh', true],
    ['hangul', '한국어 책', 'ko', true],
    ['one Greek letter is not sure', 'α', 'el', false],
    ['Arabic script with Urdu letters', 'پاکستان میں ٹرین', 'ur', true],
    ['Arabic script with Persian letters only', 'گربه پشت در', 'fa', true],
    ['Arabic', 'مرحبا بالعالم', 'ar', true],
    ['English words', 'Read the following and write your answer below.', 'en', true],
    ['a French sentence', 'Je prépare souvent les repas.', 'fr', true],
    ['"Bonjour !" alone is French, not sure', 'Bonjour !', 'fr', false],
    ['telling letters', 'Straße Straße', 'de', true],
    ['Vietnamese letters', 'Tiếng Việt rất đẹp', 'vi', true],
    ['too few letters', 'Hi', undefined],
    ['Latin letters without any known word', 'Xyzzy plugh', undefined],
  ])('%s', (_, text, lang, sure) => {
    const detected = detectLang(text);
    expect(detected?.lang).toBe(lang);
    if (lang) expect(detected?.sure).toBe(sure);
  });

  it('looks at the first 4000 characters only', () => {
    expect(detectLang(`${'x '.repeat(2000)} Москва столица России`)).toBeUndefined();
  });
});

describe('otherLanguage', () => {
  it.each([
    ['one word is not clearly French in an English book', 'Bonjour !', 'en', undefined],
    ['a French sentence in an English book is', 'Je prépare souvent les repas.', 'en', 'fr'],
    ['French in a French book is no other language', 'Je prépare souvent les repas.', 'fr-CA', undefined],
    ['English in an English book', 'Write the answer below.', 'en-AU', undefined],
  ])('%s', (_, sentence, lang, expected) => expect(otherLanguage(sentence, lang)).toBe(expected));
});

describe('languageBreaks', () => {
  it('splits an English instruction run into a French example before "Je"', () => {
    const text = 'say how often I do household tasks Je prépare souvent les repas.';
    expect(languageBreaks(text)).toEqual([text.indexOf('Je')]);
  });

  it.each([
    ['one language throughout', 'Read the text and then write the answer below for each of the questions.'],
    ['fewer than four words', 'Bonjour the cat'],
  ])('finds none in %s', (_, text) => expect(languageBreaks(text)).toEqual([]));
});

describe('cleanLang', () => {
  it.each([
    ['en_US', 'en-US'],
    [' fr-ca ', 'fr-CA'],
    ['EN', 'en'],
    ['xh', 'xh'],
    ['x-unknown', undefined],
    ['und', undefined],
    ['zxx', undefined],
    ['mul', undefined],
    ['', undefined],
    [undefined, undefined],
    ['not a tag!', undefined],
  ])('%s → %s', (tag, expected) => expect(cleanLang(tag)).toBe(expected));

  it('picks the first clean tag, else the device language', () => {
    expect(pickLang([undefined, 'x-none', 'de_AT'])).toBe('de-AT');
    expect(pickLang(['und'])).toBe(cleanLang(navigator.language) ?? 'en');
  });
});
