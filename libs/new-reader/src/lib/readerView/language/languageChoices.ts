// The languages a reader may choose for a text: those translation offers, or a fixed set while it
// offers none, with the current and the device's language; cleaned, once each, named in the reader's
// own language and sorted by name.
import { cleanLang, deviceLang, languageName } from './languageTags';

/** Offered while translation offers no languages of its own. */
export const FALLBACK_LANGUAGES = ['en', 'fr', 'es', 'de', 'it', 'pt', 'nl', 'pl', 'tr', 'ru', 'uk', 'ar', 'hi', 'zh', 'ja', 'ko', 'vi', 'id'];

export interface LanguageChoice {
  lang: string;
  name: string;
}

export function languageChoices(offered: readonly string[], current: string | undefined, device: string = deviceLang()): LanguageChoice[] {
  const codes = [...(offered.length ? offered : FALLBACK_LANGUAGES), current, device].map((code) => cleanLang(code)).filter((code): code is string => !!code);
  return [...new Set(codes)].map((lang) => ({ lang, name: languageName(lang, device) })).sort((a, b) => a.name.localeCompare(b.name, device));
}
