// The page's Lato faces (regular, italic, bold, bold italic) from Debian's fonts-lato. The page's style
// sheet takes them as WOFF2 files of the build (made with woff2_compress, Debian's woff2), which the
// engine fetches only when text in Lato is drawn, so none of their bytes stand in the way of the first
// paint; the PDF generator needs TrueType, which it reads as base64 data URLs from a text of its own.
//   import 'virtual:lumenleaf-fonts.css';                  the rules, as a style sheet of the page
//   import fontsCss from 'virtual:lumenleaf-fonts-text';   the same rules with TrueType data, as a text
// LMF_LATO_DIR names another folder holding Lato-{Regular,Italic,Bold,BoldItalic}.ttf.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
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

const defaultDir = () => process.env.LMF_LATO_DIR ?? '/usr/share/fonts/truetype/lato';

function readFace(dir: string, file: string): Buffer {
  try {
    return readFileSync(join(dir, file));
  } catch {
    throw new Error(`The Lato font ${file} is missing in ${dir}: install the Debian package fonts-lato or set LMF_LATO_DIR`);
  }
}

const rule = (weight: number, style: string, src: string) =>
  `@font-face{font-family:Lato;font-style:${style};font-weight:${weight};font-display:swap;src:${src};}`;

/** The rules with the faces as TrueType data URLs, for the PDF generator. */
export function latoFontFaces(dir = defaultDir()): string {
  return faces
    .map(({ file, weight, style }) => rule(weight, style, `url(data:font/ttf;base64,${readFace(dir, file).toString('base64')}) format('truetype')`))
    .join('\n');
}

/** One face as WOFF2. */
function woff2Of(dir: string, file: string): Buffer {
  const work = mkdtempSync(join(tmpdir(), 'lmf-lato-'));
  try {
    copyFileSync(join(dir, file), join(work, file));
    try {
      execFileSync('woff2_compress', [join(work, file)], { stdio: 'ignore' });
    } catch {
      throw new Error('woff2_compress failed or is missing: install the Debian package woff2');
    }
    return readFileSync(join(work, file.replace(/\.ttf$/, '.woff2')));
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

export function latoFonts(): Plugin {
  let text: string | undefined;
  let serving = false;
  return {
    name: 'lumenleaf-lato-fonts',
    configResolved(config) {
      serving = config.command === 'serve';
    },
    resolveId(id) {
      if (id === STYLE_ID || id === TEXT_ID) return `\0${id}`;
      return undefined;
    },
    load(id) {
      if (id === `\0${TEXT_ID}`) return `export default ${JSON.stringify((text ??= latoFontFaces()))};`;
      if (id !== `\0${STYLE_ID}`) return undefined;
      const dir = defaultDir();
      // The dev server has no build to put files into: it takes the faces inline.
      if (serving) return faces.map(({ file, weight, style }) => rule(weight, style, `url(data:font/woff2;base64,${woff2Of(dir, file).toString('base64')}) format('woff2')`)).join('\n');
      return faces
        .map(({ file, weight, style }) => {
          const reference = this.emitFile({ type: 'asset', name: file.replace(/\.ttf$/, '.woff2'), source: woff2Of(dir, file) });
          return rule(weight, style, `url(__VITE_ASSET__${reference}__) format('woff2')`);
        })
        .join('\n');
    },
  };
}
