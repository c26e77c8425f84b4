// Reader view's colour themes: the page, its text and muted text, read aloud's word and sentence marks,
// and the colours of the parts of speech.
import type { ReaderThemeId } from './readerViewSettings';

export interface ReaderTheme {
  id: ReaderThemeId;
  label: string;
  background: string;
  text: string;
  muted: string;
  word: string;
  wordText: string;
  sentence: string;
  nouns: string;
  verbs: string;
  adjectives: string;
  adverbs: string;
}

export const THEMES: readonly ReaderTheme[] = [
  {
    id: 'light',
    label: 'Light',
    background: '#ffffff',
    text: '#1f2328',
    muted: '#6b7280',
    word: '#fcd34d',
    wordText: '#1f2328',
    sentence: '#fef3c7',
    nouns: '#6d28d9',
    verbs: '#c2410c',
    adjectives: '#15803d',
    adverbs: '#a16207',
  },
  {
    id: 'sepia',
    label: 'Sepia',
    background: '#f4ecd8',
    text: '#4a3b28',
    muted: '#6b5843',
    word: '#e8b65a',
    wordText: '#2e2418',
    sentence: '#efdcb4',
    nouns: '#5b21b6',
    verbs: '#9a3412',
    adjectives: '#166534',
    adverbs: '#854d0e',
  },
  {
    id: 'dark',
    label: 'Dark',
    background: '#1b1d21',
    text: '#d8d4cc',
    muted: '#8b8f97',
    word: '#f5c84c',
    wordText: '#14161a',
    sentence: '#3a3424',
    nouns: '#c4b5fd',
    verbs: '#fdba74',
    adjectives: '#86efac',
    adverbs: '#fde047',
  },
];

export function themeOf(id: ReaderThemeId): ReaderTheme {
  return THEMES.find((theme) => theme.id === id) ?? THEMES[0]!;
}
