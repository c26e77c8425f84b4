// Which tools a user and a book get: one rule over the open document, the book's file type, the saved
// view state's version and the user's modules.
import type { DocumentType } from '@lumenleaf/data';

export interface ToolGateInput {
  /** The type of the document the reader has open ('' while none). */
  documentType: string;
  /** `getType` of the reader data's file address. */
  fileType: DocumentType | 'UNKNOWN' | string;
  readerViewOpen: boolean;
  /** The open PDF's document is loaded. */
  pdfOpen: boolean;
  /** The open EPUB's engine objects exist. */
  epubShowing: boolean;
  /** The version of the user's saved view state for the book. */
  version?: string;
  /** The user's modules; absent when the sign-in gave none. */
  modules?: readonly string[];
  printable: boolean;
}

export interface ToolGates {
  draw: boolean;
  immersiveReader: boolean;
  print: boolean;
  bookmarks: boolean;
  search: boolean;
  notebook: boolean;
}

export const DRAWING_MODULES = ['Drawing', 'Media', 'HTML', 'HTML_LEX'];

export function toolGates({ documentType, fileType, readerViewOpen, pdfOpen, epubShowing, version, modules, printable }: ToolGateInput): ToolGates {
  const book = fileType === 'PDF' || fileType === 'EPUB';
  return {
    draw: documentType === 'PDF' && !readerViewOpen && book && version === '3' && DRAWING_MODULES.some((name) => modules?.includes(name)),
    immersiveReader: ((documentType === 'PDF' && pdfOpen) || (documentType === 'EPUB' && epubShowing)) && !!modules?.includes('Immersive'),
    print: printable,
    bookmarks: book,
    search: book,
    notebook: fileType !== 'UNKNOWN',
  };
}
