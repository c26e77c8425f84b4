// Generators of the sample files: PDF (pdf-lib), EPUB 3 (a zip written with fflate), PNG covers
// (pngjs) and WAV audio. Their output is the same on every run for the same catalogue.
import { strToU8, zipSync } from 'fflate';
import { PDFDocument, StandardFonts, rgb } from 'pdf-lib';
import { PNG } from 'pngjs';
import type { Sample } from './catalogue';
import { paragraphs } from './text';

function wrap(text: string, width: number): string[] {
  const lines: string[] = [];
  let line = '';
  for (const word of text.split(' ')) {
    if ((line + ' ' + word).trim().length > width) {
      lines.push(line);
      line = word;
    } else line = (line + ' ' + word).trim();
  }
  if (line) lines.push(line);
  return lines;
}

export async function generatePdf(sample: Sample): Promise<Uint8Array> {
  const pdf = await PDFDocument.create();
  pdf.setTitle(sample.title);
  pdf.setAuthor(sample.author);
  // Fixed dates keep the bytes, and so the checksum, the same on every run.
  pdf.setCreationDate(new Date(Date.UTC(2024, 0, 1)));
  pdf.setModificationDate(new Date(Date.UTC(2024, 0, 1)));
  const serif = await pdf.embedFont(StandardFonts.TimesRoman);
  const bold = await pdf.embedFont(StandardFonts.HelveticaBold);
  for (let chapter = 1; chapter <= sample.size; chapter++) {
    const page = pdf.addPage([595, 842]);
    page.drawText(chapter === 1 ? sample.title : `Chapter ${chapter}`, { x: 60, y: 770, size: 24, font: bold, color: rgb(0, 0.34, 0.64) });
    let y = 730;
    for (const paragraph of paragraphs(chapter)) {
      for (const line of wrap(paragraph, 80)) {
        page.drawText(line, { x: 60, y, size: 12, font: serif });
        y -= 16;
      }
      y -= 10;
    }
    page.drawText(String(chapter), { x: 290, y: 40, size: 10, font: serif });
  }
  return pdf.save({ useObjectStreams: false });
}

const xmlEscape = (text: string) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

/**
 * An EPUB archive of the given files under OEBPS/content.opf's folder: the mimetype entry first and
 * uncompressed, the container pointing at the package, a fixed date so the bytes stay the same.
 */
export function zipEpub(entries: Record<string, string>): Uint8Array {
  const files: Record<string, Uint8Array | [Uint8Array, { level: 0 }]> = {
    mimetype: [strToU8('application/epub+zip'), { level: 0 }],
    'META-INF/container.xml': strToU8(`<?xml version="1.0" encoding="UTF-8"?>
<container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">
  <rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles>
</container>`),
  };
  for (const [path, text] of Object.entries(entries)) files[path] = strToU8(text);
  return zipSync(files, { level: 6, mtime: new Date(Date.UTC(2024, 0, 1)) });
}

export function generateEpub(sample: Sample): Uint8Array {
  const title = xmlEscape(sample.title);
  const chapters = Array.from({ length: sample.size }, (_, i) => i + 1);
  const chapterFile = (n: number) => `chapter-${n}.xhtml`;
  const files: Record<string, string> = {
    'OEBPS/content.opf': `<?xml version="1.0" encoding="UTF-8"?>
<package xmlns="http://www.idpf.org/2007/opf" version="3.0" unique-identifier="book-id">
  <metadata xmlns:dc="http://purl.org/dc/elements/1.1/">
    <dc:identifier id="book-id">urn:lumenleaf:sample:${sample.fileName}</dc:identifier>
    <dc:title>${title}</dc:title>
    <dc:creator>${xmlEscape(sample.author)}</dc:creator>
    <dc:language>en</dc:language>
    <meta property="dcterms:modified">2024-01-01T00:00:00Z</meta>
  </metadata>
  <manifest>
    <item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>
    <item id="ncx" href="toc.ncx" media-type="application/x-dtbncx+xml"/>
${chapters.map((n) => `    <item id="c${n}" href="${chapterFile(n)}" media-type="application/xhtml+xml"/>`).join('\n')}
  </manifest>
  <spine toc="ncx">
${chapters.map((n) => `    <itemref idref="c${n}"/>`).join('\n')}
  </spine>
</package>`,
    'OEBPS/nav.xhtml': `<?xml version="1.0" encoding="UTF-8"?>
<html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops">
<head><title>${title}</title></head>
<body><nav epub:type="toc"><ol>
${chapters.map((n) => `  <li><a href="${chapterFile(n)}">Chapter ${n}</a></li>`).join('\n')}
</ol></nav></body></html>`,
    'OEBPS/toc.ncx': `<?xml version="1.0" encoding="UTF-8"?>
<ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" version="2005-1">
  <head><meta name="dtb:uid" content="urn:lumenleaf:sample:${sample.fileName}"/></head>
  <docTitle><text>${title}</text></docTitle>
  <navMap>
${chapters.map((n) => `    <navPoint id="n${n}" playOrder="${n}"><navLabel><text>Chapter ${n}</text></navLabel><content src="${chapterFile(n)}"/></navPoint>`).join('\n')}
  </navMap>
</ncx>`,
  };
  for (const n of chapters) {
    files[`OEBPS/${chapterFile(n)}`] = `<?xml version="1.0" encoding="UTF-8"?>
<html xmlns="http://www.w3.org/1999/xhtml"><head><title>Chapter ${n}</title></head>
<body><h1>Chapter ${n}</h1>
${paragraphs(n, 8).map((p) => `<p>${xmlEscape(p)}</p>`).join('\n')}
</body></html>`;
  }
  return zipEpub(files);
}

export function generateCover(sample: Sample, width = 240, height = 320): Buffer {
  const png = new PNG({ width, height });
  const [top, bottom] = sample.cover;
  for (let y = 0; y < height; y++) {
    const t = y / (height - 1);
    const band = y > height * 0.62 && y < height * 0.7;
    for (let x = 0; x < width; x++) {
      const at = (y * width + x) * 4;
      for (let c = 0; c < 3; c++) png.data[at + c] = band ? 255 : Math.round(top[c]! * (1 - t) + bottom[c]! * t);
      png.data[at + 3] = 255;
    }
  }
  return PNG.sync.write(png);
}

/** A mono 16-bit tone of a few notes, faded in and out so it does not click. */
export function generateWav(sample: Sample, rate = 22050): Buffer {
  const count = Math.round(sample.size * rate);
  const data = Buffer.alloc(count * 2);
  const notes = [523.25, 659.25, 783.99, 659.25];
  for (let i = 0; i < count; i++) {
    const t = i / rate;
    const note = notes[Math.floor((t * notes.length) / sample.size) % notes.length]!;
    const fade = Math.min(1, t / 0.05, (sample.size - t) / 0.05);
    data.writeInt16LE(Math.round(Math.sin(2 * Math.PI * note * t) * 0.3 * fade * 32767), i * 2);
  }
  const header = Buffer.alloc(44);
  header.write('RIFF', 0);
  header.writeUInt32LE(36 + data.length, 4);
  header.write('WAVE', 8);
  header.write('fmt ', 12);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20); // PCM
  header.writeUInt16LE(1, 22); // mono
  header.writeUInt32LE(rate, 24);
  header.writeUInt32LE(rate * 2, 28);
  header.writeUInt16LE(2, 32);
  header.writeUInt16LE(16, 34);
  header.write('data', 36);
  header.writeUInt32LE(data.length, 40);
  return Buffer.concat([header, data]);
}
