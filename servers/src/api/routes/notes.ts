// Notes, comments and bookmarks, with the rules the real server keeps: everyone writes only their own,
// a note's language is checked, comments can be turned off per book, and a cloud's admins review the
// notes shared with it. Several refusals come with status 200 and an error, as from the real server.
import type { Request, Router } from 'express';
import type { WireRecord } from '../../db/collections';
import { jsonBody } from '../../http/body';
import { addedRecordId, strings, Viewer } from '../access';
import type { ApiContext } from '../context';
import { refuseWith200, sendError, sendResult } from '../envelope';
import { commentAdded, commentDeleted, noteChanged, noteDeleted, noteReviewed } from '../noteNotifications';

/** Words the stand-in's language filter refuses; the real server keeps a longer list. */
const BLOCKED_WORDS = ['darn', 'heck'];
const LANGUAGE_REFUSAL = 'Your note contains language that is not allowed';

function hasBlockedWord(text: unknown): boolean {
  if (typeof text !== 'string') return false;
  const words = text.toLowerCase().split(/[^a-z]+/);
  return BLOCKED_WORDS.some((word) => words.includes(word));
}

function bodyOf(req: Request): Record<string, unknown> {
  const body = jsonBody<unknown>(req);
  if (body === null || typeof body !== 'object' || Array.isArray(body)) {
    throw Object.assign(new Error('The request body must be a JSON object'), { status: 400 });
  }
  return body as Record<string, unknown>;
}

/** A note as it is stored: the wire's `authorID` and `bookID` under the record's names. */
function storedNote(body: Record<string, unknown>, id: string, authorId: string, before?: WireRecord): WireRecord {
  const { authorID: _author, bookID, ...rest } = body;
  const now = new Date().toISOString();
  return {
    ...before,
    ...rest,
    id,
    author: authorId,
    book: String(bookID ?? body.book ?? before?.book ?? ''),
    created: String(before?.created ?? now),
    updated: now,
    deleted: false,
    revision: Number(before?.revision ?? 0) + (before ? 1 : 0),
    // A note shared with a cloud waits for a teacher's review again after every change by its author.
    moderation: strings(rest.visibleInClouds).length ? { status: 'pending' } : null,
  };
}

