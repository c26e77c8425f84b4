// The bell's server side as its users meet it: who is told what as notes and comments change, nobody
// told about a note they may not see, the read and seen marks, the review list and its decisions, and the
// dictionary's streamed answer.
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { demoId } from '../db/seed';
import { startServers, type LocalServers } from '../start';
import { apiAsUsers } from './apiAsUsers';

let servers: LocalServers;

const TESSA = 'tessa.morgan@riverbend.example'; // teacher, admin of both clouds
const ALEX = 'alex.rivera@riverbend.example'; // school admin, admin of both clouds
const SAM = 'sam.lee@riverbend.example';
const AVA = 'ava.patel@riverbend.example';
const NOAH = 'noah.kim@riverbend.example';
const ENGLISH = demoId('cloud:Year 9 English');
const VALLEY = demoId('book:valley-stories');
const WELCOME = demoId('annotation:teacher-welcome'); // Tessa's, approved in English
const QUESTION = demoId('annotation:student-question'); // Sam's, waiting in English
const userId = (email: string) => demoId(`user:${email}`);

const users = apiAsUsers(() => servers);
const { tokenFor } = users;
const api = <T = Record<string, unknown>>(email: string, method: string, path: string, body?: unknown) =>
  users.api<{ result: T; error?: string }>(email, method, path, body);

interface Item {
  kind: string;
  groupKey: string;
  actor: { name: string } | null;
  target: { cloudId: string | null; bookId: string | null; bookTitle: string | null; pageNumber: number | null; annotationId: string | null; noteAuthorName: string | null };
  summary: { text: string | null; quote: string | null };
  source: { collection: string; id: string } | null;
  seenAt: string | null;
  readAt: string | null;
  resolvedAt: string | null;
}

const feed = async (email: string) => (await api<{ items: Item[]; activeCount: number }>(email, 'GET', '/api/v14/notifications')).body.result;
const activeKinds = async (email: string) => (await feed(email)).items.filter((item) => !item.readAt && !item.resolvedAt).map((item) => item.kind).sort();

const noteBy = (email: string, id: string, sharing: { clouds?: string[]; users?: string[] }, text = 'A note') => ({
  id,
  authorID: userId(email),
  bookID: VALLEY,
  text,
  textFormat: 'PLAIN',
  type: 'Text',
  version: '2',
  color: '#FFF100',
  selectedText: 'the river',
  location: { pageNumber: 3 },
  visibleInClouds: sharing.clouds ?? [],
  visibleToUsers: (sharing.users ?? []).map(userId),
  options: {},
});
const comment = (on: string, text: string) => ({ subjectType: 'Annotation', subjectId: on, text, visibleInClouds: [ENGLISH], version: '2' });
const PRIVATE = demoId('annotation:test-private');

type Step = [who: string, method: string, path: string, body?: unknown];

beforeAll(async () => {
  servers = await startServers();
});
afterAll(async () => {
  await servers?.stop();
});
beforeEach(async () => {
  await fetch(`${servers.urls.control}/control/reset`, { method: 'POST' });
});

