// What the thumbnail step learns of the content on entering: the file facts (its type and name, which
// give the title) and a preview to take the thumbnail from: a PDF's pages, an EPUB's cover or the image
// itself. The engines are the reader's, loaded only here.
import { loadEpubEngine, loadPDFEngine, type PDFDocumentProxy } from '@lumenleaf/new-reader/engines';
import { fileFactsOfUrl, type FileFacts, type UploadContent } from './uploadRules';

export type ContentPreview =
  | { kind: 'pdf'; document: PDFDocumentProxy; pageCount: number }
  | { kind: 'picture'; picture: string }
  | { kind: 'failed'; message: string };

export interface ExaminedContent {
  facts: FileFacts;
  preview: ContentPreview;
}

export const NOT_SUPPORTED = 'Content preview not supported';
export const NOT_PROCESSED = 'Failed to process document';
export const NOT_LOADED = 'Failed to load document';
export const NO_THUMBNAIL = 'Failed to generate thumbnail';

export function readAsDataUrl(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error ?? new Error('The file could not be read'));
    reader.readAsDataURL(file);
  });
}

async function openPdf(data: ArrayBuffer | string): Promise<ContentPreview> {
  const engine = await loadPDFEngine();
  try {
    const document = await engine.openPDFDocument(data).promise;
    return { kind: 'pdf', document, pageCount: document.numPages };
  } catch {
    return { kind: 'failed', message: NOT_PROCESSED };
  }
}

/** The cover as a picture: read from the package as a data URL, or its address for an unpacked book. */
async function epubCover(data: ArrayBuffer | string): Promise<ContentPreview> {
  const { openEpub } = await loadEpubEngine();
  const book = openEpub(data);
  try {
    await book.ready;
    const cover = await book.loaded.cover;
    if (!cover) return { kind: 'failed', message: NO_THUMBNAIL };
    const picture = book.archived ? await book.archive.getBase64(cover) : cover;
    return picture ? { kind: 'picture', picture } : { kind: 'failed', message: NO_THUMBNAIL };
  } catch {
    return { kind: 'failed', message: NO_THUMBNAIL };
  } finally {
    book.destroy();
  }
}

/** `fromContent`: whether the type offers a thumbnail from its content; without, only the facts count. */
export async function examineContent(content: UploadContent, fromContent: boolean): Promise<ExaminedContent> {
  const url = content.url.trim();
  const facts = content.file ? { mimeType: content.file.type, name: content.file.name } : fileFactsOfUrl(url);
  if (!fromContent) return { facts, preview: { kind: 'failed', message: NOT_SUPPORTED } };
  try {
    if (facts.mimeType === 'application/pdf') return { facts, preview: await openPdf(content.file ? await content.file.arrayBuffer() : url) };
    if (facts.mimeType === 'application/epub+zip') return { facts, preview: await epubCover(content.file ? await content.file.arrayBuffer() : url) };
    if (content.file && facts.mimeType.startsWith('image/')) return { facts, preview: { kind: 'picture', picture: await readAsDataUrl(content.file) } };
    return { facts, preview: { kind: 'failed', message: NOT_SUPPORTED } };
  } catch {
    return { facts, preview: { kind: 'failed', message: NOT_LOADED } };
  }
}
