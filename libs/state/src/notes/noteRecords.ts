// The records of notes, comments and bookmarks the store holds. They belong to `@lumenleaf/data`; members
// this client does not read pass through unchanged.
export type { Annotation, Bookmark, Comment, Moderation } from '@lumenleaf/data';

/** "Select", or the type of the annotation the reader's tool makes. */
export type ToolType = 'Select' | 'Circle' | 'Rectangle' | 'HTML' | 'OverlayText' | 'Image' | 'Media' | 'Path' | 'Text';
