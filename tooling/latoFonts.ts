// The page's Lato faces (regular, italic, bold, bold italic) from Debian's fonts-lato, as a style sheet of
// font-face rules whose sources are base64 TrueType data URLs: inside the program the page has no font
// files beside it, and the PDF generator needs TrueType, which it reads from the same text.
//   import 'virtual:lumenleaf-fonts.css';                  the rules, as a style sheet of the page
//   import fontsCss from 'virtual:lumenleaf-fonts-text';   the same rules as a text
// LMF_LATO_DIR names another folder holding Lato-{Regular,Italic,Bold,BoldItalic}.ttf.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Plugin } from 'vite';

const STYLE_ID = 'virtual:lumenleaf-fonts.css';
const TEXT_ID = 'virtual:lumenleaf-fonts-text';

const faces = [
  { file: 'Lato-Regular.ttf', weight: 400, style: 'normal' },
  { file: 'Lato-Italic.ttf', weight: 400, style: 'italic' },
  { file: 'Lato-Bold.ttf', weight: 700, style: 'normal' },
  { file: 'Lato-BoldItalic.ttf', weight: 700, style: 'italic' },
];

export function latoFontFaces(dir = process.env.LMF_LATO_DIR ?? '/usr/share/fonts/truetype/lato'): string {
  return faces
    .map(({ file, weight, style }) => {
      let bytes: Buffer;
      try {
        bytes = readFileSync(join(dir, file));
      } catch {
        throw new Error(`The Lato font ${file} is missing in ${dir}: install the Debian package fonts-lato or set LMF_LATO_DIR`);
      }
      return `@font-face{font-family:Lato;font-style:${style};font-weight:${weight};font-display:swap;src:url(data:font/ttf;base64,${bytes.toString('base64')}) format('truetype');}`;
    })
    .join('\n');
}

export function latoFonts(): Plugin {
  let css: string | undefined;
  const rules = () => (css ??= latoFontFaces());
  return {
    name: 'lumenleaf-lato-fonts',
    resolveId(id) {
      if (id === STYLE_ID || id === TEXT_ID) return `\0${id}`;
      return undefined;
    },
    load(id) {
      if (id === `\0${STYLE_ID}`) return rules();
      if (id === `\0${TEXT_ID}`) return `export default ${JSON.stringify(rules())};`;
      return undefined;
    },
  };
}
