// The REST stand-in as the store meets it: what each user sees, the refusals the real server sends, and
// the deltas that carry changes to the next poll.
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { Collection, type WireRecord } from '../db/collections';
import { demoId } from '../db/seed';
import { startServers, type LocalServers } from '../start';
import { apiAsUsers } from './apiAsUsers';

let servers: LocalServers;

const TEACHER = 'tessa.morgan@riverbend.example';
const STUDENT = 'sam.lee@riverbend.example';
const OTHER_STUDENT = 'ava.patel@riverbend.example';
const ENGLISH = demoId('cloud:Year 9 English');
const VALLEY = demoId('book:valley-stories');
const userId = (email: string) => demoId(`user:${email}`);

const { tokenFor, api } = apiAsUsers(() => servers);

const none = { get: false };
function getAll(wanted: Record<string, unknown>, extra: Record<string, unknown> = {}) {
  const opts = ['userOpts', 'bookOpts', 'annotationOpts', 'bookmarkOpts', 'cloudOpts', 'commentOpts', 'tagOpts', 'appStateOpts'];
  return { upToVersion: '3', ...Object.fromEntries(opts.map((key) => [key, none])), ...wanted, ...extra };
}

const note = (id: string, author: string, text: string) => ({
  id,
  authorID: author,
  bookID: VALLEY,
  text,
  textFormat: 'PLAIN',
  type: 'Text',
  version: '2',
  color: '#FFF100',
  selectedText: 'x',
  visibleInClouds: [ENGLISH],
  visibleToUsers: [],
  options: {},
});

beforeAll(async () => {
  servers = await startServers();
});
afterAll(async () => {
  await servers?.stop();
});
beforeEach(async () => {
  await fetch(`${servers.urls.control}/control/reset`, { method: 'POST' });
});

describe('the bulk read', () => {
  it('answers each user their clouds with permissions, their books, people and stamp', async () => {
    const teacher = await api(TEACHER, 'POST', '/api/lmf/v14/get/all', getAll({ cloudOpts: { get: true, order: '-updated' }, bookOpts: { get: true }, userOpts: { get: true } }));
    expect(teacher.status).toBe(200);
    const result = teacher.body.result!;
    expect((result.clouds as { name: string }[]).map((cloud) => cloud.name).sort()).toEqual(['Year 10 Science', 'Year 9 English']);
    expect((result.cloudPermissions as Record<string, { canEdit: boolean }>)[ENGLISH]!.canEdit).toBe(true);
    expect(result.permissions).toEqual({ canAddCloud: true });
    expect(result.books).toHaveLength(4);
    expect(result.users).toHaveLength(5);
    expect(typeof result.serverMillisec).toBe('number');

    const student = (await api(STUDENT, 'POST', '/api/lmf/v14/get/all', getAll({ cloudOpts: { get: true } }))).body.result!;
    expect(student.permissions).toEqual({ canAddCloud: false });
    expect((student.cloudPermissions as Record<string, { canEdit: boolean; canAddContent: boolean }>)[ENGLISH]).toMatchObject({ canEdit: false, canAddContent: false });
  });

  it('shows a student the approved notes of a cloud and their own, a teacher every note shared with it', async () => {
    const notesOf = async (email: string) =>
      ((await api(email, 'POST', '/api/lmf/v14/get/all', getAll({ annotationOpts: { get: true } }, { filterBookIds: [VALLEY] }))).body.result!.annotations as { text: string }[]).map((n) => n.text).sort();
    expect(await notesOf(TEACHER)).toEqual(['Read this chapter before Friday.', 'Why does the river change course?']);
    expect(await notesOf(STUDENT)).toEqual(['Read this chapter before Friday.', 'Why does the river change course?']);
    expect(await notesOf(OTHER_STUDENT)).toEqual(['Read this chapter before Friday.']);
  });

  it('leaves out the bookmarks member for a user without bookmarks', async () => {
    const body = getAll({ bookmarkOpts: { get: true } });
    expect((await api(STUDENT, 'POST', '/api/lmf/v14/get/all', body)).body.result!.bookmarks).toHaveLength(1);
    expect((await api(OTHER_STUDENT, 'POST', '/api/lmf/v14/get/all', body)).body.result).not.toHaveProperty('bookmarks');
  });

  it('refuses a request without a valid token', async () => {
    const response = await fetch(`${servers.urls.api}/api/lmf/v14/get/all`, { method: 'POST', headers: { Authorization: 'Bearer nope' } });
    expect(response.status).toBe(401);
  });
});

