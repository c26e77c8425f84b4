// Who shares, sees, edits, removes and reviews a note at the REST stand-in, and the review states a note
// goes through, by HTTP as the page meets them. A cloud made here, "Drama", has the school admin as its
// only admin, so a note can be shared with a cloud the teacher does not administer.
import Database from 'better-sqlite3';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { Collection, type WireRecord } from '../db/collections';
import { migrate } from '../db/database';
import { demoId } from '../db/seed';
import { startServers, type LocalServers } from '../start';
import { apiAsUsers } from './apiAsUsers';

let servers: LocalServers;

const TEACHER = 'tessa.morgan@riverbend.example';
const SCHOOL_ADMIN = 'alex.rivera@riverbend.example';
const SAM = 'sam.lee@riverbend.example';
const AVA = 'ava.patel@riverbend.example';
const ADMIN = 'jordan.hale@riverbend.example';
const ENGLISH = demoId('cloud:Year 9 English');
const VALLEY = demoId('book:valley-stories');
const userId = (email: string) => demoId(`user:${email}`);
let DRAMA = '';

const { api } = apiAsUsers(() => servers);

const notes = () => new Collection<WireRecord>(servers.db, 'annotations');
const stored = (id: string) => notes().get(id);
const statusOf = (id: string) => (stored(id)?.moderation as { status?: string } | null | undefined)?.status;

function body(id: string, author: string, clouds: string[], extra: Record<string, unknown> = {}) {
  return {
    id,
    authorID: userId(author),
    bookID: VALLEY,
    text: 'A note',
    textFormat: 'PLAIN',
    type: 'Text',
    version: '2',
    color: '#FFF100',
    selectedText: 'the valley',
    location: { pageNumber: 3 },
    visibleInClouds: clouds,
    visibleToUsers: [],
    options: { status: null, type: null },
    ...extra,
  };
}

const create = (email: string, id: string, clouds: string[], extra?: Record<string, unknown>) => api(email, 'POST', '/api/v14/add/annotation', body(id, email, clouds, extra));
const update = (email: string, id: string, author: string, clouds: string[], extra?: Record<string, unknown>) =>
  api(email, 'PUT', `/api/v14/update/annotation?id=${id}`, body(id, author, clouds, extra));
const remove = (email: string, id: string) => api(email, 'DELETE', `/api/v14/delete/annotation?id=${id}`);
const review = (email: string, id: string, decision: 'approve' | 'reject', note?: string) =>
  api(email, 'POST', `/api/v14/annotations/${id}/review`, { decision, note, expectedRevision: stored(id)?.revision ?? 0 });

async function seenBy(email: string): Promise<string[]> {
  const read = await api(email, 'POST', '/api/lmf/v14/get/all', {
    upToVersion: '3',
    annotationOpts: { get: true },
    filterBookIds: [VALLEY],
  });
  return ((read.body.result!.annotations ?? []) as WireRecord[]).map((note) => note.id);
}

beforeAll(async () => {
  servers = await startServers();
});
afterAll(async () => {
  await servers?.stop();
});
beforeEach(async () => {
  await fetch(`${servers.urls.control}/control/reset`, { method: 'POST' });
  const drama = await api(SCHOOL_ADMIN, 'POST', '/api/v14/add/cloud', {
    name: 'Drama',
    members: [userId(SCHOOL_ADMIN), userId(TEACHER), userId(SAM), userId(AVA)],
    admins: [userId(SCHOOL_ADMIN)],
    books: [VALLEY],
  });
  DRAMA = drama.body.result!.id as string;
});

