// Notes, comments and bookmarks, with the rules the real server keeps: everyone writes only their own
// (a user of role "Admin" edits any note, a cloud's admins remove the notes shared with it), a note's
// language is checked, comments can be turned off per book, and the admins of every cloud a student's
// note is shared with review it. Several refusals come with status 200 and an error, as from the real server.
import type { Request, Router } from 'express';
import type { WireRecord } from '../../db/collections';
import { jsonBody } from '../../http/body';
import { addedRecordId, moderationAfterWrite, strings, Viewer } from '../access';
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

/** Members a client sends that are the server's to set. */
const SERVER_MEMBERS = new Set(['authorID', 'bookID', 'id', 'author', 'created', 'updated', 'deleted', 'revision', 'moderation']);

/** The members of a note's body that say what the note is, without those the server sets. */
function contentOf(body: Record<string, unknown>): Record<string, unknown> {
  return Object.fromEntries(Object.entries(body).filter(([key]) => !SERVER_MEMBERS.has(key)));
}

/** JSON with members in a fixed order, so two records compare by what they hold. */
function canonical(value: unknown): string {
  if (Array.isArray(value)) return `[${value.map(canonical).join(',')}]`;
  if (value !== null && typeof value === 'object') {
    const entries = Object.entries(value as Record<string, unknown>).filter(([, member]) => member !== undefined);
    entries.sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
    return `{${entries.map(([key, member]) => `${JSON.stringify(key)}:${canonical(member)}`).join(',')}}`;
  }
  return JSON.stringify(value ?? null);
}

/** Whether a body asks for nothing the stored note does not already hold. */
function sameContent(body: Record<string, unknown>, stored: WireRecord): boolean {
  const wanted = contentOf(body);
  const bookId = body.bookID ?? body.book;
  if (bookId !== undefined && String(bookId) !== String(stored.book)) return false;
  return Object.entries(wanted).every(([key, value]) => canonical(value) === canonical(stored[key]));
}

export function registerNotes(router: Router, context: ApiContext): void {
  const isStudent = (userId: unknown) => context.users.get(String(userId))?.role === 'Student';

  /**
   * A note as it is stored: the wire's `authorID` and `bookID` under the record's names, the server's own
   * members (revision, review state) worked out here whatever the body says.
   */
  const storedNote = (body: Record<string, unknown>, id: string, authorId: string, writerId: string, before?: WireRecord): WireRecord => {
    const content = contentOf(body);
    const now = new Date().toISOString();
    return {
      ...before,
      ...content,
      id,
      author: authorId,
      book: String(body.bookID ?? body.book ?? before?.book ?? ''),
      created: String(before?.created ?? now),
      updated: now,
      deleted: false,
      revision: Number(before?.revision ?? 0) + (before ? 1 : 0),
      moderation: moderationAfterWrite(before, content, isStudent(authorId), writerId === authorId),
    };
  };

  router.post('/api/v14/add/annotation', (req, res) => {
    const body = bodyOf(req);
    const userId = req.claims!.userId;
    if (body.authorID !== undefined && body.authorID !== userId) return sendError(res, 403, 'You can only add your own notes');
    if (hasBlockedWord(body.text)) return sendResult(res, { error: LANGUAGE_REFUSAL });
    const id = addedRecordId(body.id);
    const before = context.annotations.get(id);
    if (before && before.author !== userId) return refuseWith200(res, 'A note with this id exists');
    // The same add sent again (a replay after a lost answer) leaves the note it made as it is; one with other
    // content is the author's later change folded into the retried add, and counts as an update.
    if (before && sameContent(body, before)) return sendResult(res, { id });
    const note = storedNote(body, id, userId, userId, before);
    context.annotations.put(note);
    noteChanged(context, note, before);
    sendResult(res, { id: note.id });
  });

  router.put('/api/v14/update/annotation', (req, res) => {
    const stored = context.annotations.get(String(req.query.id ?? ''));
    if (!stored) return sendError(res, 404, 'Note not found');
    const viewer = new Viewer(context, req.claims!);
    if (!viewer.mayEditAnnotation(stored)) return sendError(res, 403, "You cannot edit another user's note");
    const body = bodyOf(req);
    if (hasBlockedWord(body.text)) return sendResult(res, { error: LANGUAGE_REFUSAL });
    const note = context.annotations.put(storedNote(body, stored.id, stored.author as string, viewer.userId, stored));
    noteChanged(context, note, stored);
    sendResult(res, { id: stored.id });
  });

  router.delete('/api/v14/delete/annotation', (req, res) => {
    const stored = context.annotations.get(String(req.query.id ?? ''));
    if (!stored) return refuseWith200(res, 'Note not found');
    if (!new Viewer(context, req.claims!).mayDeleteAnnotation(stored)) return refuseWith200(res, "You cannot delete another user's note");
    context.annotations.remove(stored.id);
    noteDeleted(context, stored.id);
    sendResult(res, { id: stored.id });
  });

  const review = (viewer: Viewer, note: WireRecord, decision: string, text: unknown): WireRecord => {
    const reviewed = {
      ...note,
      updated: new Date().toISOString(),
      moderation: {
        status: decision === 'approve' ? 'Approved' : 'Rejected',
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