describe('who is told what', () => {
  it("gives the seeded waiting note's teachers their job, and nobody else anything", async () => {
    const tessa = await feed(TESSA);
    expect(tessa.activeCount).toBe(1);
    expect(tessa.items[0]).toMatchObject({
      kind: 'NoteToReview',
      groupKey: 'NoteToReview',
      actor: { name: 'Sam Lee' },
      target: { cloudId: ENGLISH, bookId: VALLEY, annotationId: QUESTION, pageNumber: 2, noteAuthorName: 'Sam Lee' },
      summary: { quote: 'the valley' },
      seenAt: null,
    });
    expect(await activeKinds(ALEX)).toEqual(['NoteToReview']);
    for (const student of [SAM, AVA, NOAH]) expect(await feed(student)).toEqual({ items: [], activeCount: 0 });
  });

  it.each<[string, Step[], Record<string, string[]>]>([
    [
      "a student's comment on the teacher's shared note: its author, the other admin, not the classmates",
      [[AVA, 'POST', '/api/v14/add/comment', comment(WELCOME, 'I agree')]],
      { [TESSA]: ['NoteComment', 'NoteToReview'], [ALEX]: ['CloudComment', 'NoteToReview'], [SAM]: [], [NOAH]: [] },
    ],
    [
      'a second comment: earlier commenters get a reply, the author and admins once each',
      [
        [AVA, 'POST', '/api/v14/add/comment', comment(WELCOME, 'First')],
        [SAM, 'POST', '/api/v14/add/comment', comment(WELCOME, 'Second')],
      ],
      { [TESSA]: ['NoteComment', 'NoteComment', 'NoteToReview'], [ALEX]: ['CloudComment', 'CloudComment', 'NoteToReview'], [AVA]: ['PostReply'], [SAM]: [], [NOAH]: [] },
    ],
    [
      "a teacher's comment on a waiting note: its author only, not a classmate who cannot see it",
      [[TESSA, 'POST', '/api/v14/add/comment', comment(QUESTION, 'Good question')]],
      { [SAM]: ['NoteComment'], [ALEX]: ['NoteToReview'], [AVA]: [], [NOAH]: [] },
    ],
    [
      'a note shared by name: only the one it is shared with, and only once',
      [
        [SAM, 'POST', '/api/v14/add/annotation', noteBy(SAM, PRIVATE, { users: [AVA] })],
        [SAM, 'PUT', `/api/v14/update/annotation?id=${PRIVATE}`, noteBy(SAM, PRIVATE, { users: [AVA] }, 'Changed')],
      ],
      { [AVA]: ['NoteShared'], [NOAH]: [], [TESSA]: ['NoteToReview'] },
    ],
    [
      'a note sent back: its author hears, the jobs end',
      [[TESSA, 'POST', `/api/v14/annotations/${QUESTION}/review`, { decision: 'reject', note: 'Say more', expectedRevision: 0 }]],
      { [SAM]: ['NoteSentBack'], [TESSA]: [], [ALEX]: [] },
    ],
    [
      'a note approved: the jobs end, nobody is told',
      [[ALEX, 'POST', `/api/v14/annotations/${QUESTION}/review`, { decision: 'approve', expectedRevision: 0 }]],
      { [SAM]: [], [TESSA]: [], [ALEX]: [] },
    ],
    [
      "a student's note shared with the cloud: each admin gets one job, however often it changes",
      [
        [NOAH, 'POST', '/api/v14/add/annotation', noteBy(NOAH, PRIVATE, { clouds: [ENGLISH] })],
        [NOAH, 'PUT', `/api/v14/update/annotation?id=${PRIVATE}`, noteBy(NOAH, PRIVATE, { clouds: [ENGLISH] }, 'Again')],
      ],
      { [TESSA]: ['NoteToReview', 'NoteToReview'], [ALEX]: ['NoteToReview', 'NoteToReview'], [SAM]: [], [AVA]: [] },
    ],
    [
      'the waiting note deleted or unshared: the jobs end',
      [[SAM, 'PUT', `/api/v14/update/annotation?id=${QUESTION}`, { ...noteBy(SAM, QUESTION, {}), visibleInClouds: [] }]],
      { [TESSA]: [], [ALEX]: [] },
    ],
    ['the waiting note deleted', [[SAM, 'DELETE', `/api/v14/delete/annotation?id=${QUESTION}`]], { [TESSA]: [], [ALEX]: [] }],
  ])('%s', async (_name, steps, expected) => {
    for (const [who, method, path, body] of steps) {
      const answer = await api(who, method, path, body);
      expect(answer.body.error, `${method} ${path}`).toBeUndefined();
    }
    for (const email of Object.keys(expected)) expect(await activeKinds(email), email).toEqual(expected[email]!.slice().sort());
  });

  it('names the note, its place, its comment and whose note it is', async () => {
    const added = await api<{ id: string }>(AVA, 'POST', '/api/v14/add/comment', comment(WELCOME, 'Why Friday?'));
    const [cloudComment] = (await feed(ALEX)).items.filter((item) => item.kind === 'CloudComment');
    expect(cloudComment).toMatchObject({
      groupKey: `CloudComment:${WELCOME}`,
      actor: { name: 'Ava Patel' },
      source: { collection: 'comments', id: added.body.result.id },
      target: { cloudId: ENGLISH, bookId: VALLEY, bookTitle: expect.any(String), pageNumber: 1, annotationId: WELCOME, noteAuthorName: 'Tessa Morgan' },
      summary: { text: 'Why Friday?', quote: 'the valley' },
    });
    const [noteComment] = (await feed(TESSA)).items.filter((item) => item.kind === 'NoteComment');
    expect(noteComment!.target.noteAuthorName).toBeNull();
  });

  it('refuses a comment on a note its writer may not see, and tells nobody', async () => {
    const answer = await api(AVA, 'POST', '/api/v14/add/comment', comment(QUESTION, 'Sneaky'));
    expect(answer).toMatchObject({ status: 403, body: { error: 'You cannot comment on this note' } });
    expect(await activeKinds(SAM)).toEqual([]);
    expect((await api(AVA, 'POST', '/api/v14/add/comment', comment(demoId('annotation:none'), 'Nothing'))).status).toBe(404);
  });

  it('resolves and empties what someone was told once the note is taken from them', async () => {
    await api(SAM, 'POST', '/api/v14/add/annotation', noteBy(SAM, PRIVATE, { users: [AVA, NOAH] }, 'Secret plan'));
    await api(SAM, 'PUT', `/api/v14/update/annotation?id=${PRIVATE}`, noteBy(SAM, PRIVATE, { users: [NOAH] }, 'Secret plan'));
    const [ava] = (await feed(AVA)).items;
    expect(ava).toMatchObject({ kind: 'NoteShared', readAt: null, resolvedAt: expect.any(String), summary: { text: null, quote: null } });
    expect((await feed(AVA)).activeCount).toBe(0);
    expect(await activeKinds(NOAH)).toEqual(['NoteShared']);

    await api(SAM, 'DELETE', `/api/v14/delete/annotation?id=${PRIVATE}`);
    expect((await feed(NOAH)).items[0]).toMatchObject({ resolvedAt: expect.any(String), summary: { text: null, quote: null } });
  });

  it('resolves what a comment caused once the comment is deleted', async () => {
    const added = await api<{ id: string }>(AVA, 'POST', '/api/v14/add/comment', comment(WELCOME, 'Oops'));
    await api(AVA, 'DELETE', `/api/v14/delete/comment?id=${added.body.result.id}`);
    expect(await activeKinds(TESSA)).toEqual(['NoteToReview']);
  });
});