describe('refusals as the real server sends them', () => {
  it.each([
    ['a student creating a cloud', STUDENT, 'POST', '/api/v14/add/cloud', { name: 'Mine', members: [], admins: [], books: [] }, 403, 'You are not allowed to create clouds'],
    ['a student updating a cloud', STUDENT, 'PUT', `/api/v14/update/cloud?cloudId=${ENGLISH}`, { name: 'Taken over' }, 200, 'You are not allowed to edit this cloud'],
    ['a student deleting a cloud', STUDENT, 'DELETE', `/api/v14/delete/cloud?cloudId=${ENGLISH}`, undefined, 403, 'You are not allowed to delete this cloud'],
    [
      'a student editing the teacher\'s note',
      STUDENT,
      'PUT',
      `/api/v14/update/annotation?id=${demoId('annotation:teacher-welcome')}`,
      { text: 'changed' },
      403,
      "You cannot edit another user's note",
    ],
    ['a student deleting the teacher\'s note', STUDENT, 'DELETE', `/api/v14/delete/annotation?id=${demoId('annotation:teacher-welcome')}`, undefined, 200, "You cannot delete another user's note"],
    [
      'a student reviewing a note',
      OTHER_STUDENT,
      'POST',
      `/api/v14/annotations/${demoId('annotation:student-question')}/review`,
      { decision: 'approve', expectedRevision: 0 },
      403,
      'Only a teacher of the cloud can review this note',
    ],
    ['a student adding a note under the id of the teacher\'s', STUDENT, 'POST', '/api/v14/add/annotation', note(demoId('annotation:teacher-welcome'), userId(STUDENT), 'Mine now'), 200, 'A note with this id exists'],
    [
      'a student adding a comment under the id of the teacher\'s',
      STUDENT,
      'POST',
      '/api/v14/add/comment',
      { id: demoId('comment:teacher-reply'), subjectType: 'Annotation', subjectId: demoId('annotation:teacher-welcome'), text: 'Mine now' },
      200,
      'A comment with this id exists',
    ],
    ['the teacher adding a bookmark under the id of a student\'s', TEACHER, 'POST', '/api/v14/add/bookmark', { id: demoId('bookmark:student-start'), bookId: VALLEY, location: '9' }, 403, 'A bookmark with this id exists'],
    ['a write of app states that is not a list', STUDENT, 'PUT', '/api/v14/update/app_state?currentDateMs=1', { tags: {} }, 200, 'The body must be a list of app states'],
  ])('%s', async (_case, email, method, path, body, status, error) => {
    const answer = await api(email, method, path, body);
    expect(answer.status).toBe(status);
    expect(answer.body.error).toBe(error);
  });

  it('refuses a note in words the language filter blocks with status 200 and result.error', async () => {
    const answer = await api(STUDENT, 'POST', '/api/v14/add/annotation', note('n-filtered', userId(STUDENT), 'What the heck'));
    expect(answer).toEqual({ status: 200, body: { result: { error: 'Your note contains language that is not allowed' } } });
  });

  it('answers a review that meets a changed note with 409 and decides nothing', async () => {
    const id = demoId('annotation:student-question');
    expect((await api(STUDENT, 'PUT', `/api/v14/update/annotation?id=${id}`, note(id, userId(STUDENT), 'Changed question'))).status).toBe(200);
    const stale = await api(TEACHER, 'POST', `/api/v14/annotations/${id}/review`, { decision: 'approve', expectedRevision: 0 });
    expect(stale.status).toBe(409);
    const fresh = await api(TEACHER, 'POST', `/api/v14/annotations/${id}/review`, { decision: 'approve', expectedRevision: 1 });
    expect(fresh.body.result).toMatchObject({ id, moderation: { status: 'Approved' } });
  });
});

