// The signature table: real bytes of each kind pass, the same bytes claimed as another kind, cut short
// or empty are refused, and only pairs of the wizard's table are taken.
import { describe, expect, it } from 'vitest';
import { coverEpub, docxFile, gifPicture, jpegPicture, pngPicture, twoPagePdf, wavFile, webpPicture } from '../content/fixtures/uploadFixtures';
import { zipEpub } from '../content/generate';
import { uploadRefusal, type ResourceType } from './uploadTypes';

const DOCX = 'application/vnd.openxmlformats-officedocument.wordprocessingml.document';
const PPTX = 'application/vnd.openxmlformats-officedocument.presentationml.presentation';
const ascii = (text: string) => new TextEncoder().encode(text);
const mp4 = new Uint8Array([0, 0, 0, 24, ...ascii('ftypisom'), 0, 0, 2, 0, ...ascii('isomiso2')]);
const webm = new Uint8Array([0x1a, 0x45, 0xdf, 0xa3, 0x9f, 0x42, 0x86, 0x81, 0x01]);
const mp3Frame = new Uint8Array([0xff, 0xfb, 0x90, 0x64, 0, 0, 0, 0]);
const plainZip = zipEpub({ 'OEBPS/content.opf': '<package/>' }).slice();
// A zip whose first entry is not `mimetype`: an EPUB made wrongly, or any other zip.
plainZip[30] = 'x'.charCodeAt(0);

describe('uploadRefusal', async () => {
  const pdf = await twoPagePdf();
  const real: [string, string, string, Uint8Array][] = [
    ['a PDF', 'application/pdf', 'pdf', pdf],
    ['an EPUB', 'application/epub+zip', 'epub', coverEpub('png')],
    ['a Word document', DOCX, 'docx', docxFile()],
    ['an MP3 with a tag', 'audio/mpeg', 'mp3', ascii('ID3\u0004\u0000rest')],
    ['an MP3 frame', 'audio/mpeg', 'mp3', mp3Frame],
    ['a WAV', 'audio/wav', 'wav', wavFile()],
    ['an M4A', 'audio/x-m4a', 'm4a', mp4],
    ['an M4A as the reader sends it', 'audio/mp4', 'm4a', mp4],
    ['a MOV', 'video/quicktime', 'mov', mp4],
    ['a WebP', 'image/webp', 'webp', webpPicture()],
    ['an MP4', 'video/mp4', 'mp4', mp4],
    ['a WebM', 'video/webm', 'webm', webm],
    ['a JPEG', 'image/jpeg', 'jpg', jpegPicture()],
    ['a JPEG named .jpeg', 'image/jpeg', 'jpeg', jpegPicture()],
    ['a PNG', 'image/png', 'png', pngPicture()],
    ['a GIF', 'image/gif', 'gif', gifPicture()],
  ];
  it.each(real)('keeps %s', (_, mimeType, extension, bytes) => {
    expect(uploadRefusal('Bookbytes', mimeType, extension, bytes)).toBeUndefined();
  });

  const html = ascii('<!doctype html><script>alert(1)</script>');
  const refused: [string, ResourceType, string, string, Uint8Array, string][] = [
    ['a page of HTML as a PDF', 'Bookbytes', 'application/pdf', 'pdf', html, 'The file is not a PDF'],
    ['a PNG as a PDF', 'Bookbytes', 'application/pdf', 'pdf', pngPicture(), 'The file is not a PDF'],
    ['a cut-short PDF', 'Bookbytes', 'application/pdf', 'pdf', pdf.slice(0, 4), 'The file is not a PDF'],
    ['an empty PDF', 'Bookbytes', 'application/pdf', 'pdf', new Uint8Array(), 'The file is not a PDF'],
    ['a Word document as an EPUB', 'Bookbytes', 'application/epub+zip', 'epub', docxFile(), 'The file is not an EPUB'],
    ['a zip without its mimetype first as an EPUB', 'Bookbytes', 'application/epub+zip', 'epub', plainZip, 'The file is not an EPUB'],
    ['a Word document as a presentation', 'Bookbytes', PPTX, 'pptx', docxFile(), 'The file is not a PowerPoint presentation'],
    ['a Word document cut short', 'Bookbytes', DOCX, 'docx', docxFile().slice(0, 60), 'The file is not a Word document'],
    ['a WAV as an MP3', 'Bookbytes', 'audio/mpeg', 'mp3', wavFile(), 'The file is not an MP3 file'],
    ['a RIFF that is no WAV', 'Bookbytes', 'audio/wav', 'wav', ascii('RIFF\u0000\u0000\u0000\u0000AVI '), 'The file is not a WAV file'],
    ['a WebM as an MP4', 'Bookbytes', 'video/mp4', 'mp4', webm, 'The file is not an MP4 video'],
    ['a GIF as a PNG', 'Bookbytes', 'image/png', 'png', gifPicture(), 'The file is not a PNG image'],
    ['a PDF as a JPEG thumbnail', 'Thumbnail', 'image/jpeg', 'jpg', pdf, 'The file is not a JPEG image'],
    ['a PDF named .png', 'Bookbytes', 'application/pdf', 'png', pdf, 'application/pdf with the extension png is not a type the upload takes'],
    ['HTML under its own type', 'Bookbytes', 'text/html', 'html', html, 'text/html with the extension html is not a type the upload takes'],
    ['a WebP thumbnail', 'Thumbnail', 'image/webp', 'webp', ascii('RIFF\u0000\u0000\u0000\u0000WEBP'), 'File extension webp is not allowed. Allowed extensions are: jpg, png, gif'],
    ['a PDF as thumbnail', 'Thumbnail', 'application/pdf', 'pdf', pdf, 'File extension pdf is not allowed. Allowed extensions are: jpg, png, gif'],
  ];
  it.each(refused)('refuses %s', (_, resourceType, mimeType, extension, bytes, refusal) => {
    expect(uploadRefusal(resourceType, mimeType, extension, bytes)).toBe(refusal);
  });
});
