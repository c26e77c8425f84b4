// The reader's own text: kept in session storage for the tab, per user, so that on a shared computer
// the next person never sees it; and cut into paragraphs at blank lines.
import type { TextItem } from './layOut';
import { addedRun } from './readerText';

export interface OwnTextRecord {
  text: string;
  /** The language the reader chose for it. */
  lang?: string;
}

/** The key of the one record for everybody that older versions kept: removed on every read. */
export const SHARED_OWN_TEXT_KEY = 'lmf-own-text';

export const ownTextKey = (userId: string | null | undefined): string => `${SHARED_OWN_TEXT_KEY}.${userId || 'signed-out'}`;

export function readOwnText(userId: string | null | undefined, storage: () => Storage = () => window.sessionStorage): OwnTextRecord {
  try {
    const store = storage();
    store.removeItem(SHARED_OWN_TEXT_KEY);
    const stored: unknown = JSON.parse(store.getItem(ownTextKey(userId)) ?? 'null');
    if (!stored || typeof stored !== 'object') return { text: '' };
    const { text, lang } = stored as Record<string, unknown>;
    return { text: typeof text === 'string' ? text : '', ...(typeof lang === 'string' && lang ? { lang } : {}) };
  } catch {
    return { text: '' };
  }
}

export function writeOwnText(userId: string | null | undefined, record: OwnTextRecord, storage: () => Storage = () => window.sessionStorage): void {
  try {
    storage().setItem(ownTextKey(userId), JSON.stringify(record));
  } catch {
    // Kept for this visit only.
  }
}

/** Paragraphs: split at blank lines, each one's whitespace collapsed, empty ones dropped, all on page 1. */
export function ownTextItems(text: string): TextItem[] {
  return text
    .replace(/\r\n?/g, '\n')
    .split(/\n\s*\n/)
    .map((paragraph) => paragraph.replace(/\s+/g, ' ').trim())
    .filter(Boolean)
    .map((paragraph, index) => ({ kind: 'paragraph', key: `text-${index}`, parts: [{ page: 1, runs: [addedRun(paragraph)], join: 'space' }] }));
}