describe('read and seen marks', () => {
  it('marks only the caller’s own news read, never a job', async () => {
    await api(SAM, 'POST', '/api/v14/add/annotation', noteBy(SAM, PRIVATE, { users: [AVA] }));
    expect((await api(NOAH, 'POST', '/api/v14/notifications/read', { target: { annotationId: PRIVATE } })).body.result).toEqual({ updated: 0 });
    expect((await api(AVA, 'POST', '/api/v14/notifications/read', { target: { annotationId: PRIVATE } })).body.result).toEqual({ updated: 1 });
    expect((await feed(AVA)).items[0]).toMatchObject({ readAt: expect.any(String), resolvedAt: null });
    expect((await feed(AVA)).activeCount).toBe(0);

    expect((await api(TESSA, 'POST', '/api/v14/notifications/read', { target: { annotationId: QUESTION } })).body.result).toEqual({ updated: 0 });
    expect(await activeKinds(TESSA)).toEqual(['NoteToReview']);
    expect((await api(TESSA, 'POST', '/api/v14/notifications/read', { target: {} })).status).toBe(400);
  });

  it('marks what was shown seen, inside a book only that book’s', async () => {
    expect((await api(TESSA, 'POST', '/api/v14/notifications/seen', { bookId: 'another-book' })).body.result).toEqual({ updated: 0 });
    expect((await feed(TESSA)).items[0]!.seenAt).toBeNull();
    expect((await api(TESSA, 'POST', '/api/v14/notifications/seen', { bookId: VALLEY })).body.result).toEqual({ updated: 1 });
    expect((await feed(TESSA)).items[0]!.seenAt).toEqual(expect.any(String));
    expect((await feed(ALEX)).items[0]!.seenAt).toBeNull();
  });
});

