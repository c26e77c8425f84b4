// Cloud writes against the stored cloud: every admin stays a member, a write adds only people of the
// caller's school (those already in the cloud stay), and an update changes only the fields it names.
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { Collection, type WireRecord } from '../db/collections';
import { demoId } from '../db/seed';
import { startServers, type LocalServers } from '../start';
import { ADMINS_NOT_MEMBERS, OUTSIDE_SCHOOL } from './routes/clouds';

let servers: LocalServers;
const TEACHER = 'tessa.morgan@riverbend.example';
const ENGLISH = demoId('cloud:Year 9 English');
const userId = (email: string) => demoId(`user:${email}`);
const tessa = userId(TEACHER);
const alex = userId('alex.rivera@riverbend.example');
const sam = userId('sam.lee@riverbend.example');
const ava = userId('ava.patel@riverbend.example');
const noah = userId('noah.kim@riverbend.example');
const OUTSIDER = { id: 'b0b0b0b0b0b0b0b0b0b0b0b0', email: 'olive.grant@hillside.example', firstName: 'Olive', lastName: 'Grant' };

let token: string;
async function api(method: string, path: string, body?: unknown) {
  const response = await fetch(`${servers.urls.api}${path}`, {
    method,
    headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return { status: response.status, body: (await response.json()) as { result?: { id?: string } | null; error?: string } };
}
const clouds = () => new Collection<WireRecord>(servers.db, 'clouds');
const stored = (id: string) => clouds().get(id)!;
const update = (body: Record<string, unknown>, id = ENGLISH) => api('PUT', `/api/v14/update/cloud?cloudId=${id}`, body);

beforeAll(async () => {
  servers = await startServers();
  const answer = await fetch(`${servers.urls.control}/control/tokens`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ email: TEACHER }),
  });
  token = ((await answer.json()) as { result: { accessToken: string } }).result.accessToken;
});
afterAll(async () => {
  await servers?.stop();
});
beforeEach(async () => {
  await fetch(`${servers.urls.control}/control/reset`, { method: 'POST' });
  // A person of another school, whom the teacher shares no cloud with.
  const hillside = { id: demoId('school:hillside'), name: 'Hillside High' };
  servers.db.prepare('INSERT OR IGNORE INTO institutions (id, record) VALUES (?, json(?))').run(hillside.id, JSON.stringify(hillside));
  new Collection<WireRecord>(servers.db, 'users').put({ ...OUTSIDER, role: 'Student', institution: demoId('school:hillside'), permissions: [] });
});

describe('the demo clouds', () => {
  it('list their admins among their members', () => {
    for (const name of ['Year 9 English', 'Year 10 Science']) {
      const cloud = stored(demoId(`cloud:${name}`));
      expect(cloud.admins).toEqual([tessa, alex]);
      expect(cloud.members).toEqual(expect.arrayContaining([tessa, alex, sam, ava, noah]));
    }
  });
});

describe('making a cloud', () => {
  it('puts the creator among both the members and the admins', async () => {
    const answer = await api('POST', '/api/v14/add/cloud', { name: 'Maths 7A', members: [sam], admins: [], books: [] });
    expect(answer.status).toBe(200);
    expect(stored(answer.body.result!.id!)).toMatchObject({ members: [tessa, sam], admins: [tessa] });
  });

  it.each([
    ['an admin outside the members', { members: [sam], admins: [alex] }, ADMINS_NOT_MEMBERS],
    ['a member of another school', { members: [sam, OUTSIDER.id], admins: [] }, OUTSIDE_SCHOOL],
    ['an admin of another school', { members: [OUTSIDER.id], admins: [OUTSIDER.id] }, OUTSIDE_SCHOOL],
    ['an id that is nobody', { members: ['0123456789abcdef01234567'], admins: [] }, OUTSIDE_SCHOOL],
  ])('is refused with 400 for %s, naming nobody, and nothing is made', async (_case, people, error) => {
    const before = clouds().all().length;
    const answer = await api('POST', '/api/v14/add/cloud', { name: 'Maths 7A', books: [], ...people });
    expect(answer).toEqual({ status: 400, body: { result: null, error } });
    expect(answer.body.error).not.toMatch(/olive|grant|hillside|[0-9a-f]{24}/i);
    expect(clouds().all()).toHaveLength(before);
  });
});

describe('changing a cloud', () => {
  it.each([
    ['an admin outside the members', { admins: [tessa, alex, sam], members: [tessa, alex, ava, noah] }, ADMINS_NOT_MEMBERS],
    ['a member taken out of the members only, still an admin', { members: [tessa, sam, ava, noah] }, ADMINS_NOT_MEMBERS],
    ['a second school\'s user added', { members: [tessa, alex, sam, ava, noah, OUTSIDER.id] }, OUTSIDE_SCHOOL],
    ['a second school\'s user made an admin', { members: [tessa, alex, sam, ava, noah, OUTSIDER.id], admins: [tessa, alex, OUTSIDER.id] }, OUTSIDE_SCHOOL],
  ])('is refused with status 200 and the error for %s, and the stored cloud stays', async (_case, change, error) => {
    const before = stored(ENGLISH);
    expect(await update(change)).toEqual({ status: 200, body: { result: null, error } });
    expect(stored(ENGLISH)).toEqual(before);
  });

  it('takes a member out of both lists', async () => {
    expect((await update({ members: [tessa, sam, ava, noah], admins: [tessa] })).body.error).toBeUndefined();
    expect(stored(ENGLISH)).toMatchObject({ members: [tessa, sam, ava, noah], admins: [tessa] });
  });

  it('keeps a second school\'s user already in the cloud, and changes only the fields it names', async () => {
    const before = stored(ENGLISH);
    clouds().put({ ...before, members: [...(before.members as string[]), OUTSIDER.id] });
    expect((await update({ name: 'Year 9 English and Drama' })).body.error).toBeUndefined();
    const after = stored(ENGLISH);
    expect(after).toMatchObject({
      name: 'Year 9 English and Drama',
      description: before.description,
      members: [...(before.members as string[]), OUTSIDER.id],
      admins: before.admins,
      books: before.books,
      addBookAdminOnly: before.addBookAdminOnly,
    });
    // The person stays while the teacher takes another out.
    expect((await update({ members: [tessa, alex, sam, ava, OUTSIDER.id] })).body.error).toBeUndefined();
    expect(stored(ENGLISH).members).toEqual([tessa, alex, sam, ava, OUTSIDER.id]);
  });
});