describe('adds', () => {
  const temporary = 'temp-1767225600000-k2j4h5g6f';
  const adds = [
    ['annotation', 'annotationOpts', 'annotations', (id: string, text: string) => note(id, userId(TEACHER), text)],
    [
      'comment',
      'commentOpts',
      'comments',
      (id: string, text: string) => ({ id, subjectType: 'Annotation', subjectId: demoId('annotation:teacher-welcome'), text, visibleInClouds: [ENGLISH], version: '2' }),
    ],
    ['bookmark', 'bookmarkOpts', 'bookmarks', (id: string, text: string) => ({ id, bookId: VALLEY, location: '3', text, version: '2' })],
    ['cloud', 'cloudOpts', 'clouds', (id: string, text: string) => ({ id, name: text, members: [], admins: [], books: [] })],
  ] as const;
  const storedUnder = async (opts: string, member: string, id: string) => {
    const read = await api(TEACHER, 'POST', '/api/lmf/v14/get/all', getAll({ [opts]: { get: true } }));
    return ((read.body.result![member] ?? []) as WireRecord[]).filter((record) => record.id === id);
  };

  it.each(adds)('gives an added %s whose id is a page\'s temporary one an id of the server\'s, answered in result.id', async (kind, opts, member, record) => {
    const answer = await api(TEACHER, 'POST', `/api/v14/add/${kind}`, record(temporary, 'Written offline'));
    const id = answer.body.result?.id as string;
    expect(id).toMatch(/^[0-9a-f]{24}$/);
    expect(await storedUnder(opts, member, id)).toHaveLength(1);
    expect(await storedUnder(opts, member, temporary)).toEqual([]);
  });

  it.each(adds.filter(([kind]) => kind !== 'cloud'))('keeps the id the app chose for an added %s; the same add sent again changes that record', async (kind, opts, member, record) => {
    const chosen = `${kind}-chosen-by-the-app`;
    expect((await api(TEACHER, 'POST', `/api/v14/add/${kind}`, record(chosen, 'First'))).body.result).toEqual({ id: chosen });
    expect((await api(TEACHER, 'POST', `/api/v14/add/${kind}`, record(chosen, 'Sent again'))).body.result).toEqual({ id: chosen });
    expect((await storedUnder(opts, member, chosen)).map((stored) => stored.text)).toEqual(['Sent again']);
  });
});

