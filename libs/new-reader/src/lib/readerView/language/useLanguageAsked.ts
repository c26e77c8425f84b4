// Whether the page shows a text's language: only where read aloud's menu cannot put it right, that is
// when read aloud has no voice for it, or when a grammar aid is on.
import { useReaderView } from '../ReaderViewProvider';
import type { ReaderViewSettings } from '../readerViewSettings';

/** What a column reports of read aloud. Until read aloud is there, a column reports no voice. */
export interface ReadAloudReport {
  status: 'idle' | 'playing' | 'paused';
  available: boolean;
  empty: boolean;
  language?: string;
  /** Read aloud has a voice for the column's language. */
  hasVoice: boolean;
}

export const NO_READ_ALOUD: ReadAloudReport = { status: 'idle', available: false, empty: false, hasVoice: false };

const GRAMMAR_AIDS = ['syllables', 'nouns', 'verbs', 'adjectives', 'adverbs'] as const;

export function languageAsked(report: ReadAloudReport | undefined, settings: Pick<ReaderViewSettings, (typeof GRAMMAR_AIDS)[number]>): boolean {
  return !report?.hasVoice || GRAMMAR_AIDS.some((aid) => settings[aid]);
}

export function useLanguageAsked(report: ReadAloudReport | undefined): boolean {
  const { settings } = useReaderView();
  return languageAsked(report, settings);
}
