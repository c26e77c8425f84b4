// What the column says when a translation fails, and the card's shorter words.
import type { TranslationTrouble } from './useTranslation';

export const COLUMN_MESSAGES: Record<TranslationTrouble, string> = {
  limit: 'You’ve used today’s translation allowance. It starts again tomorrow.',
  absent: 'Translation isn’t available here.',
  offline: 'Translation needs a connection. Try again when you’re online.',
  busy: 'Translation is busy. Try again in a minute.',
  failed: 'This couldn’t be translated.',
};

export const CARD_MESSAGES: Record<TranslationTrouble, string> = { ...COLUMN_MESSAGES, offline: 'Translation needs a connection.' };

export const NO_LANGUAGES = 'Translation isn’t available right now.';
