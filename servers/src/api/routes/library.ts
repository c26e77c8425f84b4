// The bulk read (POST /api/lmf/v14/get/all) and the deltas (GET /api/v14/delta/all and
// /api/v14/delta/annotations): what the user may see, each collection on request, and what changed since
// a client's stamp, deleted records included.
import type { Router } from 'express';
import type { WireRecord } from '../../db/collections';
import { jsonBody } from '../../http/body';
import { cloudBookIds, cloudPermissions, serverMillisec, Viewer } from '../access';
import type { ApiContext } from '../context';
import { sendError, sendResult } from '../envelope';

interface CollectionOpts {
  get?: boolean;
  offset?: number;
  limit?: number;
  order?: string;
}

interface GetAllBody {
  userOpts?: CollectionOpts;
  bookOpts?: CollectionOpts;
  annotationOpts?: CollectionOpts;
  bookmarkOpts?: CollectionOpts;
  cloudOpts?: CollectionOpts;
  commentOpts?: CollectionOpts;
  tagOpts?: CollectionOpts;
  appStateOpts?: CollectionOpts;
  schoolCloudOpts?: CollectionOpts;
  filterBookIds?: string[] | null;
}

/** Orders by `updated` ("-updated": latest first) and applies offset and limit. */
function shaped(records: WireRecord[], opts: CollectionOpts): WireRecord[] {
  let list = records;
  if (opts.order === 'updated' || opts.order === '-updated') {
    const sign = opts.order.startsWith('-') ? -1 : 1;
    list = [...list].sort((a, b) => sign * String(a.updated ?? '').localeCompare(String(b.updated ?? '')));
  }
  const offset = Math.max(0, Number(opts.offset) || 0);
  const limit = Number(opts.limit) > 0 ? Number(opts.limit) : undefined;
  return limit === undefined ? list.slice(offset) : list.slice(offset, offset + limit);
}

function withoutOwner({ owner: _owner, ...record }: WireRecord): WireRecord {
  return record as WireRecord;
}

/** What a delta tells of a record that is gone, or that the user may no longer see: its id, nothing of its content. */
function tombstone(record: WireRecord): WireRecord {
  return { id: record.id, deleted: true };
}

