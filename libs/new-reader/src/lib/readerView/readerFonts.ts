// Reader view's fonts. The three reading faces come with the page (regular and bold, WOFF2 then WOFF)
// and are added to the page's fonts the first time reader view shows, not with the page itself.
import atkinsonBoldWoff from '@fontsource/atkinson-hyperlegible/files/atkinson-hyperlegible-latin-700-normal.woff?url';
import atkinsonBoldWoff2 from '@fontsource/atkinson-hyperlegible/files/atkinson-hyperlegible-latin-700-normal.woff2?url';
import atkinsonWoff from '@fontsource/atkinson-hyperlegible/files/atkinson-hyperlegible-latin-400-normal.woff?url';
import atkinsonWoff2 from '@fontsource/atkinson-hyperlegible/files/atkinson-hyperlegible-latin-400-normal.woff2?url';
import lexendBoldWoff from '@fontsource/lexend/files/lexend-latin-700-normal.woff?url';
import lexendBoldWoff2 from '@fontsource/lexend/files/lexend-latin-700-normal.woff2?url';
import lexendWoff from '@fontsource/lexend/files/lexend-latin-400-normal.woff?url';
import lexendWoff2 from '@fontsource/lexend/files/lexend-latin-400-normal.woff2?url';
import openDyslexicBoldWoff from '@fontsource/opendyslexic/files/opendyslexic-latin-700-normal.woff?url';
import openDyslexicBoldWoff2 from '@fontsource/opendyslexic/files/opendyslexic-latin-700-normal.woff2?url';
import openDyslexicWoff from '@fontsource/opendyslexic/files/opendyslexic-latin-400-normal.woff?url';
import openDyslexicWoff2 from '@fontsource/opendyslexic/files/opendyslexic-latin-400-normal.woff2?url';
import type { ReaderFontId } from './readerViewSettings';

export interface ReaderFont {
  id: ReaderFontId;
  label: string;
  /** The CSS font family list. */
  family: string;
}

export const FONTS: readonly ReaderFont[] = [
  { id: 'default', label: 'Default', family: 'Georgia, "Times New Roman", serif' },
  { id: 'opendyslexic', label: 'OpenDyslexic', family: '"Lmf OpenDyslexic", Georgia, serif' },
  { id: 'atkinson', label: 'Atkinson Hyperlegible', family: '"Lmf Atkinson Hyperlegible", Georgia, serif' },
  { id: 'lexend', label: 'Lexend', family: '"Lmf Lexend", Georgia, serif' },
];

export function fontFamilyOf(id: ReaderFontId): string {
  return (FONTS.find((font) => font.id === id) ?? FONTS[0]!).family;
}

// Families of their own, so that a face of the same name the system may have does not stand in for
// the one that comes with the page.
const faces = [
  { family: 'Lmf OpenDyslexic', weight: '400', woff2: openDyslexicWoff2, woff: openDyslexicWoff },
  { family: 'Lmf OpenDyslexic', weight: '700', woff2: openDyslexicBoldWoff2, woff: openDyslexicBoldWoff },
  { family: 'Lmf Atkinson Hyperlegible', weight: '400', woff2: atkinsonWoff2, woff: atkinsonWoff },
  { family: 'Lmf Atkinson Hyperlegible', weight: '700', woff2: atkinsonBoldWoff2, woff: atkinsonBoldWoff },
  { family: 'Lmf Lexend', weight: '400', woff2: lexendWoff2, woff: lexendWoff },
  { family: 'Lmf Lexend', weight: '700', woff2: lexendBoldWoff2, woff: lexendBoldWoff },
];

let added = false;

/** Adds the reading faces to the page's fonts once; each file loads only when text first uses it. */
export function addReadingFonts(base: string = document.baseURI): void {
  if (added || typeof FontFace === 'undefined' || !document.fonts) return;
  added = true;
  for (const { family, weight, woff2, woff } of faces) {
    const source = `url("${new URL(woff2, base).href}") format("woff2"), url("${new URL(woff, base).href}") format("woff")`;
    document.fonts.add(new FontFace(family, source, { weight, style: 'normal', display: 'swap' }));
  }
}
