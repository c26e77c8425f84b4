// The user's own content: upload the bytes (POST /api/lmf/v14/upload/book, multipart with `file`), make
// an item from uploads (POST /api/lmf/v14/update/book/wc), take an item out of clouds (PUT of the same
// path with `cloudAction` "delete"; only those who may remove a cloud's content, its admins), and the
// uploaded files themselves under /uploads/{id}, which the reader opens like any book file.
import type { Router } from 'express';
import type { WireRecord } from '../../db/collections';
import { formBody, jsonBody } from '../../http/body';
import { cloudBookIds, cloudPermissions, newId, strings, Viewer } from '../access';
import type { ApiContext } from '../context';
import { refuseWith200, sendError, sendResult } from '../envelope';

const RESOURCE_TYPES = new Set(['Bookbytes', 'Thumbnail']);

interface UploadRow {
  id: string;
  owner: string;
  file_name: string;
  mime_type: string;
  file_extension: string;
  resource_type: string;
  bytes: Buffer;
}

export function registerOwnContent(router: Router, context: ApiContext): void {
  const uploadOf = (id: unknown, owner: string): UploadRow | undefined =>
    typeof id === 'string'
      ? (context.db.prepare('SELECT * FROM uploads WHERE id = ? AND owner = ?').get(id, owner) as UploadRow | undefined)
      : undefined;

  router.post('/api/lmf/v14/upload/book', async (req, res, next) => {
    try {
      const { mimeType, fileExtension, lqsResourceType } = req.query;
      if (typeof mimeType !== 'string' || typeof fileExtension !== 'string' || !RESOURCE_TYPES.has(String(lqsResourceType))) {
        return sendError(res, 400, 'mimeType, fileExtension and lqsResourceType (Bookbytes or Thumbnail) are needed');
      }
      const file = (await formBody(req)).get('file');
      if (!(file instanceof Blob)) return refuseWith200(res, 'No file was sent');
      const bytes = Buffer.from(await file.arrayBuffer());
      if (!bytes.length) return refuseWith200(res, 'The file is empty');
      const id = newId();
      const name = file instanceof File && file.name ? file.name : `upload.${fileExtension}`;
      context.db
        .prepare('INSERT INTO uploads (id, owner, file_name, mime_type, file_extension, resource_type, bytes, created_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?)')
        .run(id, req.claims!.userId, name, mimeType, fileExtension.replace(/^\./, ''), String(lqsResourceType), bytes, Date.now());
      sendResult(res, { userUploadId: id });
    } catch (error) {
      next(error);
    }
  });

  router.post('/api/lmf/v14/update/book/wc', (req, res) => {
    const body = jsonBody<Record<string, unknown>>(req) ?? {};
    const viewer = new Viewer(context, req.claims!);
    if (typeof body.title !== 'string' || body.title.trim() === '') return refuseWith200(res, 'The item needs a title');
    if (body.type !== 'EBook' && body.type !== 'Media') return refuseWith200(res, 'type must be "EBook" or "Media"');
    const bookbytes = uploadOf(body.bookbytesUploadId, viewer.userId);
    const thumbnail = uploadOf(body.thumbnailUploadId, viewer.userId);
    if (body.bookbytesUploadId !== undefined && !bookbytes) return refuseWith200(res, 'The uploaded file was not found');
    if (!bookbytes && typeof body.downloadURI !== 'string') return refuseWith200(res, 'The item needs a file or an address');
    const clouds = strings(body.cloudIds).map((id) => context.clouds.get(id));
    if (clouds.some((cloud) => !cloud || !cloudPermissions(cloud, viewer.userId).canAddContent)) {
      return refuseWith200(res, 'You cannot add content to one of these clouds');
    }
    const fileAddress = (upload: UploadRow) => `${context.origin}/uploads/${upload.id}/${encodeURIComponent(upload.file_name)}`;
    const options = (body.options ?? {}) as { printable?: boolean; comments?: boolean };
    const now = new Date().toISOString();
    const book: WireRecord = {
      id: newId(),
      created: now,
      updated: now,
      deleted: false,
      title: body.title,
      owner: viewer.userId,
      intLoginData: null,
      isbn: null,
      description: null,
      authorName: `${viewer.claims.firstName} ${viewer.claims.lastName}`,
      authorURI: null,
      imageThumbnailURI: thumbnail ? fileAddress(thumbnail) : null,
      publisher: null,
      downloadURI: bookbytes ? fileAddress(bookbytes) : (body.downloadURI as string),
      pdfURI: bookbytes?.file_extension === 'pdf' ? fileAddress(bookbytes) : null,
      type: body.type,
      fileSize: bookbytes?.bytes.length ?? null,
      lqsData: null,
      options: { printable: options.printable === true, disableComments: options.comments !== true },
    };
    context.db.transaction(() => {
      context.books.put(book);
      for (const cloud of clouds as WireRecord[]) {
        const books = [...strings(cloud.books), book.id];
        const resources = [...((cloud.resources as unknown[] | undefined) ?? []), { type: 'Book', id: book.id }];
        context.clouds.put({ ...cloud, books, resources, updated: now });
      }
    })();
    sendResult(res, { id: book.id });
  });

  router.put('/api/lmf/v14/update/book/wc', (req, res) => {
    const body = jsonBody<Record<string, unknown>>(req) ?? {};
    const viewer = new Viewer(context, req.claims!);
    const bookId = String(req.query.bookId ?? '');
    const book = context.books.get(bookId);
    if (!book || !viewer.bookIds().has(bookId)) return sendError(res, 404, 'Book not found');
    if (body.cloudAction !== 'delete') return sendError(res, 400, 'cloudAction must be "delete"');
    const clouds = strings(body.cloudIds).map((id) => context.clouds.get(id));
    if (!clouds.length) return sendError(res, 400, 'cloudIds must name at least one cloud');
    if (clouds.some((cloud) => !cloud || !cloudPermissions(cloud, viewer.userId).canRemoveContent)) {
      return sendError(res, 403, 'You cannot remove content from one of these clouds');
    }
    const now = new Date().toISOString();
    context.db.transaction(() => {
      for (const cloud of clouds as WireRecord[]) {
        if (!cloudBookIds(cloud).includes(bookId)) continue;
        const books = strings(cloud.books).filter((id) => id !== bookId);
        const resources = ((cloud.resources as { type?: string; id?: string }[] | undefined) ?? []).filter(
          (resource) => !(resource.type === 'Book' && resource.id === bookId),
        );
        context.clouds.put({ ...cloud, books, resources, updated: now });
      }
    })();
    sendResult(res, { id: bookId });
  });
}

/** The uploaded files, without a token: their ids are unguessable and only their owner learns them. */
export function registerUploadedFiles(router: Router, context: ApiContext): void {
  router.get('/uploads/:id/:name', (req, res) => {
    const row = context.db.prepare('SELECT mime_type, bytes FROM uploads WHERE id = ?').get(req.params.id) as
      | { mime_type: string; bytes: Buffer }
      | undefined;
    if (!row) return sendError(res, 404, 'Not found');
    res.setHeader('Content-Type', row.mime_type);
    res.setHeader('X-Content-Type-Options', 'nosniff');
    res.send(row.bytes);
  });
}
