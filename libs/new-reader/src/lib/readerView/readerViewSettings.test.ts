import { describe, expect, it } from 'vitest';
import {
  DEFAULT_SETTINGS,
  READER_VIEW_SETTINGS_KEY,
  canStep,
  loadSettings,
  readSettings,
  resetDisplaySettings,
  saveSettings,
  stepSize,
  type ReaderViewSettings,
} from './readerViewSettings';

const stored = (record: unknown) => JSON.stringify(record);

describe('readSettings', () => {
  it.each<[string, string | null, Partial<ReaderViewSettings>]>([
    ['missing', null, {}],
    ['not JSON', '{"font": "lexend"', {}],
    ['not a record', '[1, 2]', {}],
    ['textSize 5 is clamped to 2', stored({ textSize: 5 }), { textSize: 2 }],
    ['textSize 0.1 is clamped to 0.875', stored({ textSize: 0.1 }), { textSize: 0.875 }],
    ['a size that is no number falls back', stored({ lineSpacing: '2', columnWidth: null }), {}],
    ['rate 3 is no rate', stored({ rate: 3 }), { rate: 1 }],
    ['rate 1.5 stays', stored({ rate: 1.5 }), { rate: 1.5 }],
    ['an unknown font', stored({ font: 'comic' }), { font: 'default' }],
    ['an unknown theme', stored({ theme: 'neon', font: 'atkinson' }), { font: 'atkinson' }],
    ['flags must be booleans', stored({ lineFocus: 'yes', nouns: true }), { nouns: true }],
    ['texts must be texts', stored({ voice: 7, translateTo: 'fr' }), { translateTo: 'fr' }],
    [
      'recent languages keep their texts, the first five',
      stored({ recentLanguages: ['fr', 3, 'de', null, 'es', 'it', 'pt', 'nl', 'pl'] }),
      { recentLanguages: ['fr', 'de', 'es', 'it', 'pt'] },
    ],
    ['recent languages that are no list', stored({ recentLanguages: 'fr' }), {}],
    ['each field on its own', stored({ font: 'lexend', textSize: 1.5, theme: 'dark', rate: 9, lineFocus: true }), { font: 'lexend', textSize: 1.5, theme: 'dark', lineFocus: true }],
  ])('%s', (_, text, expected) => {
    expect(readSettings(text)).toEqual({ ...DEFAULT_SETTINGS, ...expected });
  });
});

describe('the stored record', () => {
  it('gives the defaults when storage throws, and a failed write is no failure', () => {
    const broken = () => {
      throw new DOMException('denied', 'SecurityError');
    };
    expect(loadSettings(broken)).toEqual(DEFAULT_SETTINGS);
    expect(() => saveSettings(DEFAULT_SETTINGS, broken)).not.toThrow();
    const full = { getItem: () => null, setItem: () => { throw new DOMException('full', 'QuotaExceededError'); } } as unknown as Storage;
    expect(() => saveSettings(DEFAULT_SETTINGS, () => full)).not.toThrow();
  });

  it('writes the whole record, which reads back the same', () => {
    const settings = { ...DEFAULT_SETTINGS, font: 'lexend' as const, voice: 'cloud:v1', recentLanguages: ['fr'] };
    saveSettings(settings, () => localStorage);
    expect(JSON.parse(localStorage.getItem(READER_VIEW_SETTINGS_KEY)!)).toEqual(settings);
    expect(loadSettings(() => localStorage)).toEqual(settings);
  });
});

describe('resetDisplaySettings', () => {
  it('puts back the display settings and keeps voice, rate, translation and the grammar aids', () => {
    const changed: ReaderViewSettings = {
      ...DEFAULT_SETTINGS,
      font: 'opendyslexic',
      textSize: 2,
      lineSpacing: 2.4,
      columnWidth: 35,
      theme: 'dark',
      lineFocus: true,
      voice: 'device:Alice',
      rate: 1.5,
      translateTo: 'fr',
      showTranslation: true,
      recentLanguages: ['fr', 'de'],
      syllables: true,
      nouns: true,
      verbs: true,
      adjectives: true,
      adverbs: true,
      posLabels: true,
    };
    expect(resetDisplaySettings(changed)).toEqual({
      ...changed,
      font: 'default',
      textSize: 1.125,
      lineSpacing: 1.6,
      columnWidth: 65,
      theme: 'light',
      lineFocus: false,
    });
  });
});

describe('stepSize', () => {
  it.each([
    ['textSize', 1.125, 1, 1.25],
    ['textSize', 2, 1, 2],
    ['textSize', 0.875, -1, 0.875],
    ['lineSpacing', 1.6, 1, 1.7],
    ['lineSpacing', 1.3, -1, 1.2],
    ['columnWidth', 65, -1, 60],
    ['columnWidth', 90, 1, 90],
  ] as const)('%s %s by %s → %s', (name, value, direction, expected) => expect(stepSize(name, value, direction)).toBe(expected));

  it('says when a stepper is at its end', () => {
    expect(canStep('textSize', 2, 1)).toBe(false);
    expect(canStep('textSize', 2, -1)).toBe(true);
    expect(canStep('lineSpacing', stepSize('lineSpacing', 1.3, -1), -1)).toBe(false);
  });
});
