// The user's own content: upload the bytes (POST /api/lmf/v14/upload/book, multipart with `file`; only
// bytes of the claimed type are kept), make an item from uploads (POST /api/lmf/v14/update/book/wc),
// change it (PUT of the same path: `cloudAction` "replace" rewrites the owner's item and the clouds it is
// in, "delete" takes it out of clouds for those who may remove a cloud's content), delete it (PUT
// /api/lmf/v14/update/book/deleted, the owner only), and the uploaded files themselves under
// /uploads/{id}, which the reader opens like any book file and a placed clip seeks in by byte range.
import type { Response, Router } from 'express';
import type { WireRecord } from '../../db/collections';
import { formBody, jsonBody } from '../../http/body';
import { cloudBookIds, cloudPermissions, newId, strings, Viewer } from '../access';
import type { ApiContext } from '../context';
import { refuseWith200, sendError, sendResult } from '../envelope';
import { servedTypeOf, uploadRefusal, type ResourceType } from '../uploadTypes';

const RESOURCE_TYPES = new Set(['Bookbytes', 'Thumbnail']);

/** An address a link item may carry: only web addresses reach the other users' openers. */
const isWebAddress = (value: string) => {
  try {
    return ['http:', 'https:'].includes(new URL(value).protocol);
  } catch {
    return false;
  }
};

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
  const uploadOf = (id: unknown, owner: string, resourceType: ResourceType): UploadRow | undefined =>
    typeof id === 'string'
      ? (context.db.prepare('SELECT * FROM uploads WHERE id = ? AND owner = ? AND resource_type = ?').get(id, owner, resourceType) as UploadRow | undefined)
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
      const refusal = uploadRefusal(lqsResourceType as ResourceType, mimeType, fileExtension, bytes);
      if (refusal) return sendError(res, 400, refusal);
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
    const bookbytes = uploadOf(body.bookbytesUploadId, viewer.userId, 'Bookbytes');
    const thumbnail = uploadOf(body.thumbnailUploadId, viewer.userId, 'Thumbnail');
    if (body.bookbytesUploadId !== undefined && !bookbytes) return refuseWith200(res, 'The uploaded file was not found');
    if (body.thumbnailUploadId !== undefined && !thumbnail) return refuseWith200(res, 'The uploaded thumbnail was not found');
    if (!bookbytes && typeof body.downloadURI !== 'string') return refuseWith200(res, 'The item needs a file or an address');
    if (!bookbytes && !isWebAddress(body.downloadURI as string)) return refuseWith200(res, 'Invalid URL format');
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
      description: typeof body.description === 'string' && body.description ? body.description : null,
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
    if (body.cloudAction === 'replace') return replaceItem(book, body, viewer, res);
    if (body.cloudAction !== 'delete') return sendError(res, 400, 'cloudAction must be "delete" or "replace"');
    const clouds = strings(body.cloudIds).map((id) => context.clouds.get(id));
    if (!clouds.length) return sendError(res, 400, 'cloudIds must name at least one cloud');
    if (clouds.some((cloud) => !cloud || !cloudPermissions(cloud, viewer.userId).canRemoveContent)) {
      return sendError(res, 403, 'You cannot remove content from one of these clouds');
    }
    const now = new Date().toISOString();
    context.db.transaction(() => {
      for (const cloud of clouds as WireRecord[]) takeOut(cloud, bookId, now);
    })();
    sendResult(res, { id: bookId });
  });

  const takeOut = (cloud: WireRecord, bookId: string, now: string) => {
    if (!cloudBookIds(cloud).includes(bookId)) return;
    const books = strings(cloud.books).filter((id) => id !== bookId);
    const resources = ((cloud.resources as { type?: string; id?: string }[] | undefined) ?? []).filter(
      (resource) => !(resource.type === 'Book' && resource.id === bookId),
    );
    context.clouds.put({ ...cloud, books, resources, updated: now });
  };
  const putIn = (cloud: WireRecord, bookId: string, now: string) => {
    if (cloudBookIds(cloud).includes(bookId)) return;
    const books = [...strings(cloud.books), bookId];
    const resources = [...((cloud.resources as unknown[] | undefined) ?? []), { type: 'Book', id: bookId }];
    context.clouds.put({ ...cloud, books, resources, updated: now });
  };

  // The owner's settings of an item: its title, description, options and exactly the clouds it is in.
  // Whatever else the body carries (addresses, author, dates) stays as the server has it.
  const replaceItem = (book: WireRecord, body: Record<string, unknown>, viewer: Viewer, res: Response) => {
    if (book.owner !== viewer.userId) return sendError(res, 403, 'Only its owner can change this item');
    if (typeof body.title !== 'string' || body.title.trim() === '') return sendError(res, 400, 'The item needs a title');
    const cloudIds = new Set(strings(body.cloudIds));
    const wanted = [...cloudIds].map((id) => context.clouds.get(id));
    if (wanted.some((cloud) => !cloud || !cloudPermissions(cloud, viewer.userId).canAddContent)) {
      return sendError(res, 403, 'You cannot add content to one of these clouds');
    }
    const options = (body.options ?? {}) as { printable?: unknown; disableComments?: unknown };
    const kept = (book.options ?? {}) as { printable?: boolean; disableComments?: boolean };
    const now = new Date().toISOString();
    context.db.transaction(() => {
      context.books.put({
        ...book,
        title: body.title,
        description: typeof body.description === 'string' ? body.description : book.description,
        options: {
          ...kept,
          printable: typeof options.printable === 'boolean' ? options.printable : kept.printable === true,
          disableComments: typeof options.disableComments === 'boolean' ? options.disableComments : kept.disableComments !== false,
        },
        updated: now,
      });
      for (const cloud of context.clouds.all()) if (!cloudIds.has(cloud.id)) takeOut(cloud, book.id, now);
      for (const cloud of wanted as WireRecord[]) putIn(cloud, book.id, now);
    })();
    sendResult(res, { id: book.id });
  };

  // Deleting an item takes it out of every cloud; its uploaded files stay, as another item may use them.
  router.put('/api/lmf/v14/update/book/deleted', (req, res) => {
    const viewer = new Viewer(context, req.claims!);
    const bookId = String(req.query.bookId ?? '');
    const book = context.books.get(bookId);
    if (!book || !viewer.bookIds().has(bookId)) return sendError(res, 404, 'Book not found');
    if (book.owner !== viewer.userId) return sendError(res, 403, 'Only its owner can delete this item');
    if (req.query.deleted !== 'true') return sendError(res, 400, 'deleted must be true');
    const now = new Date().toISOString();
    context.db.transaction(() => {
      for (const cloud of context.clouds.all()) takeOut(cloud, bookId, now);
      context.books.remove(bookId);
    })();
    sendResult(res, { id: bookId });
  });
}

