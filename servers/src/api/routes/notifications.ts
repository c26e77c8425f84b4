// The bell's endpoints: each user reads and marks only their own notifications, and a teacher lists the
// shared notes waiting for their review. The notifications themselves are made by the note routes.
import type { Router } from 'express';
import type { WireRecord } from '../../db/collections';
import { jsonBody } from '../../http/body';
import { strings, Viewer } from '../access';
import type { ApiContext } from '../context';
import { sendError, sendResult } from '../envelope';

const capitalised = (status: string) => status.charAt(0).toUpperCase() + status.slice(1).toLowerCase();

/** A shared note as the review dialog reads it. */
function classNote(note: WireRecord) {
  const moderation = (note.moderation ?? {}) as { status?: unknown; note?: unknown };
  const location = (note.location ?? {}) as { pageNumber?: unknown };
  return {
    id: note.id,
    author: note.author,
    book: note.book,
    color: note.color,
    text: note.text ?? '',
    selectedText: note.selectedText ?? '',
    location: typeof location.pageNumber === 'number' ? { pageNumber: location.pageNumber } : {},
    pageID_num: typeof note.pageID_num === 'number' ? note.pageID_num : 0,
    visibleInClouds: strings(note.visibleInClouds),
    moderation: { status: capitalised(String(moderation.status ?? 'pending')), ...(typeof moderation.note === 'string' ? { note: moderation.note } : {}) },
    revision: Number(note.revision ?? 0),
  };
}

export function registerNotifications(router: Router, context: ApiContext): void {
  router.get('/api/v14/notifications', (req, res) => {
    const viewer = new Viewer(context, req.claims!);
    // Access can end without a note changing (someone leaves a cloud): such items end here, emptied.
    let items = context.notifications.feedOf(viewer.userId);
    const gone = items.filter((item) => {
      if (item.resolvedAt || !item.target.annotationId) return false;
      const note = context.annotations.get(item.target.annotationId);
      return !note || !viewer.seesAnnotation(note);
    });
    if (gone.length) {
      context.notifications.resolve(
        gone.map((item) => item.id),
        true,
      );
      items = context.notifications.feedOf(viewer.userId);
    }
    const activeCount = items.filter((item) => !item.readAt && !item.resolvedAt).length;
    sendResult(res, { items, activeCount });
  });

  router.post('/api/v14/notifications/seen', (req, res) => {
    const body = jsonBody<{ bookId?: unknown }>(req) ?? {};
    if (body.bookId !== undefined && typeof body.bookId !== 'string') return sendError(res, 400, 'bookId must be a text');
    sendResult(res, { updated: context.notifications.markSeen(req.claims!.userId, body.bookId) });
  });

  router.post('/api/v14/notifications/read', (req, res) => {
    const body = jsonBody<{ target?: { annotationId?: unknown } }>(req) ?? {};
    const annotationId = body.target?.annotationId;
    if (typeof annotationId !== 'string' || annotationId === '') return sendError(res, 400, 'target.annotationId is needed');
    sendResult(res, { updated: context.notifications.markRead(req.claims!.userId, annotationId) });
  });

  router.get('/api/v14/annotations/review', (req, res) => {
    const viewer = new Viewer(context, req.claims!);
    if (viewer.role === 'Student') return sendError(res, 403, 'Only teachers review notes');
    const waiting = context.annotations
      .all()
      .filter((note) => String((note.moderation as { status?: unknown } | null)?.status ?? '').toLowerCase() === 'pending')
      .filter((note) => note.author !== viewer.userId && viewer.mayReview(note))
      .sort((a, b) => String(a.updated).localeCompare(String(b.updated)));
    sendResult(res, waiting.map(classNote));
  });
}
