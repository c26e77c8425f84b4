export * from './lib/document/getType';
export * from './lib/document/types';
export * from './lib/epub/epubPages';
export * from './lib/epub/EpubDocumentContext';
export { EpubViewer, EPUB_PAGE_CHARACTERS, type EpubAnnotation, type EpubViewerProps } from './lib/epub/EpubViewer';
export { epubThemes, type EpubMode } from './lib/epub/epubThemes';
