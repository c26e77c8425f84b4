// The assessment library's shared parts: the records and their rules (also at
// `@lumenleaf/assessment-components/model`, free of any view), the stored-HTML rules with the renderer of
// rich text, and the element registry with the question frame, reviews and answer views.
export * from './lib/model';
export * from './lib/html';
export * from './lib/elements';