describe('review states', () => {
  it('holds a student\'s note newly shared with a cloud, and a sent-back one again when its author changes it', async () => {
    const id = 'a'.repeat(24);
    const steps: [string, () => Promise<unknown>, string | undefined][] = [
      ['a student creates it private', () => create(SAM, id, []), undefined],
      ['shares it with the cloud', () => update(SAM, id, SAM, [ENGLISH]), 'Pending'],
      ['the teacher approves it', () => review(TEACHER, id, 'approve'), 'Approved'],
      ['the student changes its words, still shared', () => update(SAM, id, SAM, [ENGLISH], { text: 'Better words' }), 'Approved'],
      ['the student shares it with a second cloud', () => update(SAM, id, SAM, [ENGLISH, DRAMA]), 'Pending'],
      ['the admin of both sends it back', () => review(SCHOOL_ADMIN, id, 'reject', 'Say more'), 'Rejected'],
      ['the student changes it while shared', () => update(SAM, id, SAM, [ENGLISH, DRAMA], { text: 'Much more' }), 'Pending'],
      ['an admin rewrites it without a new cloud', () => update(ADMIN, id, SAM, [ENGLISH, DRAMA], { text: 'Tidied' }), 'Pending'],
    ];
    for (const [step, act, status] of steps) {
      await act();
      expect(statusOf(id), step).toBe(status);
    }
  });

  it.each([
    ['a student\'s note created shared', SAM, [ENGLISH], { moderation: { status: 'Approved' } }, 'Pending'],
    ['a teacher\'s note created shared', TEACHER, [ENGLISH], {}, undefined],
    ['a teacher\'s note sent with a moderation of its own', TEACHER, [ENGLISH], { moderation: { status: 'Rejected', note: 'forged' } }, undefined],
    ['a student\'s private note sent as approved', SAM, [], { moderation: { status: 'Approved' } }, undefined],
  ])('%s', async (_case, email, clouds, extra, status) => {
    const id = 'b'.repeat(24);
    expect((await create(email, id, clouds, extra)).body.result).toEqual({ id });
    expect(statusOf(id)).toBe(status);
  });

  it('never holds a teacher\'s note on a later change', async () => {
    const id = 'c'.repeat(24);
    await create(TEACHER, id, []);
    await update(TEACHER, id, TEACHER, [ENGLISH, DRAMA], { text: 'For everyone' });
    expect(statusOf(id)).toBeUndefined();
    expect(await seenBy(AVA)).toContain(id);
  });

  it('spells the states stored by earlier runs as the API does', () => {
    const db = new Database(':memory:');
    migrate(db);
    const rows = new Collection<WireRecord>(db, 'annotations');
    rows.put({ id: 'n1', moderation: { status: 'pending' } });
    rows.put({ id: 'n2', moderation: { status: 'rejected', note: 'Why?' } });
    rows.put({ id: 'n3', moderation: { status: 'Approved' } });
    rows.put({ id: 'n4' });
    db.pragma('user_version = 3');
    migrate(db);
    expect(['n1', 'n2', 'n3', 'n4'].map((id) => rows.get(id)!.moderation)).toEqual([
      { status: 'Pending' },
      { status: 'Rejected', note: 'Why?' },
      { status: 'Approved' },
      undefined,
    ]);
  });
});

describe('who sees a note', () => {
  it.each([
    ['pending, in the cloud', [ENGLISH], [], null, { [TEACHER]: true, [SCHOOL_ADMIN]: true, [AVA]: false, [SAM]: true }],
    ['approved, in the cloud', [ENGLISH], [], 'approve', { [TEACHER]: true, [AVA]: true }],
    ['sent back, in the cloud', [ENGLISH], [], 'reject', { [TEACHER]: true, [AVA]: false, [SAM]: true }],
    ['private, for the cloud\'s teachers', [], [ENGLISH], null, { [TEACHER]: true, [SCHOOL_ADMIN]: true, [AVA]: false }],
    ['private, for Drama\'s teachers', [], ['Drama'], null, { [TEACHER]: false, [SCHOOL_ADMIN]: true, [AVA]: false }],
    ['private', [], [], null, { [TEACHER]: false, [AVA]: false, [SAM]: true }],
  ] as const)('a student\'s note %s', async (_case, inClouds, toAdmins, decision, seen) => {
    const id = 'd'.repeat(24);
    // Drama is made before each test, so the table names it.
    const ids = (clouds: readonly string[]) => clouds.map((cloud) => (cloud === 'Drama' ? DRAMA : cloud));
    await create(SAM, id, ids(inClouds), { visibleToCloudAdmins: ids(toAdmins) });
    if (decision) expect((await review(TEACHER, id, decision)).status).toBe(200);
    for (const [email, sees] of Object.entries(seen)) expect((await seenBy(email)).includes(id), email).toBe(sees);
  });
});

