// The members of notes, comments and bookmarks that the store reads and adds. The records themselves
// belong to the annotation layer, the notes screens and the reader; other members pass through unchanged.
import type { CommentSubjectType } from '@lumenleaf/data';

export type { Bookmark } from '@lumenleaf/data';

/** A teacher's review of a note shared with a cloud. */
export interface Moderation {
  status?: string;
  [member: string]: unknown;
}

export interface Annotation {
  id: string;
  /** The book's id. */
  book: string;
  /** The author's user id. */
  author: string;
  location?: { pageNumber?: number; [member: string]: unknown } | string | null;
  deleted?: boolean;
  moderation?: Moderation | null;
  color?: string;
  type?: string;
  selectedText?: string;
  text?: string;
  version?: string;
  options?: Record<string, unknown> | null;
  visibleInClouds?: string[];
  visibleToUsers?: string[];
  data?: unknown;
  revision?: number;
  [member: string]: unknown;
}

export interface Comment {
  id: string;
  deleted?: boolean;
  authorId?: string;
  subjectType?: CommentSubjectType;
  subjectId?: string;
  text?: string;
  visibleInClouds?: string[];
  version?: string;
  [member: string]: unknown;
}

/** "Select", or the type of the annotation the reader's tool makes. */
export type ToolType = 'Select' | 'Circle' | 'Rectangle' | 'HTML' | 'OverlayText' | 'Image' | 'Media' | 'Path' | 'Text';
