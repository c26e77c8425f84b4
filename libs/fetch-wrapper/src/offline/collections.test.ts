import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { freshTransport, type Transport } from '../testSupport/freshTransport';
import { installOfflineShell, type OfflineShell } from '../testSupport/offlineShell';
import { sha256Hex } from './rowKeys';

let shell: OfflineShell;
let t: Transport;

beforeEach(async () => {
  shell = installOfflineShell();
  t = await freshTransport();
});
afterEach(() => shell.remove());

const rows = (table: string) => shell.query(`SELECT id, data FROM "${table}" ORDER BY rowid`);
const books = (n: number, tag = 'v1') => Array.from({ length: n }, (_, i) => ({ id: `b${i}`, title: `Book ${i} ${tag}` }));

describe('saving and reading a collection', () => {
  it('round-trips entities in their order, keyed by id or by the digest of their JSON', async () => {
    const noId = { title: 'no id', n: 1 };
    await t.saveCollection('books', [...books(450), noId], 'ab-12');
    const read = await t.retrieveCollection('books', 'ab-12');
    expect(read).toHaveLength(451);
    expect(read[0]).toEqual({ id: 'b0', title: 'Book 0 v1' });
    expect(read[450]).toEqual(noId);
    const stored = rows('books_ab_12');
    expect(stored[450]!.id).toBe(await sha256Hex(JSON.stringify(noId)));
    // Another user's table and the shared one are untouched.
    expect(await t.retrieveCollection('books', 'someone-else')).toEqual([]);
    expect(await t.retrieveCollection('books')).toEqual([]);
  });

  it('stores each entity as exactly the JSON text the page wrote', async () => {
    const tricky = { id: 't1', s: 'quote " backslash \\ tab \t ünï 😀 \u2028 </script>', n: 1e21, f: 0.1, neg: -5, list: [null, true, false, ''], nested: { a: {} } };
    await t.saveCollection('annotations', [tricky, { id: 7, n: 2 }], 'u1');
    expect(rows('annotations_u1')).toEqual([
      { id: 't1', data: JSON.stringify(tricky) },
      { id: '7', data: '{"id":7,"n":2}' },
    ]);
  });

  it('saves once over a table an earlier version made', async () => {
    shell.run('CREATE TABLE books_u1 (id TEXT PRIMARY KEY, data TEXT)');
    shell.run('CREATE VIEW books_u1__replace AS SELECT NULL AS scope, NULL AS keep, NULL AS rows');
    shell.run(
      "CREATE TRIGGER books_u1__replace_rows INSTEAD OF INSERT ON books_u1__replace BEGIN INSERT INTO books_u1 (id, data) VALUES ('old-trigger', '{}'); END",
    );
    await t.saveCollection('books', books(3), 'u1');
    expect(await t.retrieveCollection('books', 'u1')).toEqual(books(3));
  });

  it('replaces the whole copy with the next good answer', async () => {
    await t.saveCollection('books', books(5), 'u1');
    await t.saveCollection('books', books(2, 'v2'), 'u1');
    expect(await t.retrieveCollection('books', 'u1')).toEqual(books(2, 'v2'));
  });

  it('lands saves in call order, so an older answer never overwrites a newer one', async () => {
    const first = t.saveCollection('books', books(300, 'old'), 'u1');
    const second = t.saveCollection('books', books(3, 'new'), 'u1');
    await Promise.all([first, second]);
    expect(await t.retrieveCollection('books', 'u1')).toEqual(books(3, 'new'));
  });

  it('a read waits for the background saves started before it', async () => {
    t.saveCollectionInBackground('clouds', [{ id: 'c1', name: 'Class 7' }], 'u1');
    expect(await t.retrieveCollection('clouds', 'u1')).toEqual([{ id: 'c1', name: 'Class 7' }]);
  });

  it('a failed background save reaches nobody and leaves the previous copy', async () => {
    await t.saveCollection('books', books(3), 'u1');
    t.saveCollectionInBackground('books', books(2, 'v2'), '---');
    await t.backgroundSavesSettled();
    expect(await t.retrieveCollection('books', 'u1')).toEqual(books(3));
  });
});