describe('who edits, removes and reviews a note', () => {
  const SAMS = 'e'.repeat(24);
  const TESSAS = 'f'.repeat(24);
  const SAMS_IN_DRAMA = '1'.repeat(24);
  const SAMS_IN_BOTH = '2'.repeat(24);
  beforeEach(async () => {
    await create(SAM, SAMS, [ENGLISH]);
    await create(TEACHER, TESSAS, [ENGLISH]);
    await create(SAM, SAMS_IN_DRAMA, [DRAMA]);
    await create(SAM, SAMS_IN_BOTH, [ENGLISH, DRAMA]);
  });

  it.each([
    ['the author', SAM, SAMS, 200, undefined],
    ['a teacher of the cloud', TEACHER, SAMS, 403, "You cannot edit another user's note"],
    ['a classmate', AVA, SAMS, 403, "You cannot edit another user's note"],
    ['a user of role Admin', ADMIN, SAMS, 200, undefined],
  ])('editing: %s', async (_case, email, id, status, error) => {
    const answer = await update(email, id, SAM, [ENGLISH], { text: 'Edited' });
    expect(answer.status).toBe(status);
    expect(answer.body.error).toBe(error);
    expect(stored(id)).toMatchObject({ author: userId(SAM), text: status === 200 ? 'Edited' : 'A note' });
  });

  it.each([
    ['the author', SAM, SAMS, true],
    ['a classmate', AVA, SAMS, false],
    ['a teacher of its cloud', TEACHER, SAMS, true],
    ['a teacher of one of its clouds', TEACHER, SAMS_IN_BOTH, true],
    ['a member, not an admin, of its cloud', TEACHER, SAMS_IN_DRAMA, false],
    ['a user of role Admin in no cloud', ADMIN, SAMS_IN_DRAMA, true],
  ])('removing: %s', async (_case, email, id, removed) => {
    const answer = await remove(email, id);
    expect(answer.status).toBe(200);
    expect(answer.body.error).toBe(removed ? undefined : "You cannot delete another user's note");
    expect(stored(id) === undefined).toBe(removed);
  });

  it.each([
    ['a teacher of its one cloud', TEACHER, SAMS, 200],
    ['a teacher of one of its two clouds', TEACHER, SAMS_IN_BOTH, 403],
    ['the admin of both its clouds', SCHOOL_ADMIN, SAMS_IN_BOTH, 200],
    ['a classmate', AVA, SAMS, 403],
    ['a teacher reviewing their own note', TEACHER, TESSAS, 403],
    ['a user of role Admin in none of its clouds', ADMIN, SAMS, 403],
  ])('reviewing: %s', async (_case, email, id, status) => {
    const before = statusOf(id);
    const answer = await review(email, id, 'approve');
    expect(answer.status).toBe(status);
    expect(statusOf(id)).toBe(status === 200 ? 'Approved' : before);
  });

  it('refuses a review by a student who administers a cloud of the note, and one of a note in a deleted cloud', async () => {
    const clouds = new Collection<WireRecord>(servers.db, 'clouds');
    const drama = clouds.get(DRAMA)!;
    clouds.put({ ...drama, admins: [...(drama.admins as string[]), userId(AVA)], members: drama.members });
    expect((await review(AVA, SAMS_IN_DRAMA, 'approve')).status).toBe(403);
    clouds.remove(DRAMA);
    expect((await review(SCHOOL_ADMIN, SAMS_IN_DRAMA, 'approve')).status).toBe(403);
  });

  it('approves in review-all only the notes the reviewer may decide', async () => {
    const ids = [SAMS, SAMS_IN_BOTH, TESSAS];
    const answer = await api(TEACHER, 'POST', '/api/v14/annotations/review-all', { decision: 'approve', ids, expectedRevisions: {} });
    expect(answer.body.result).toEqual({ approved: 1, skipped: 2 });
    expect(ids.map(statusOf)).toEqual(['Approved', 'Pending', undefined]);
  });

  it('answers 409 to a review of a revision the student has changed since, and decides nothing', async () => {
    await update(SAM, SAMS, SAM, [ENGLISH], { text: 'Changed' });
    const stale = await api(TEACHER, 'POST', `/api/v14/annotations/${SAMS}/review`, { decision: 'reject', expectedRevision: 0 });
    expect(stale.status).toBe(409);
    expect(statusOf(SAMS)).toBe('Pending');
  });
});

describe('a create sent again', () => {
  it('with the same content leaves the note, its revision and its state as they are, and answers its id', async () => {
    const id = '3'.repeat(24);
    await create(SAM, id, [ENGLISH]);
    await review(TEACHER, id, 'approve');
    const before = stored(id)!;
    expect((await create(SAM, id, [ENGLISH])).body.result).toEqual({ id });
    expect(stored(id)).toEqual(before);
  });

  it('with other content is the author\'s update', async () => {
    const id = '4'.repeat(24);
    await create(SAM, id, [ENGLISH]);
    await review(TEACHER, id, 'approve');
    expect((await create(SAM, id, [ENGLISH], { text: 'One more stroke' })).body.result).toEqual({ id });
    expect(stored(id)).toMatchObject({ text: 'One more stroke', revision: 1, moderation: { status: 'Approved' } });
  });

  it('of a drawing, after a lost answer, keeps the strokes drawn since and not another user\'s create of that id', async () => {
    const id = '5'.repeat(24);
    const drawing = (strokes: number) => ({ type: 'Path', text: '', data: { stroke: '#000000', strokeWidth: 4, rect: { x: 0, y: 0, width: 20, height: 20 }, paths: Array.from({ length: strokes }, () => ({ points: [{ x: 1, y: 1 }, { x: 9, y: 9 }] })) } });
    await create(SAM, id, [], drawing(1));
    expect((await create(SAM, id, [], drawing(3))).body.result).toEqual({ id });
    expect((stored(id)!.data as { paths: unknown[] }).paths).toHaveLength(3);
    expect((await create(AVA, id, [], drawing(1))).body).toMatchObject({ error: 'A note with this id exists' });
    expect((stored(id)!.data as { paths: unknown[] }).paths).toHaveLength(3);
  });
});