export function registerLibrary(router: Router, context: ApiContext): void {
  const visibleNotes = (viewer: Viewer, records: WireRecord[], bookIds?: Set<string>) =>
    records.filter((note) => (!bookIds || bookIds.has(String(note.book))) && viewer.seesAnnotation(note));

  // A note that was deleted, or that the user may no longer see (its author stopped sharing it, or it
  // waits for a teacher's review again), leaves the user's copy without its content going along.
  const changedNotes = (viewer: Viewer, since: number) => {
    const bookIds = viewer.bookIds();
    return context.annotations
      .changedSince(since)
      .filter((note) => note.author === viewer.userId || bookIds.has(String(note.book)))
      .map((note) => (note.deleted !== true && viewer.seesAnnotation(note) ? note : tombstone(note)));
  };

  const visibleComments = (viewer: Viewer, comments: WireRecord[]) => {
    return comments.filter((comment) => {
      if (comment.authorId === viewer.userId) return true;
      const subject = context.annotations.get(String(comment.subjectId));
      return subject ? viewer.seesAnnotation(subject) : comment.subjectType === 'Book' && viewer.bookIds().has(String(comment.subjectId));
    });
  };

  router.post('/api/lmf/v14/get/all', (req, res) => {
    const body = jsonBody<GetAllBody>(req) ?? {};
    const viewer = new Viewer(context, req.claims!);
    const filter = Array.isArray(body.filterBookIds) ? new Set(body.filterBookIds) : undefined;
    const result: Record<string, unknown> = { serverMillisec: serverMillisec() };
    const permissionsOf = (clouds: WireRecord[]) => {
      const map = (result.cloudPermissions ??= {}) as Record<string, unknown>;
      for (const cloud of clouds) map[cloud.id] = cloudPermissions(cloud, viewer.userId);
    };

    if (body.userOpts?.get) {
      const ids = viewer.peopleIds();
      result.users = shaped(context.users.all().filter((user) => ids.has(user.id)), body.userOpts).map(
        ({ permissions: _permissions, userScopeParams: _params, userScope: _scope, ...user }) => user,
      );
    }
    if (body.cloudOpts?.get) {
      const clouds = shaped(viewer.clouds(), body.cloudOpts);
      result.clouds = clouds;
      permissionsOf(clouds);
      result.permissions = { canAddCloud: viewer.canCreateClouds };
    }
    if (body.schoolCloudOpts?.get) {
      const clouds = shaped(viewer.schoolClouds(), body.schoolCloudOpts);
      result.schoolClouds = clouds;
      permissionsOf(clouds);
      result.permissions = { canAddCloud: viewer.canCreateClouds };
    }
    if (body.bookOpts?.get) {
      const ids = viewer.bookIds();
      result.books = shaped(context.books.all().filter((book) => ids.has(book.id) && (!filter || filter.has(book.id))), body.bookOpts);
    }
    if (body.annotationOpts?.get) {
      const notes = filter ? context.annotations.all(`book IN (SELECT value FROM json_each(?))`, JSON.stringify([...filter])) : context.annotations.all();
      result.annotations = shaped(visibleNotes(viewer, notes), body.annotationOpts);
    }
    if (body.commentOpts?.get) {
      let comments = visibleComments(viewer, context.comments.all());
      if (filter) {
        comments = comments.filter((comment) => {
          const subject = context.annotations.get(String(comment.subjectId));
          return filter.has(String(subject?.book ?? comment.subjectId));
        });
      }
      result.comments = shaped(comments, body.commentOpts);
    }
    if (body.bookmarkOpts?.get) {
      const bookmarks = context.bookmarks.all('author = ?', viewer.userId).filter((mark) => !filter || filter.has(String(mark.bookId)));
      // A user without bookmarks gets no member at all, as from the real server.
      if (bookmarks.length) result.bookmarks = shaped(bookmarks, body.bookmarkOpts);
    }
    if (body.tagOpts?.get) result.tags = shaped(context.tags.all('owner = ?', viewer.userId), body.tagOpts);
    if (body.appStateOpts?.get) {
      result.appStates = shaped(context.appStates.all('owner = ?', viewer.userId), body.appStateOpts).map(withoutOwner);
    }
    sendResult(res, result);
  });

  const stampOf = (value: unknown): number | undefined => {
    const stamp = Number(value);
    return Number.isFinite(stamp) && stamp >= 0 ? stamp : undefined;
  };

  router.get('/api/v14/delta/all', (req, res) => {
    const since = stampOf(req.query.millisec);
    if (since === undefined) return sendError(res, 400, 'millisec must be a number of milliseconds');
    const viewer = new Viewer(context, req.claims!);
    const stamp = serverMillisec();
    const cloudIds = viewer.cloudIds();
    const bookIds = viewer.bookIds();
    // A cloud of the school that the user no longer sees (deleted, or the user taken out of it) goes as
    // deleted, so the client drops it.
    const changedClouds = context.clouds
      .changedSince(since)
      .filter((cloud) => cloudIds.has(cloud.id) || cloud.institution === viewer.claims.institution);
    // A book that joined one of the user's clouds is new to the user even when the book itself is unchanged.
    const joined = new Set<string>();
    for (const cloud of changedClouds) if (cloudIds.has(cloud.id)) for (const id of cloudBookIds(cloud)) joined.add(id);
    const books = new Map<string, WireRecord>();
    for (const book of context.books.changedSince(since)) {
      if (book.deleted) books.set(book.id, tombstone(book));
      else if (bookIds.has(book.id)) books.set(book.id, book);
    }
    for (const id of joined) if (!books.has(id)) {
      const book = context.books.get(id);
      if (book) books.set(id, book);
    }
    sendResult(res, {
      serverMillisec: stamp,
      annotation: changedNotes(viewer, since),
      cloud: changedClouds.map((cloud) => (cloudIds.has(cloud.id) ? { ...cloud, permissions: cloudPermissions(cloud, viewer.userId) } : tombstone(cloud))),
      book: [...books.values()],
      comment: visibleComments(viewer, context.comments.changedSince(since)).map((comment) => (comment.deleted === true ? tombstone(comment) : comment)),
      bookmark: context.bookmarks.changedSince(since, 'author = ?', viewer.userId),
      tag: context.tags.changedSince(since, 'owner = ?', viewer.userId),
    });
  });

  router.get('/api/v14/delta/annotations', (req, res) => {
    const since = stampOf(req.query.millisec);
    if (since === undefined) return sendError(res, 400, 'millisec must be a number of milliseconds');
    const viewer = new Viewer(context, req.claims!);
    const stamp = serverMillisec();
    sendResult(res, { serverMillisec: stamp, annotation: changedNotes(viewer, since) });
  });
}
