// A comment on a note (or another subject), as the API sends and receives it, and how a new one on a note
// is made: nothing is made for an empty text or without a signed-in user.
import { newObjectId } from '../objectId';
import type { CommentSubjectType } from '../requests';

export interface Comment {
  id: string;
  created?: string;
  updated?: string;
  /** True once deleted; the record remains. */
  deleted?: boolean;
  subjectId?: string;
  subjectType?: CommentSubjectType;
  text?: string;
  /** Always "2". */
  version?: string;
  visibleInClouds?: string[];
  authorId?: string;
  clientCreated?: string;
  clientUpdated?: string;
  [member: string]: unknown;
}

/** A new comment by `authorId` on the note `annotationId`, or none for an empty text or no user. */
export function newNoteComment(authorId: string | undefined, annotationId: string, text: string, now = new Date()): Comment | undefined {
  const trimmed = text.trim();
  if (trimmed === '') return undefined;
  return noteCommentAsTyped(authorId, annotationId, trimmed, now);
}

/** The older Annotations sheet posts a comment exactly as typed, an empty one too; nothing without a user. */
export function noteCommentAsTyped(authorId: string | undefined, annotationId: string, text: string, now = new Date()): Comment | undefined {
  if (!authorId) return undefined;
  const at = now.toISOString();
  return {
    id: newObjectId(),
    authorId,
    created: at,
    updated: at,
    clientCreated: at,
    clientUpdated: at,
    deleted: false,
    subjectId: annotationId,
    subjectType: 'Annotation',
    version: '2',
    visibleInClouds: [],
    text,
  };
}