describe('deltas', () => {
  it('carries a change made after a stamp, and a deletion as deleted', async () => {
    const first = await api(STUDENT, 'POST', '/api/lmf/v14/get/all', getAll({ cloudOpts: { get: true } }));
    const stamp = first.body.result!.serverMillisec as number;
    expect((await api(TEACHER, 'PUT', `/api/v14/update/cloud?cloudId=${ENGLISH}`, { name: 'Year 9 English (B)' })).body.error).toBeUndefined();
    await api(OTHER_STUDENT, 'POST', '/api/v14/add/annotation', note('n-new', userId(OTHER_STUDENT), 'A new note'));
    await api(TEACHER, 'DELETE', `/api/v14/delete/annotation?id=${demoId('annotation:teacher-welcome')}`);

    const delta = (await api(STUDENT, 'GET', `/api/v14/delta/all?millisec=${stamp}&upToVersion=3&userEmail=`)).body.result!;
    expect((delta.cloud as { id: string; name: string }[]).map((cloud) => cloud.name)).toEqual(['Year 9 English (B)']);
    // The deleted note, and a classmate's new one that waits for the teacher's review, go as ids alone: nothing of
    // their text reaches the student.
    const byId = (a: { id: string }, b: { id: string }) => a.id.localeCompare(b.id);
    expect((delta.annotation as { id: string }[]).sort(byId)).toEqual(
      [
        { id: demoId('annotation:teacher-welcome'), deleted: true },
        { id: 'n-new', deleted: true },
      ].sort(byId),
    );
    expect(delta.serverMillisec as number).toBeGreaterThanOrEqual(stamp);

    const teacherDelta = (await api(TEACHER, 'GET', `/api/v14/delta/annotations?millisec=${stamp}&upToVersion=3&userEmail=`)).body.result!;
    expect((teacherDelta.annotation as { id: string }[]).map((n) => n.id).sort()).toEqual([demoId('annotation:teacher-welcome'), 'n-new'].sort());
  });

  it('brings the books of a cloud the user newly joined', async () => {
    const stamp = (await api(TEACHER, 'POST', '/api/lmf/v14/get/all', getAll({ bookOpts: { get: true } }))).body.result!.serverMillisec as number;
    const created = await api(TEACHER, 'POST', '/api/v14/add/cloud', { name: 'Reading club', members: [], admins: [], books: [VALLEY] });
    const delta = (await api(TEACHER, 'GET', `/api/v14/delta/all?millisec=${stamp}&upToVersion=3&userEmail=`)).body.result!;
    expect((delta.cloud as { id: string }[]).map((cloud) => cloud.id)).toEqual([created.body.result!.id]);
    expect((delta.book as { id: string }[]).map((book) => book.id)).toContain(VALLEY);
  });
});

describe('reports', () => {
  it('keeps page reads and activities under the user of the token, whatever the body names', async () => {
    const read = { bookID: VALLEY, userID: userId(TEACHER), page: 3, timeOpened: '2026-01-01T00:00:00.000Z', timeClosed: '2026-01-01T00:00:09.000Z' };
    expect(await api(STUDENT, 'POST', '/api/v14/add/statistics', [read, { ...read, page: 4 }])).toEqual({ status: 200, body: { result: { count: 2 } } });
    const login = { deviceId: 'a'.repeat(32), deviceIdSource: 'x', osName: 'Chrome', osVersion: '1', result: 'Success', type: 'Login', date: '2026-01-01T00:00:00.000Z', data: { 'App Name': 'Webapp' } };
    expect((await api(STUDENT, 'POST', '/api/v14/user_activity', [login])).status).toBe(200);
    expect((await api(STUDENT, 'POST', '/api/v14/user_activity', { type: 'Login' })).status).toBe(400);

    expect(servers.db.prepare('SELECT user_id, book_id, page FROM read_statistics ORDER BY page').all()).toEqual([
      { user_id: userId(STUDENT), book_id: VALLEY, page: 3 },
      { user_id: userId(STUDENT), book_id: VALLEY, page: 4 },
    ]);
    const activities = servers.db.prepare('SELECT user_id, record FROM user_activities').all() as { user_id: string; record: string }[];
    expect(activities.map((row) => ({ user: row.user_id, record: JSON.parse(row.record) as unknown }))).toEqual([{ user: userId(STUDENT), record: login }]);
  });
});

describe('app states', () => {
  it('keeps one app state per tag set, the newest write by date', async () => {
    const write = (state: unknown, date: string) =>
      api(STUDENT, 'PUT', '/api/v14/update/app_state?currentDateMs=1', [{ tags: { realm: 'CloudsPage' }, state, date, version: '3' }]);
    await write({ order: ['a'] }, '2026-01-02T00:00:00.000Z');
    await write({ order: ['old'] }, '2026-01-01T00:00:00.000Z');
    await api(STUDENT, 'PUT', '/api/v14/update/app_state?currentDateMs=1', [{ tags: { realm: 'TourState', bookId: 'x' }, state: { seen: 1 }, date: 5 }]);
    const states = (await api(STUDENT, 'POST', '/api/lmf/v14/get/all', getAll({ appStateOpts: { get: true } }))).body.result!.appStates as { tags: object; state: object }[];
    expect(states.map(({ tags, state }) => ({ tags, state }))).toEqual(
      expect.arrayContaining([
        { tags: { realm: 'CloudsPage' }, state: { order: ['a'] } },
        { tags: { realm: 'TourState', bookId: 'x' }, state: { seen: 1 } },
      ]),
    );
    expect(states).toHaveLength(2);
  });
});

