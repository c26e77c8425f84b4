// The assessment library's shared parts: the records and their rules (also at
// `@lumenleaf/assessment-components/model`, free of any view), the stored-HTML rules with the renderer of
// rich text, the element registry with the question frame, reviews and answer views, and the client of
// the service's contract.
export * from './lib/model';
export * from './lib/html';
export * from './lib/elements';
export * from './lib/apiClient';
