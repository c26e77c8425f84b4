// The reading themes and the fonts every EPUB section frame may use.
import montserratWoff from '@fontsource/montserrat/files/montserrat-latin-400-normal.woff?url';
import montserratWoff2 from '@fontsource/montserrat/files/montserrat-latin-400-normal.woff2?url';
import openSansWoff from '@fontsource/open-sans/files/open-sans-latin-400-normal.woff?url';
import openSansWoff2 from '@fontsource/open-sans/files/open-sans-latin-400-normal.woff2?url';
import openDyslexicWoff from '@fontsource/opendyslexic/files/opendyslexic-latin-400-normal.woff?url';
import openDyslexicWoff2 from '@fontsource/opendyslexic/files/opendyslexic-latin-400-normal.woff2?url';
import quicksandWoff from '@fontsource/quicksand/files/quicksand-latin-400-normal.woff?url';
import quicksandWoff2 from '@fontsource/quicksand/files/quicksand-latin-400-normal.woff2?url';

export type EpubMode = 'day' | 'night' | 'sepia';

/** Rules for a section's body, by theme; each also sets the line height. */
export const epubThemes: Record<EpubMode, { body: Record<string, string> }> = {
  night: { body: { background: '#12263f', color: '#f9fbfd', 'line-height': '170%' } },
  day: { body: { background: '#ffffff', color: '#000000', 'line-height': '170%' } },
  sepia: { body: { background: '#f8f1e3', color: '#000000', 'line-height': '170%' } },
};

const UNICODE_RANGE =
  'U+0000-00FF, U+0131, U+0152-0153, U+02BB-02BC, U+02C6, U+02DA, U+02DC, U+2000-206F, U+2074, U+20AC, U+2122, U+2191, U+2193, U+2212, U+2215, U+FEFF, U+FFFD';

const readingFonts = [
  { family: 'Montserrat', woff2: montserratWoff2, woff: montserratWoff },
  { family: 'Open Dyslexic', woff2: openDyslexicWoff2, woff: openDyslexicWoff },
  { family: 'OpenSans', woff2: openSansWoff2, woff: openSansWoff },
  { family: 'Quicksand', woff2: quicksandWoff2, woff: quicksandWoff },
];

/**
 * The font-face rules for a section frame. The frame's document has no base of its own that leads to
 * the page's files, so every source is made absolute against the page's address.
 */
export function readingFontFaces(base: string = document.baseURI): string {
  return readingFonts
    .map(({ family, woff2, woff }) => {
      const local = `${family.replace(/ /g, '')}-Regular`;
      const src = [
        `local("${local}")`,
        `url("${new URL(woff2, base).href}") format("woff2")`,
        `url("${new URL(woff, base).href}") format("woff")`,
      ].join(', ');
      return `@font-face { font-family: "${family}"; font-style: normal; font-weight: 400; src: ${src}; unicode-range: ${UNICODE_RANGE}; }`;
    })
    .join('\n');
}