describe('own content', () => {
  it('uploads a file, makes an item in a cloud and serves the file', async () => {
    const form = new FormData();
    form.append('file', new Blob(['%PDF-1.4 demo'], { type: 'application/pdf' }), 'notes.pdf');
    const upload = await fetch(`${servers.urls.api}/api/lmf/v14/upload/book?mimeType=application%2Fpdf&fileExtension=pdf&lqsResourceType=Bookbytes`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${await tokenFor(TEACHER)}` },
      body: form,
    });
    const uploadId = ((await upload.json()) as { result: { userUploadId: string } }).result.userUploadId;
    const item = await api(TEACHER, 'POST', '/api/lmf/v14/update/book/wc', { cloudIds: [ENGLISH], title: 'My notes', type: 'EBook', options: { printable: false, comments: false }, bookbytesUploadId: uploadId });
    const id = item.body.result!.id as string;
    const books = (await api(STUDENT, 'POST', '/api/lmf/v14/get/all', getAll({ bookOpts: { get: true } }))).body.result!.books as { id: string; downloadURI: string }[];
    const book = books.find((candidate) => candidate.id === id)!;
    expect(await (await fetch(book.downloadURI)).text()).toBe('%PDF-1.4 demo');

    const refused = await api(STUDENT, 'POST', '/api/lmf/v14/update/book/wc', { cloudIds: [ENGLISH], title: 'Sneaky', type: 'EBook', downloadURI: 'https://example.org' });
    expect(refused.body.error).toBe('You cannot add content to one of these clouds');
  });
});

describe('own content, owner and bytes', () => {
  const SCIENCE = demoId('cloud:Year 10 Science');
  const upload = async (email: string, bytes: Uint8Array, mimeType: string, fileExtension: string, resourceType = 'Bookbytes') => {
    const form = new FormData();
    form.append('file', new Blob([bytes]), `file.${fileExtension}`);
    const query = new URLSearchParams({ mimeType, fileExtension, lqsResourceType: resourceType });
    const answer = await fetch(`${servers.urls.api}/api/lmf/v14/upload/book?${query}`, { method: 'POST', headers: { Authorization: `Bearer ${await tokenFor(email)}` }, body: form });
    return { status: answer.status, body: (await answer.json()) as { result?: { userUploadId?: string } | null; error?: string } };
  };
  const uploadCount = () => (servers.db.prepare('SELECT COUNT(*) AS n FROM uploads').get() as { n: number }).n;
  const cloudsHolding = async (email: string, id: string) => {
    const clouds = (await api(email, 'POST', '/api/lmf/v14/get/all', getAll({ cloudOpts: { get: true } }))).body.result!.clouds as { id: string; books: string[] }[];
    return clouds.filter((cloud) => cloud.books.includes(id)).map((cloud) => cloud.id).sort();
  };
  const makeItem = async (cloudIds: string[]) => {
    const bytes = (await upload(TEACHER, new TextEncoder().encode('%PDF-1.4 mine'), 'application/pdf', 'pdf')).body.result!.userUploadId!;
    const made = await api(TEACHER, 'POST', '/api/lmf/v14/update/book/wc', { cloudIds, title: 'Mine', type: 'EBook', options: { printable: false, comments: true }, bookbytesUploadId: bytes });
    return made.body.result!.id as string;
  };

  it('keeps nothing of bytes that are not of the claimed type', async () => {
    const before = uploadCount();
    const html = new TextEncoder().encode('<html><script>alert(1)</script></html>');
    expect(await upload(TEACHER, html, 'application/pdf', 'pdf')).toEqual({ status: 400, body: { result: null, error: 'The file is not a PDF' } });
    expect((await upload(TEACHER, html, 'text/html', 'html')).status).toBe(400);
    expect((await upload(TEACHER, html, 'image/png', 'png', 'Thumbnail')).body.error).toBe('The file is not a PNG image');
    expect(uploadCount()).toBe(before);
  });

  it('makes an item only from uploads of their kind and from web addresses', async () => {
    const bytes = (await upload(TEACHER, new TextEncoder().encode('%PDF-1.4 x'), 'application/pdf', 'pdf')).body.result!.userUploadId!;
    const item = { cloudIds: [], title: 'x', type: 'EBook' };
    expect((await api(TEACHER, 'POST', '/api/lmf/v14/update/book/wc', { ...item, thumbnailUploadId: bytes, downloadURI: 'https://example.org/a.pdf' })).body.error).toBe('The uploaded thumbnail was not found');
    for (const address of ['javascript:alert(1)', 'file:///etc/passwd', 'not an address']) {
      expect((await api(TEACHER, 'POST', '/api/lmf/v14/update/book/wc', { ...item, type: 'Media', downloadURI: address })).body.error).toBe('Invalid URL format');
    }
    expect((await api(TEACHER, 'POST', '/api/lmf/v14/update/book/wc', { ...item, type: 'Media', downloadURI: 'https://www.example.com' })).body.result?.id).toBeTruthy();
  });

  it('replaces title, description, options and clouds for the owner only, ignoring the rest', async () => {
    const id = await makeItem([ENGLISH, SCIENCE]);
    const replace = (email: string, body: Record<string, unknown>) => api(email, 'PUT', `/api/lmf/v14/update/book/wc?bookId=${id}`, { cloudAction: 'replace', ...body });
    expect((await replace(STUDENT, { title: 'Taken over', cloudIds: [ENGLISH] })).status).toBe(403);
    expect((await replace(TEACHER, { title: '  ', cloudIds: [ENGLISH] })).status).toBe(400);
    expect((await replace(TEACHER, { title: 'Renamed', cloudIds: [ENGLISH, 'not-a-cloud'] })).status).toBe(403);
    const done = await replace(TEACHER, {
      title: 'Renamed',
      description: 'Why it is here',
      options: { printable: true, disableComments: true },
      cloudIds: [ENGLISH],
      downloadURI: 'javascript:alert(1)',
      owner: userId(STUDENT),
    });
    expect(done.status).toBe(200);
    const books = (await api(TEACHER, 'POST', '/api/lmf/v14/get/all', getAll({ bookOpts: { get: true } }))).body.result!.books as Record<string, unknown>[];
    const book = books.find((candidate) => candidate.id === id)!;
    expect(book).toMatchObject({ title: 'Renamed', description: 'Why it is here', options: { printable: true, disableComments: true }, owner: userId(TEACHER) });
    expect(String(book.downloadURI)).toMatch(/^http:.*\/uploads\//);
    expect(await cloudsHolding(TEACHER, id)).toEqual([ENGLISH]);
    expect((await replace(TEACHER, { title: 'Renamed', cloudIds: [] })).status).toBe(200);
    expect(await cloudsHolding(TEACHER, id)).toEqual([]);
  });

  it('deletes the owner\'s item out of every cloud, reported by the delta; its upload stays', async () => {
    const id = await makeItem([ENGLISH]);
    const since = Date.now() - 1;
    const uploads = uploadCount();
    const remove = (email: string, bookId: string, deleted = 'true') => api(email, 'PUT', `/api/lmf/v14/update/book/deleted?bookId=${bookId}&deleted=${deleted}`);
    expect((await remove(STUDENT, id)).status).toBe(403);
    expect((await remove(TEACHER, 'no-such-book')).status).toBe(404);
    expect((await remove(TEACHER, id, 'false')).status).toBe(400);
    expect((await remove(TEACHER, id)).status).toBe(200);
    expect(await cloudsHolding(TEACHER, id)).toEqual([]);
    const delta = (await api(STUDENT, 'GET', `/api/v14/delta/all?millisec=${since}&upToVersion=3&userEmail=x`)).body.result!;
    expect((delta.book as { id: string; deleted?: boolean }[]).find((book) => book.id === id)).toMatchObject({ deleted: true });
    expect(uploadCount()).toBe(uploads);
    expect((await remove(TEACHER, id)).status).toBe(404);
  });
});

describe('taking an item out of a cloud', () => {
  const WEATHER = demoId('book:weather-field-notes');
  const SCIENCE = demoId('cloud:Year 10 Science');
  const remove = (email: string, cloudIds: string[], bookId = WEATHER) =>
    api(email, 'PUT', `/api/lmf/v14/update/book/wc?bookId=${bookId}`, { id: bookId, title: 'Field Notes on Weather', cloudAction: 'delete', cloudIds });
  const scienceBooks = async () => {
    const clouds = (await api(TEACHER, 'POST', '/api/lmf/v14/get/all', getAll({ cloudOpts: { get: true } }))).body.result!.clouds as { id: string; books: string[]; resources: { id: string }[] }[];
    const science = clouds.find((cloud) => cloud.id === SCIENCE)!;
    return [science.books, science.resources.map((resource) => resource.id)];
  };

  it('is refused to a member who is no admin, and done for an admin', async () => {
    expect((await remove(STUDENT, [SCIENCE])).status).toBe(403);
    expect((await scienceBooks())[0]).toContain(WEATHER);
    expect((await remove(TEACHER, [SCIENCE])).status).toBe(200);
    expect(await scienceBooks()).toEqual([[demoId('book:morning-birdsong')], [demoId('book:morning-birdsong')]]);
  });

  it.each([
    ['an unknown book', ['x'], 'nope', 404],
    ['an unknown cloud', ['nope'], undefined, 403],
    ['no cloud', [], undefined, 400],
  ])('refuses %s', async (_, cloudIds, bookId, status) => {
    expect((await remove(TEACHER, cloudIds, bookId)).status).toBe(status);
  });
});

describe('interactive logins', () => {
  const LAB = 'lab-login';
  beforeEach(() => {
    const books = new Collection<WireRecord>(servers.db, 'books');
    books.put({ id: LAB, title: 'Virtual lab', intLoginData: { lti: true }, downloadURI: 'https://lab.example/' });
    const clouds = new Collection<WireRecord>(servers.db, 'clouds');
    const english = clouds.get(ENGLISH)!;
    clouds.put({ ...english, books: [...(english.books as string[]), LAB] });
  });

  it('checks the launch for a user who has the item, and refuses the others', async () => {
    const checked = await api(STUDENT, 'GET', `/api/lmf/v14/lti_launch_data?bookId=${LAB}`);
    expect(checked.status).toBe(200);
    expect(checked.body.result!.html).toContain('<form');
    expect((await api(STUDENT, 'GET', `/api/lmf/v14/lti_launch_data?bookId=${VALLEY}`)).status).toBe(404);
    const clouds = new Collection<WireRecord>(servers.db, 'clouds');
    clouds.put({ ...clouds.get(ENGLISH)!, members: [] });
    expect((await api(OTHER_STUDENT, 'GET', `/api/lmf/v14/lti_launch_data?bookId=${LAB}`)).status).toBe(403);
  });

  it('renders the launch form at the signed address, which the session page answers', async () => {
    const token = await tokenFor(STUDENT);
    const page = await fetch(`${servers.urls.api}/api/lmf/v14/lti_launch?auth=${encodeURIComponent(token)}&bookId=${LAB}`);
    expect(page.headers.get('cache-control')).toBe('no-store');
    expect(await page.text()).toContain('document.getElementById(\'lti-launch\').submit()');
    expect((await fetch(`${servers.urls.api}/api/lmf/v14/lti_launch?auth=forged&bookId=${LAB}`)).status).toBe(401);
    const session = await fetch(`${servers.urls.api}/lti/session`, { method: 'POST', headers: { 'content-type': 'application/x-www-form-urlencoded' }, body: `bookId=${LAB}` });
    expect(await session.text()).toContain('Interactive session: Virtual lab');
  });
});