describe('a save is all or nothing', () => {
  it('a failure part-way through the rows leaves the previous copy', async () => {
    await t.saveCollection('books', books(10), 'u1');
    // The disk fills up at the 300th row of the next save.
    shell.run(`CREATE TRIGGER full_disk BEFORE INSERT ON books_u1 WHEN NEW.id = 'b299' BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END`,
    );
    await expect(t.saveCollection('books', books(400, 'v2'), 'u1')).rejects.toMatch(/disk is full/);
    expect(await t.retrieveCollection('books', 'u1')).toEqual(books(10));
  });

  it.each(Array.from({ length: 12 }, (_, i) => i))(
    'a page closed after %i bridge calls of a save leaves the previous copy or the whole new one',
    async (callsBeforeClose) => {
      await t.saveCollection('books', books(10), 'u1');
      const realInvoke = window.__LMF_SHELL__!.invoke;
      let made = 0;
      let closed!: () => void;
      const pageClosed = new Promise<void>((resolve) => (closed = resolve));
      window.__LMF_SHELL__!.invoke = (command, args) => {
        if (made++ < callsBeforeClose) return realInvoke(command, args);
        closed();
        return new Promise(() => {});
      };
      await Promise.race([pageClosed, t.saveCollection('books', books(500, 'v2'), 'u1')]);
      const stored = rows('books_u1').map((row) => JSON.parse(row.data as string));
      expect([books(10), books(500, 'v2')]).toContainEqual(stored);
    },
  );
});

describe('writing single entities', () => {
  it('upserts, deletes and moves an entity to its server id', async () => {
    await t.saveCollection('annotations', [{ id: 'a1', text: 'one' }], 'u1');
    await t.upsertItem('annotations', { id: 'temp-1-x', text: 'offline' }, 'u1');
    await t.upsertItem('annotations', { id: 'a1', text: 'one, edited' }, 'u1');
    expect(await t.replaceEntityId('annotations', 'temp-1-x', 'srv-9', 'u1')).toBe(true);
    expect(await t.replaceEntityId('annotations', 'temp-404', 'srv-10', 'u1')).toBe(false);
    await t.deleteItem('annotations', 'nope', 'u1');
    // A replaced row is written anew, at the end of the table's order.
    expect(await t.retrieveCollection('annotations', 'u1')).toEqual([
      { id: 'srv-9', text: 'offline' },
      { id: 'a1', text: 'one, edited' },
    ]);
    await t.deleteItem('annotations', 'a1', 'u1');
    expect(await t.retrieveCollection('annotations', 'u1')).toEqual([{ id: 'srv-9', text: 'offline' }]);
  });

  it('merges app states by realm and book, keeping the stored id; a new one gets a temporary id', async () => {
    const view = { id: 's1', tags: { realm: 'ViewState', bookId: 'b1', webComponent: 'Reader' }, state: { page: 3 } };
    await t.saveCollection('appStates', [view, { id: 's2', tags: { realm: 'TourState' }, state: { done: [] } }], 'u1');
    await t.upsertAppStateBatch(
      [
        { tags: { realm: 'ViewState', bookId: 'b1', webComponent: 'Reader' }, state: { page: 9 }, date: 1 },
        { tags: { realm: 'CloudsPage' }, state: { order: ['c1'] } },
        'not an object',
      ],
      'u1',
    );
    const states = (await t.retrieveCollection('appStates', 'u1')) as { id: string; state: unknown }[];
    expect(states.find((s) => s.id === 's1')).toEqual({ ...view, state: { page: 9 }, date: 1 });
    const added = states.find((s) => (s as { tags?: { realm?: string } }).tags?.realm === 'CloudsPage')!;
    expect(added.id).toMatch(/^temp-\d+-[0-9a-z]{1,9}$/);
    expect(states).toHaveLength(3);
  });
});

describe('sign-out', () => {
  it('empties every collection table of every user and the change queue, and keeps the tables', async () => {
    await t.saveCollection('annotations', [{ id: 'a1' }]);
    await t.saveCollection('annotations', [{ id: 'a2' }], '12ab');
    await t.saveCollection('bookmarks', [{ id: 'm1' }], '12ab');
    await t.enqueuePendingChange('12ab', 'http://api/api/v14/add/annotation', 'POST', {}, '{}', 'annotation', 'x', 'add');
    shell.run('CREATE TABLE booksy (id TEXT)');
    shell.run("INSERT INTO booksy VALUES ('kept')");
    await t.clearAllTables();
    for (const table of ['annotations', 'annotations_u_12ab', 'bookmarks_u_12ab', 'pending_changes']) {
      expect(shell.query(`SELECT count(*) AS n FROM "${table}"`)).toEqual([{ n: 0 }]);
    }
    // Only the collections' own tables: "_" in the pattern is no wildcard.
    expect(shell.query('SELECT id FROM booksy')).toEqual([{ id: 'kept' }]);
  });

  it('never fails, even without a database', async () => {
    window.__LMF_SHELL__!.invoke = () => Promise.reject('unable to open database file');
    await expect(t.clearAllTables()).resolves.toBeUndefined();
  });
});
