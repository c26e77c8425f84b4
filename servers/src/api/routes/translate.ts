// The translation service: the languages offered and a deterministic translation of up to 25 texts
// ("[target] " + text, its source a language code). Bare JSON ({results}) as the real service answers,
// refusals {error} with their status.
import type { Response, Router } from 'express';
import { jsonBody } from '../../http/body';
import type { ApiContext } from '../context';

export const TRANSLATE_LANGUAGES = [
  { code: 'ar', name: 'Arabic' },
  { code: 'zh-Hans', name: 'Chinese (Simplified)' },
  { code: 'en', name: 'English' },
  { code: 'fr', name: 'French' },
  { code: 'de', name: 'German' },
  { code: 'it', name: 'Italian' },
  { code: 'ja', name: 'Japanese' },
  { code: 'pl', name: 'Polish' },
  { code: 'pt', name: 'Portuguese' },
  { code: 'es', name: 'Spanish' },
  { code: 'uk', name: 'Ukrainian' },
  { code: 'vi', name: 'Vietnamese' },
];

export const MAX_TRANSLATE_TEXTS = 25;
export const MAX_TRANSLATE_TEXT = 5000;

/** A rough guess at a text's language, so `source` is a code as the real service gives. */
export function sourceOf(text: string): string {
  if (/[\u3040-\u30ff]/.test(text)) return 'ja';
  if (/[\u4e00-\u9fff]/.test(text)) return 'zh-Hans';
  if (/[\u0600-\u06ff]/.test(text)) return 'ar';
  if (/[àâçéèêëîïôûùœ]/i.test(text) || /\b(le|la|les|est|une|des)\b/i.test(text)) return 'fr';
  if (/[äöüß]/i.test(text) || /\b(der|die|das|und|ist)\b/i.test(text)) return 'de';
  return 'en';
}

const refuse = (res: Response, status: number, error: string) => res.status(status).json({ error });

export function registerTranslate(router: Router, _context: ApiContext): void {
  router.get('/api/v14/translate/languages', (_req, res) => {
    res.json(TRANSLATE_LANGUAGES);
  });

  router.post('/api/v14/translate', (req, res) => {
    const body = jsonBody<{ texts?: unknown; target?: unknown }>(req) ?? {};
    const { texts, target } = body;
    if (typeof target !== 'string' || !target.trim()) return refuse(res, 400, 'target is needed');
    if (!Array.isArray(texts) || !texts.every((text) => typeof text === 'string')) return refuse(res, 400, 'texts must be a list of texts');
    if (texts.length > MAX_TRANSLATE_TEXTS) return refuse(res, 400, `At most ${MAX_TRANSLATE_TEXTS} texts at a time`);
    if (texts.some((text) => text.length > MAX_TRANSLATE_TEXT)) return refuse(res, 400, `A text is longer than ${MAX_TRANSLATE_TEXT} characters`);
    res.json({ results: (texts as string[]).map((text) => ({ translated: `[${target}] ${text}`, source: sourceOf(text) })) });
  });
}
