// Language tags as reader view uses them: cleaned to well-formed BCP 47 tags, the device's own, and the
// names they are shown by in the reader's own language.

/** A tag's base: its part before the first "-" or "_", in lower case. */
export const baseOf = (tag: string): string => tag.split(/[-_]/)[0]!.toLowerCase();

const NO_LANGUAGE = new Set(['x', 'und', 'zxx', 'mul']);

/**
 * A well-formed tag, or nothing: trimmed, "_" made "-" (the canonicaliser refuses "en_US"), canonicalised;
 * nothing for a tag that cannot be, and for private-use, undetermined, no-content and multiple-language tags.
 */
export function cleanLang(tag: string | null | undefined): string | undefined {
  const trimmed = (tag ?? '').trim().replace(/_/g, '-');
  if (!trimmed || NO_LANGUAGE.has(baseOf(trimmed))) return undefined;
  try {
    const [canonical] = Intl.getCanonicalLocales(trimmed);
    return canonical && !NO_LANGUAGE.has(baseOf(canonical)) ? canonical : undefined;
  } catch {
    return undefined;
  }
}

/** The browser's language, cleaned, else "en". */
export function deviceLang(): string {
  return (typeof navigator !== 'undefined' ? cleanLang(navigator.language) : undefined) ?? 'en';
}

/** The first tag that cleans, else the device's language. */
export function pickLang(tags: ReadonlyArray<string | null | undefined>): string {
  for (const tag of tags) {
    const clean = cleanLang(tag);
    if (clean) return clean;
  }
  return deviceLang();
}

const namers = new Map<string, Intl.DisplayNames | null>();

/** A language's name in the reader's own language; the code itself where the platform knows none. */
export function languageName(tag: string, inLanguage: string = deviceLang()): string {
  let namer = namers.get(inLanguage);
  if (namer === undefined) {
    try {
      namer = new Intl.DisplayNames([inLanguage], { type: 'language', fallback: 'none' });
    } catch {
      namer = null;
    }
    namers.set(inLanguage, namer);
  }
  try {
    return namer?.of(tag) ?? tag;
  } catch {
    return tag;
  }
}