export function registerNotes(router: Router, context: ApiContext): void {
  router.post('/api/v14/add/annotation', (req, res) => {
    const body = bodyOf(req);
    const userId = req.claims!.userId;
    if (body.authorID !== undefined && body.authorID !== userId) return sendError(res, 403, 'You can only add your own notes');
    if (hasBlockedWord(body.text)) return sendResult(res, { error: LANGUAGE_REFUSAL });
    // The same add sent again (a replay after a lost answer) changes the note it made.
    const id = addedRecordId(body.id);
    const before = context.annotations.get(id);
    if (before && before.author !== userId) return refuseWith200(res, 'A note with this id exists');
    const note = storedNote(body, id, userId, before);
    context.annotations.put(note);
    noteChanged(context, note, before);
    sendResult(res, { id: note.id });
  });

  router.put('/api/v14/update/annotation', (req, res) => {
    const stored = context.annotations.get(String(req.query.id ?? ''));
    if (!stored) return sendError(res, 404, 'Note not found');
    if (stored.author !== req.claims!.userId) return sendError(res, 403, "You cannot edit another user's note");
    const body = bodyOf(req);
    if (hasBlockedWord(body.text)) return sendResult(res, { error: LANGUAGE_REFUSAL });
    const note = context.annotations.put(storedNote(body, stored.id, stored.author as string, stored));
    noteChanged(context, note, stored);
    sendResult(res, { id: stored.id });
  });

  router.delete('/api/v14/delete/annotation', (req, res) => {
    const stored = context.annotations.get(String(req.query.id ?? ''));
    if (!stored) return refuseWith200(res, 'Note not found');
    if (stored.author !== req.claims!.userId) return refuseWith200(res, "You cannot delete another user's note");
    context.annotations.remove(stored.id);
    noteDeleted(context, stored.id);
    sendResult(res, { id: stored.id });
  });

  const review = (viewer: Viewer, note: WireRecord, decision: string, text: unknown): WireRecord => {
    const reviewed = {
      ...note,
      updated: new Date().toISOString(),
      moderation: {
        status: decision === 'approve' ? 'approved' : 'rejected',
        ...(typeof text === 'string' && text !== '' ? { note: text } : {}),
        reviewedBy: viewer.userId,
        reviewedAt: new Date().toISOString(),
      },
    };
    context.annotations.put(reviewed);
    noteReviewed(context, reviewed, viewer.userId);
    return reviewed;
  };

  router.post('/api/v14/annotations/:id/review', (req, res) => {
    const viewer = new Viewer(context, req.claims!);
    const note = context.annotations.get(String(req.params.id));
    if (!note) return sendError(res, 404, 'Note not found');
    if (!viewer.mayReview(note)) return sendError(res, 403, 'Only a teacher of the cloud can review this note');
    const body = bodyOf(req);
    if (body.decision !== 'approve' && body.decision !== 'reject') return sendError(res, 400, 'decision must be "approve" or "reject"');
    if (Number(body.expectedRevision ?? 0) !== Number(note.revision ?? 0)) {
      return sendError(res, 409, 'The student changed this note since you opened it');
    }
    sendResult(res, review(viewer, note, body.decision, body.note));
  });

  router.post('/api/v14/annotations/review-all', (req, res) => {
    const viewer = new Viewer(context, req.claims!);
    const body = bodyOf(req);
    if (body.decision !== 'approve') return sendError(res, 400, 'decision must be "approve"');
    const revisions = (body.expectedRevisions ?? {}) as Record<string, unknown>;
    let approved = 0;
    let skipped = 0;
    for (const id of strings(body.ids)) {
      const note = context.annotations.get(id);
      // A note already decided is skipped like a stale one: approving it would overrule the earlier decision.
      const waiting = String((note?.moderation as { status?: unknown } | null)?.status ?? '').toLowerCase() === 'pending';
      if (!note || !waiting || !viewer.mayReview(note) || Number(revisions[id] ?? 0) !== Number(note.revision ?? 0)) {
        skipped++;
        continue;
      }
      review(viewer, note, 'approve', undefined);
      approved++;
    }
    sendResult(res, { approved, skipped });
  });

  const commentsOff = (subjectId: unknown): boolean => {
    const note = context.annotations.get(String(subjectId));
    const book = context.books.get(String(note?.book ?? subjectId));
    return (book?.options as { disableComments?: boolean } | undefined)?.disableComments === true;
  };

  router.post('/api/v14/add/comment', (req, res) => {
    const body = bodyOf(req);
    const userId = req.claims!.userId;
    if (body.authorId !== undefined && body.authorId !== '' && body.authorId !== userId) return refuseWith200(res, 'You can only add your own comments');
    // A comment on a note its writer may not see would reach the note's author from outside its audience.
    const subject = context.annotations.get(String(body.subjectId ?? ''));
    if (!subject && body.subjectType === 'Annotation') return sendError(res, 404, 'Note not found');
    if (subject && !new Viewer(context, req.claims!).seesAnnotation(subject)) return sendError(res, 403, 'You cannot comment on this note');
    if (commentsOff(body.subjectId)) return refuseWith200(res, 'Comments are turned off for this book');
    if (hasBlockedWord(body.text)) return refuseWith200(res, 'Your comment contains language that is not allowed');
    // An add under an id the app chose must not overwrite someone else's comment.
    const id = addedRecordId(body.id);
    const before = context.comments.get(id);
    if (before && before.authorId !== userId) return refuseWith200(res, 'A comment with this id exists');
    const now = new Date().toISOString();
    const comment: WireRecord = { ...body, id, authorId: userId, created: now, updated: now, deleted: false };
    context.comments.put(comment);
    if (subject && !before) {
      const earlier = context.comments.all('subject = ? AND id <> ?', subject.id, id).sort((a, b) => String(a.created).localeCompare(String(b.created)));
      commentAdded(context, comment, subject, earlier.map((other) => String(other.authorId)));
    }
    sendResult(res, { id: comment.id });
  });

  router.put('/api/v14/update/comment', (req, res) => {
    const stored = context.comments.get(String(req.query.id ?? ''));
    if (!stored) return sendError(res, 404, 'Comment not found');
    if (stored.authorId !== req.claims!.userId) return sendError(res, 403, "You cannot edit another user's comment");
    const body = bodyOf(req);
    if (hasBlockedWord(body.text)) return refuseWith200(res, 'Your comment contains language that is not allowed');
    context.comments.put({ ...stored, ...body, id: stored.id, authorId: stored.authorId, updated: new Date().toISOString() });
    sendResult(res, { id: stored.id });
  });

  router.delete('/api/v14/delete/comment', (req, res) => {
    const stored = context.comments.get(String(req.query.id ?? ''));
    if (!stored) return refuseWith200(res, 'Comment not found');
    if (stored.authorId !== req.claims!.userId) return refuseWith200(res, "You cannot delete another user's comment");
    context.comments.remove(stored.id);
    commentDeleted(context, stored.id);
    sendResult(res, { id: stored.id });
  });

  router.post('/api/v14/add/bookmark', (req, res) => {
    const body = bodyOf(req);
    const userId = req.claims!.userId;
    if (typeof body.bookId !== 'string' || !new Viewer(context, req.claims!).bookIds().has(body.bookId)) {
      return sendError(res, 403, 'You cannot bookmark this book');
    }
    // An add under an id the app chose must not overwrite someone else's bookmark.
    const id = addedRecordId(body.id);
    const before = context.bookmarks.get(id);
    if (before && before.authorId !== userId) return sendError(res, 403, 'A bookmark with this id exists');
    const now = new Date().toISOString();
    const bookmark: WireRecord = { ...body, id, authorId: userId, created: now, updated: now, deleted: false };
    context.bookmarks.put(bookmark);
    sendResult(res, { id: bookmark.id });
  });

  router.delete('/api/v14/delete/bookmark', (req, res) => {
    const stored = context.bookmarks.get(String(req.query.id ?? ''));
    if (!stored) return sendError(res, 404, 'Bookmark not found');
    if (stored.authorId !== req.claims!.userId) return sendError(res, 403, "You cannot delete another user's bookmark");
    context.bookmarks.remove(stored.id);
    sendResult(res, { id: stored.id });
  });
}