/**
 * The uploaded files, without a token: their ids are unguessable and only their owner learns them. They
 * answer byte ranges as the content service does, so a clip placed from them can seek.
 */
export function registerUploadedFiles(router: Router, context: ApiContext): void {
  router.get('/uploads/:id/:name', (req, res) => {
    const row = context.db.prepare('SELECT mime_type, bytes FROM uploads WHERE id = ?').get(req.params.id) as
      | { mime_type: string; bytes: Buffer }
      | undefined;
    if (!row) return sendError(res, 404, 'Not found');
    const size = row.bytes.length;
    res.setHeader('Content-Type', servedTypeOf(row.bytes, row.mime_type));
    res.setHeader('X-Content-Type-Options', 'nosniff');
    res.setHeader('Accept-Ranges', 'bytes');
    const ranges = req.headers.range ? req.range(size, { combine: true }) : undefined;
    // A malformed header is ignored, as the content service does: the whole file follows.
    if (ranges === -1) {
      res.setHeader('Content-Range', `bytes */${size}`);
      return res.status(416).end();
    }
    if (ranges && ranges !== -2 && ranges.type === 'bytes' && ranges.length === 1) {
      const { start, end } = ranges[0]!;
      res.status(206).setHeader('Content-Range', `bytes ${start}-${end}/${size}`);
      return res.send(row.bytes.subarray(start, end + 1));
    }
    res.send(row.bytes);
  });
}
