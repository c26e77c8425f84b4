// Synced app states (PUT /api/v14/update/app_state) and a book's EPUB page map. One app state per user
// and tag set; the newest write by its `date` wins. A malformed write is refused with status 200.
import { createHash } from 'node:crypto';
import type { Router } from 'express';
import type { WireRecord } from '../../db/collections';
import { jsonBody } from '../../http/body';
import { Viewer } from '../access';
import type { ApiContext } from '../context';
import { refuseWith200, sendError, sendResult } from '../envelope';

function canonicalTags(tags: Record<string, unknown>): string {
  return JSON.stringify(Object.keys(tags).sort().map((key) => [key, tags[key]]));
}

function appStateId(owner: string, tags: Record<string, unknown>): string {
  return createHash('sha256').update(`${owner}\n${canonicalTags(tags)}`).digest('hex').slice(0, 24);
}

function dateMs(value: unknown): number {
  const ms = typeof value === 'number' ? value : Date.parse(String(value));
  return Number.isFinite(ms) ? ms : 0;
}

interface Write {
  tags?: unknown;
  state?: unknown;
  date?: unknown;
  version?: unknown;
}

function validWrite(write: Write): write is { tags: Record<string, string>; state: Record<string, unknown>; date?: unknown; version?: unknown } {
  const tags = write?.tags as Record<string, unknown> | undefined;
  return (
    !!tags &&
    typeof tags === 'object' &&
    typeof tags.realm === 'string' &&
    Object.values(tags).every((value) => typeof value === 'string') &&
    !!write.state &&
    typeof write.state === 'object' &&
    !Array.isArray(write.state)
  );
}

export function registerAppStates(router: Router, context: ApiContext): void {
  router.put('/api/v14/update/app_state', (req, res) => {
    const writes = jsonBody<Write[]>(req);
    if (!Array.isArray(writes) || !writes.length) return refuseWith200(res, 'The body must be a list of app states');
    if (!writes.every(validWrite)) return refuseWith200(res, 'Each app state needs tags with a realm and a state object');
    const owner = req.claims!.userId;
    const fallbackMs = Number(req.query.currentDateMs) || Date.now();
    const ids: string[] = [];
    context.db.transaction(() => {
      for (const write of writes as { tags: Record<string, string>; state: Record<string, unknown>; date?: unknown; version?: unknown }[]) {
        const id = appStateId(owner, write.tags);
        const stored = context.appStates.get(id);
        const writtenMs = write.date === undefined ? fallbackMs : dateMs(write.date);
        ids.push(id);
        if (stored && dateMs(stored.date) > writtenMs) continue;
        const now = new Date().toISOString();
        const record: WireRecord = {
          id,
          owner,
          tags: write.tags,
          state: write.state,
          version: typeof write.version === 'string' ? write.version : ((stored?.version as string | undefined) ?? '2'),
          date: new Date(writtenMs).toISOString(),
          created: (stored?.created as string | undefined) ?? now,
          updated: now,
        };
        context.appStates.put(record);
      }
    })();
    sendResult(res, { ids });
  });

  router.put('/api/v14/update/book_epub_pages/wc', (req, res) => {
    const body = jsonBody<{ bookId?: unknown; epubPages?: unknown }>(req) ?? {};
    if (typeof body.bookId !== 'string' || typeof body.epubPages !== 'string') return sendError(res, 400, 'bookId and epubPages are needed');
    const book = context.books.get(body.bookId);
    if (!book || !new Viewer(context, req.claims!).bookIds().has(book.id)) return sendError(res, 404, 'Book not found');
    context.books.put({ ...book, options: { ...(book.options as object), epubPages: body.epubPages } });
    sendResult(res, { id: book.id });
  });
}
