// From the store's records to the records the API takes. The store's record types live with the store;
// these functions only rely on the members they touch and copy every other member unchanged.
import type { CommentSubjectType } from './requests';

type Stamp = string | number | null | undefined;

function stampText(stamp: Stamp): string | undefined {
  return stamp == null ? undefined : String(stamp);
}

export interface StoreBookmarkLike {
  version?: string;
  clientCreated?: Stamp;
  clientUpdated?: Stamp;
  [member: string]: unknown;
}

export function storeBookmarkToReaderBookmark<T extends StoreBookmarkLike>(bookmark: T) {
  return {
    ...bookmark,
    version: bookmark.version ?? '2',
    clientCreated: stampText(bookmark.clientCreated),
    clientUpdated: stampText(bookmark.clientUpdated),
  };
}

export interface StoreCommentLike {
  authorId?: string;
  subjectId?: string;
  subjectType?: CommentSubjectType;
  text?: string;
  visibleInClouds?: string[];
  version?: string;
  [member: string]: unknown;
}

export function storeCommentToReaderComment<T extends StoreCommentLike>(comment: T) {
  return {
    ...comment,
    authorId: comment.authorId ?? '',
    subjectId: comment.subjectId ?? '',
    subjectType: comment.subjectType ?? 'Unknown',
    text: comment.text ?? '',
    visibleInClouds: comment.visibleInClouds ?? [],
    version: '2',
  };
}

export function storeCloudToReaderCloud<T extends { addBookAdminOnly?: boolean }>(cloud: T): T {
  return { ...cloud };
}

export interface StoreTagLike {
  created?: Stamp;
  updated?: Stamp;
  [member: string]: unknown;
}

export function storeTagToReaderTag<T extends StoreTagLike>(tag: T) {
  return { ...tag, created: stampText(tag.created), updated: stampText(tag.updated) };
}