describe('the review list and its decisions', () => {
  it('lists the waiting notes a teacher may review, oldest first, and refuses students', async () => {
    await api(NOAH, 'POST', '/api/v14/add/annotation', noteBy(NOAH, PRIVATE, { clouds: [ENGLISH] }, 'Later'));
    const list = (await api<{ id: string; moderation: { status: string }; revision: number; author: string; location: unknown }[]>(TESSA, 'GET', '/api/v14/annotations/review')).body.result;
    expect(list.map((note) => note.id)).toEqual([QUESTION, PRIVATE]);
    expect(list[0]).toMatchObject({ author: userId(SAM), moderation: { status: 'Pending' }, revision: 0, location: { pageNumber: 2 }, visibleInClouds: [ENGLISH] });
    expect(await api(SAM, 'GET', '/api/v14/annotations/review')).toMatchObject({ status: 403, body: { error: 'Only teachers review notes' } });
  });

  it('approves all only the waiting notes the caller may review, on the revision they read', async () => {
    const sentBack = demoId('annotation:test-sent-back');
    const stale = demoId('annotation:test-stale');
    await api(AVA, 'POST', '/api/v14/add/annotation', noteBy(AVA, sentBack, { clouds: [ENGLISH] }));
    await api(TESSA, 'POST', `/api/v14/annotations/${sentBack}/review`, { decision: 'reject', expectedRevision: 0 });
    await api(NOAH, 'POST', '/api/v14/add/annotation', noteBy(NOAH, stale, { clouds: [ENGLISH] }));
    await api(NOAH, 'PUT', `/api/v14/update/annotation?id=${stale}`, noteBy(NOAH, stale, { clouds: [ENGLISH] }, 'Edited meanwhile'));
    await api(SAM, 'POST', '/api/v14/add/annotation', noteBy(SAM, PRIVATE, {}));

    const ids = [QUESTION, sentBack, stale, PRIVATE];
    const answer = await api(TESSA, 'POST', '/api/v14/annotations/review-all', { decision: 'approve', ids, expectedRevisions: Object.fromEntries(ids.map((id) => [id, 0])) });
    expect(answer.body.result).toEqual({ approved: 1, skipped: 3 });
    const list = (await api<{ id: string }[]>(TESSA, 'GET', '/api/v14/annotations/review')).body.result;
    expect(list.map((note) => note.id)).toEqual([stale]);
    expect(await activeKinds(AVA)).toEqual(['NoteSentBack']);
  });
});

describe('the dictionary', () => {
  const lookUp = async (text: string) =>
    fetch(`${servers.urls.api}/api/v14/dictionary?text=${encodeURIComponent(text)}`, { headers: { Authorization: `Bearer ${await tokenFor(SAM)}` } });
  const pace = (settings: unknown) => fetch(`${servers.urls.control}/control/dictionary`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(settings) });

  it('streams a deterministic plain-text definition in chunks, the text intact', async () => {
    await pace({ pauseMs: 150, breakAfter: null });
    const answer = await lookUp('salt & pepper');
    expect(answer.status).toBe(200);
    expect(answer.headers.get('content-type')).toBe('text/plain; charset=utf-8');
    const reader = answer.body!.getReader();
    const decoder = new TextDecoder();
    const first = decoder.decode((await reader.read()).value, { stream: true });
    expect(first).toBe('salt & pepper\n');
    let rest = '';
    for (let part = await reader.read(); !part.done; part = await reader.read()) rest += decoder.decode(part.value, { stream: true });
    expect(rest).toContain('What “salt & pepper” means');
  });

  it('cuts the stream part-way when asked', async () => {
    await pace({ pauseMs: 0, breakAfter: 1 });
    const answer = await lookUp('river');
    await expect(answer.text()).rejects.toThrow();
    expect((await pace({ pauseMs: -1 })).status).toBe(400);
  });

  it.each([
    ['', 400],
    ['   ', 400],
    ['a'.repeat(199), 200],
    ['a'.repeat(200), 400],
  ])('answers a query of %j with %i', async (text, status) => {
    const answer = await lookUp(text);
    expect(answer.status).toBe(status);
    await answer.text();
  });
});
