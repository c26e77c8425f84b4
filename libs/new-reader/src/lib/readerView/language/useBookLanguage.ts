// The open book's language, worked out once per document: an EPUB's package language; a PDF's own
// language entry, else the language of the text of its first pages; else (and meanwhile) the device's.
import * as React from 'react';
import { useDocumentWithExtras } from '../../document/DocumentWithExtrasContext';
import { useEpubDocument } from '../../epub/EpubDocumentContext';
import { pageText, type TextDocument } from '../loadPageBlocks';
import { detectLang } from './detectLang';
import { cleanLang, deviceLang } from './languageTags';

export interface BookLanguage {
  lang: string;
  from: 'tag' | 'text' | 'device';
}

/** Pages and characters of a PDF read for its language at the most. */
export const LANGUAGE_PAGES = 10;
export const LANGUAGE_CHARACTERS = 2000;

interface LanguageDocument extends TextDocument {
  getMetadata(): Promise<{ info?: unknown }>;
}

const found = new WeakMap<object, Promise<BookLanguage>>();

/** A PDF's language: its language entry, else its first pages' text when that is clear, else the device's. */
export function pdfLanguage(document: LanguageDocument): Promise<BookLanguage> {
  let language = found.get(document);
  if (!language) {
    language = (async () => {
      const info = await document.getMetadata().then(
        (metadata) => metadata.info as { Language?: unknown } | undefined,
        () => undefined,
      );
      const tagged = cleanLang(typeof info?.Language === 'string' ? info.Language : undefined);
      if (tagged) return { lang: tagged, from: 'tag' as const };
      let text = '';
      for (let page = 1; page <= Math.min(LANGUAGE_PAGES, document.numPages) && text.length < LANGUAGE_CHARACTERS; page++) {
        const items = await pageText(document, page).then(
          (read) => read.items,
          () => [],
        );
        text += `${items.map((item) => item.str).join(' ')} `;
      }
      const detected = detectLang(text);
      return detected?.sure ? { lang: detected.lang, from: 'text' as const } : { lang: deviceLang(), from: 'device' as const };
    })();
    found.set(document, language);
  }
  return language;
}

export function useBookLanguageFound(): BookLanguage {
  const { type, pdfDocument } = useDocumentWithExtras();
  const handle = useEpubDocument();
  const [pdf, setPdf] = React.useState<{ document: object; language: BookLanguage }>();
  React.useEffect(() => {
    if (type !== 'PDF' || !pdfDocument) return;
    let current = true;
    void pdfLanguage(pdfDocument as unknown as LanguageDocument).then((language) => current && setPdf({ document: pdfDocument, language }));
    return () => {
      current = false;
    };
  }, [type, pdfDocument]);
  return React.useMemo(() => {
    if (type === 'EPUB' && handle) {
      const tagged = cleanLang((handle.book.packaging?.metadata as { language?: string } | undefined)?.language);
      if (tagged) return { lang: tagged, from: 'tag' };
    }
    if (type === 'PDF' && pdf && pdf.document === pdfDocument) return pdf.language;
    return { lang: deviceLang(), from: 'device' };
  }, [type, handle, pdf, pdfDocument]);
}

export function useBookLanguage(): string {
  return useBookLanguageFound().lang;
}
