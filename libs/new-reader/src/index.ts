export * from './lib/document/DocumentWithExtrasContext';
export * from './lib/document/getType';
export * from './lib/document/openingPlace';
export * from './lib/document/types';
export * from './lib/epub/epubPages';
export * from './lib/epub/EpubDocumentContext';
// The EPUB engine is a chunk of its own, loaded with the first EPUB opened: only its types go out here.
export type { EpubAnnotation, EpubViewerProps } from './lib/epub/EpubViewer';
export { epubThemes, type EpubMode } from './lib/epub/epubThemes';
export * from './lib/frame/NewReader';
export { ToolbarContainer, TOOLBAR_SLIDE_MS, TOOLBAR_Z, type ToolbarContainerProps } from './lib/bars/ToolbarContainer';
export * from './lib/pdf/pageLabels';
export { warmPDFEngine } from './lib/pdf/loadEngine';
export { NewReader as default } from './lib/frame/NewReader';
export * from './lib/document/readerCloud';
export { ReaderViewProvider, useReaderView, type ReaderViewContextValue, type ReaderViewPanel, type ReaderViewTarget } from './lib/readerView/ReaderViewProvider';
export type { ReaderViewSettings } from './lib/readerView/readerViewSettings';
export { useBookLanguage, useBookLanguageFound, type BookLanguage } from './lib/readerView/language/useBookLanguage';
export { useTTS, LISTEN_EVENT, type UseTTS, type UseTTSInput } from './lib/hooks/useTTS';
