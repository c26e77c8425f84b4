// Reader view's settings: one record per device in local storage, read field by field (a wrong field
// falls back to its default alone) and written whole on every change.

export type ReaderFontId = 'default' | 'opendyslexic' | 'atkinson' | 'lexend';
export type ReaderThemeId = 'light' | 'sepia' | 'dark';
export type ReadAloudRate = 0.75 | 1 | 1.25 | 1.5 | 2;

export interface ReaderViewSettings {
  font: ReaderFontId;
  /** rem */
  textSize: number;
  /** A multiple of the text size. */
  lineSpacing: number;
  /** Characters (ch). */
  columnWidth: number;
  theme: ReaderThemeId;
  lineFocus: boolean;
  /** Read aloud's voice id; empty for the best voice for the language. */
  voice: string;
  rate: ReadAloudRate;
  /** The language to translate into; empty while none is chosen. */
  translateTo: string;
  showTranslation: boolean;
  /** Up to 5 language codes, newest first. */
  recentLanguages: string[];
  syllables: boolean;
  nouns: boolean;
  verbs: boolean;
  adjectives: boolean;
  adverbs: boolean;
  posLabels: boolean;
}

export const READER_VIEW_SETTINGS_KEY = 'lumenleaf.readerView.settings';

export const FONT_IDS: readonly ReaderFontId[] = ['default', 'opendyslexic', 'atkinson', 'lexend'];
export const THEME_IDS: readonly ReaderThemeId[] = ['light', 'sepia', 'dark'];
export const RATES: readonly ReadAloudRate[] = [0.75, 1, 1.25, 1.5, 2];
export const MAX_RECENT_LANGUAGES = 5;

/** The three sizes, each with its range and the step of its stepper. */
export const SIZE_RANGES = {
  textSize: { min: 0.875, max: 2, step: 0.125 },
  lineSpacing: { min: 1.2, max: 2.4, step: 0.1 },
  columnWidth: { min: 35, max: 90, step: 5 },
} as const;
export type SizeSetting = keyof typeof SIZE_RANGES;

export const DEFAULT_SETTINGS: ReaderViewSettings = {
  font: 'default',
  textSize: 1.125,
  lineSpacing: 1.6,
  columnWidth: 65,
  theme: 'light',
  lineFocus: false,
  voice: '',
  rate: 1,
  translateTo: '',
  showTranslation: false,
  recentLanguages: [],
  syllables: false,
  nouns: false,
  verbs: false,
  adjectives: false,
  adverbs: false,
  posLabels: false,
};

/** The display settings, the only ones "Reset to defaults" puts back. */
export const DISPLAY_SETTINGS = ['font', 'textSize', 'lineSpacing', 'columnWidth', 'theme', 'lineFocus'] as const;

const FLAGS = ['lineFocus', 'showTranslation', 'syllables', 'nouns', 'verbs', 'adjectives', 'adverbs', 'posLabels'] as const;
const TEXTS = ['voice', 'translateTo'] as const;

const oneOf = <T>(choices: readonly T[], value: unknown, fallback: T): T => (choices.includes(value as T) ? (value as T) : fallback);

function size(name: SizeSetting, value: unknown): number {
  if (typeof value !== 'number' || !Number.isFinite(value)) return DEFAULT_SETTINGS[name];
  const { min, max } = SIZE_RANGES[name];
  return Math.min(max, Math.max(min, value));
}

/** The settings a stored text holds: the defaults for a missing or unreadable text, field by field otherwise. */
export function readSettings(text: string | null | undefined): ReaderViewSettings {
  if (!text) return { ...DEFAULT_SETTINGS, recentLanguages: [] };
  let stored: unknown;
  try {
    stored = JSON.parse(text);
  } catch {
    return { ...DEFAULT_SETTINGS, recentLanguages: [] };
  }
  const record = stored !== null && typeof stored === 'object' && !Array.isArray(stored) ? (stored as Record<string, unknown>) : {};
  const settings: ReaderViewSettings = {
    ...DEFAULT_SETTINGS,
    font: oneOf(FONT_IDS, record.font, DEFAULT_SETTINGS.font),
    theme: oneOf(THEME_IDS, record.theme, DEFAULT_SETTINGS.theme),
    textSize: size('textSize', record.textSize),
    lineSpacing: size('lineSpacing', record.lineSpacing),
    columnWidth: size('columnWidth', record.columnWidth),
    rate: oneOf(RATES, record.rate, DEFAULT_SETTINGS.rate),
    recentLanguages: Array.isArray(record.recentLanguages)
      ? record.recentLanguages.filter((code): code is string => typeof code === 'string').slice(0, MAX_RECENT_LANGUAGES)
      : [],
  };
  for (const flag of FLAGS) settings[flag] = typeof record[flag] === 'boolean' ? record[flag] : DEFAULT_SETTINGS[flag];
  for (const text of TEXTS) settings[text] = typeof record[text] === 'string' ? record[text] : DEFAULT_SETTINGS[text];
  return settings;
}

/** The stored settings; storage that cannot be read gives the defaults. */
export function loadSettings(storage: () => Storage = () => window.localStorage): ReaderViewSettings {
  try {
    return readSettings(storage().getItem(READER_VIEW_SETTINGS_KEY));
  } catch {
    return readSettings(null);
  }
}

/** Writes the whole record; a failed write only means the settings are not remembered. */
export function saveSettings(settings: ReaderViewSettings, storage: () => Storage = () => window.localStorage): void {
  try {
    storage().setItem(READER_VIEW_SETTINGS_KEY, JSON.stringify(settings));
  } catch {
    // Not remembered; the settings still apply for this visit.
  }
}

/** The display settings back at their defaults; voice, rate, languages and the grammar aids stay. */
export function resetDisplaySettings(settings: ReaderViewSettings): ReaderViewSettings {
  const reset = { ...settings };
  for (const name of DISPLAY_SETTINGS) (reset as Record<string, unknown>)[name] = DEFAULT_SETTINGS[name];
  return reset;
}

/** One step of a size setting up (+1) or down (-1), inside its range, rounded to 3 decimals. */
export function stepSize(name: SizeSetting, value: number, direction: 1 | -1): number {
  const { min, max, step } = SIZE_RANGES[name];
  const next = Math.round((value + direction * step) * 1000) / 1000;
  return Math.min(max, Math.max(min, next));
}

/** Whether a size setting can step further that way. */
export function canStep(name: SizeSetting, value: number, direction: 1 | -1): boolean {
  const { min, max } = SIZE_RANGES[name];
  return direction > 0 ? value < max - 1e-9 : value > min + 1e-9;
}
