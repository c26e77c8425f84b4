// The assessment library's shared parts: the records and their rules (also at
// `@lumenleaf/assessment-components/model`, free of any view), the stored-HTML rules with the renderer of
// rich text, the element registry with the question frame, reviews and answer views, the client of the
// service's contract, and saving: the attempt updater, the save status bar and backups.
export * from './lib/model';
export * from './lib/html';
export * from './lib/editor';
export * from './lib/elements';
export * from './lib/apiClient';
export * from './lib/saving';
