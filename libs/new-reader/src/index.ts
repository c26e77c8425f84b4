export * from './lib/document/getType';
export * from './lib/document/types';
export * from './lib/epub/epubPages';
