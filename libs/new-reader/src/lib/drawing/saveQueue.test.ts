import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AnnotationSaveQueue, type SaveQueueApi } from './saveQueue';

interface Item {
  id: string;
  n: number;
}

type Call = ['create' | 'update', Item] | ['remove', string];

/** A server stand-in whose answers the test decides, one per request, in order (default: success). */
function makeQueue(answers: ('ok' | 'fail' | 'refuse' | 'conflict' | 'hold')[] = []) {
  const calls: Call[] = [];
  const errors: [string, unknown][] = [];
  const rekeys: [string, string, number][] = [];
  const held: (() => void)[] = [];
  let ids = 0;
  const answer = (): Promise<void> => {
    const next = answers.shift() ?? 'ok';
    if (next === 'fail') return Promise.reject(Object.assign(new Error('Failed to fetch'), { status: 500 }));
    if (next === 'refuse') return Promise.reject(Object.assign(new Error('Forbidden'), { status: 403 }));
    if (next === 'conflict') return Promise.reject(Object.assign(new Error('Conflict'), { status: 409 }));
    if (next === 'hold') return new Promise((resolve) => held.push(resolve));
    return Promise.resolve();
  };
  const api: SaveQueueApi<Item> = {
    create: (item) => (calls.push(['create', item]), answer()),
    update: (item) => (calls.push(['update', item]), answer()),
    remove: (id) => (calls.push(['remove', id]), answer()),
  };
  const queue = new AnnotationSaveQueue<Item>(api, {
    getId: (item) => item.id,
    withId: (item, id) => ({ ...item, id }),
    newId: () => `new-${++ids}`,
    // The number of requests made by the time of the rekey tells whether it came before the create.
    onRekey: (from, to) => rekeys.push([from, to, calls.length]),
    onError: (id, error) => errors.push([id, error]),
    isRefusal: (error) => (error as { status?: number }).status === 403,
    isConflict: (error) => (error as { status?: number }).status === 409,
  });
  return { queue, calls, errors, rekeys, held };
}

const tick = () => vi.advanceTimersByTimeAsync(0);

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('AnnotationSaveQueue', () => {
  it('folds ten sets within a second into one create of the last state', async () => {
    const { queue, calls } = makeQueue();
    let last: Item = { id: 'a', n: 0 };
    for (let n = 1; n <= 10; n++) {
      last = { id: 'a', n };
      queue.set('a', last);
      await vi.advanceTimersByTimeAsync(90);
    }
    expect(calls).toEqual([]);
    await vi.advanceTimersByTimeAsync(1_000);
    expect(calls).toEqual([['create', last]]);
    expect(calls[0]?.[1]).toBe(last);
    expect(queue.pendingCount()).toBe(0);
  });

  it('sends a change made while the create is in flight as one update right after it, without a quiet time', async () => {
    const { queue, calls, held } = makeQueue(['hold']);
    queue.set('a', { id: 'a', n: 1 });
    await vi.advanceTimersByTimeAsync(1_000);
    const later = { id: 'a', n: 2 };
    queue.set('a', later);
    queue.set('a', { id: 'a', n: 3 });
    held[0]!();
    await tick();
    expect(calls.map(([kind]) => kind)).toEqual(['create', 'update']);
    expect(calls[1]?.[1]).toEqual({ id: 'a', n: 3 });
  });

  it.each([
    ['a delete of an id never sent', (queue: AnnotationSaveQueue<Item>) => queue.set('a', null)],
    [
      'a set back to the acknowledged snapshot before the quiet time ends',
      (queue: AnnotationSaveQueue<Item>) => {
        const saved = { id: 'a', n: 1 };
        queue.track('a', saved);
        queue.set('a', { id: 'a', n: 2 });
        queue.set('a', saved);
      },
    ],
  ])('sends nothing for %s and leaves nothing pending', async (_name, act) => {
    const { queue, calls } = makeQueue();
    act(queue);
    await vi.advanceTimersByTimeAsync(5_000);
    expect(calls).toEqual([]);
    expect(queue.pendingCount()).toBe(0);
    await expect(queue.whenIdle()).resolves.toBeUndefined();
  });

  it('clears the failed mark of an id set back to its acknowledged snapshot', async () => {
    const { queue, calls } = makeQueue(['fail']);
    const saved = { id: 'a', n: 1 };
    queue.track('a', saved);
    queue.set('a', { id: 'a', n: 2 });
    await vi.advanceTimersByTimeAsync(1_000);
    expect(queue.failedCount()).toBe(1);
    queue.set('a', saved);
    expect(queue.failedCount()).toBe(0);
    await vi.advanceTimersByTimeAsync(200_000);
    expect(calls).toHaveLength(1);
  });

  it('retries a create that fails on the network after 2, 5, 15, 30, 60 and 60 s, reporting one error, then waits', async () => {
    const { queue, calls, errors } = makeQueue(Array(7).fill('fail'));
    queue.set('a', { id: 'a', n: 1 });
    await vi.advanceTimersByTimeAsync(1_000);
    expect(calls).toHaveLength(1);
    const sentAt: number[] = [];
    for (const pause of [2_000, 5_000, 15_000, 30_000, 60_000, 60_000]) {
      await vi.advanceTimersByTimeAsync(pause - 1);
      sentAt.push(calls.length);
      await vi.advanceTimersByTimeAsync(1);
      sentAt.push(calls.length);
    }
    expect(sentAt).toEqual([1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7]);
    expect(calls.every(([kind]) => kind === 'create')).toBe(true);
    await vi.advanceTimersByTimeAsync(600_000);
    expect(calls).toHaveLength(7);
    expect(errors).toHaveLength(1);
    expect(queue.unsavedIds()).toEqual(['a']);
    queue.set('a', { id: 'a', n: 2 });
    await vi.advanceTimersByTimeAsync(1_000);
    expect(calls).toHaveLength(8);
    expect(queue.pendingCount()).toBe(0);
    expect(queue.failedCount()).toBe(0);
  });

  it('reports a refused create once and sends it again only when the item changes or on flush', async () => {
    const { queue, calls, errors } = makeQueue(['refuse', 'refuse']);
    queue.set('a', { id: 'a', n: 1 });
    await vi.advanceTimersByTimeAsync(300_000);
    expect(calls).toHaveLength(1);
    expect(errors).toHaveLength(1);
    queue.set('a', { id: 'a', n: 2 });
    await vi.advanceTimersByTimeAsync(1_000);
    expect(calls).toHaveLength(2);
    expect(errors).toHaveLength(1);
    await queue.flush();
    expect(calls.map(([kind]) => kind)).toEqual(['create', 'create', 'create']);
    expect(queue.failedCount()).toBe(0);
  });

  it('creates an item wanted again after its delete under a new id, rekeyed before the create is sent', async () => {
    const { queue, calls, rekeys } = makeQueue();
    const saved = { id: 'a', n: 1 };
    queue.track('a', saved);
    queue.set('a', null);
    await vi.advanceTimersByTimeAsync(1_000);
    expect(calls).toEqual([['remove', 'a']]);
    queue.set('a', saved);
    await vi.advanceTimersByTimeAsync(1_000);
    expect(rekeys).toEqual([['a', 'new-1', 1]]);
    expect(calls[1]).toEqual(['create', { id: 'new-1', n: 1 }]);
    expect(queue.unsavedIds()).toEqual([]);
  });

  it('completes a flush once every request in flight has finished, while retry timers still wait', async () => {
    const { queue, calls, held } = makeQueue(['fail', 'hold']);
    queue.set('a', { id: 'a', n: 1 });
    queue.set('b', { id: 'b', n: 1 });
    await vi.advanceTimersByTimeAsync(1_000);
    // a failed and waits for its retry; b is in flight.
    let flushed = false;
    void queue.flush().then(() => (flushed = true));
    await tick();
    expect(calls.map(([kind, item]) => `${kind}:${(item as Item).id}`)).toEqual(['create:a', 'create:b', 'create:a']);
    expect(flushed).toBe(false);
    held[0]!();
    await tick();
    expect(flushed).toBe(true);
    expect(queue.pendingCount()).toBe(0);
  });

  it('sends a create the server answers 409 (it holds the id) again as an update', async () => {
    const { queue, calls, errors } = makeQueue(['conflict']);
    const item = { id: 'a', n: 1 };
    queue.set('a', item);
    await vi.advanceTimersByTimeAsync(1_000);
    await tick();
    expect(calls).toEqual([
      ['create', item],
      ['update', item],
    ]);
    expect(errors).toEqual([]);
    expect(queue.pendingCount()).toBe(0);
  });

  it('counts pending and failed ids for the status', async () => {
    const { queue } = makeQueue(['fail', 'hold']);
    queue.set('a', { id: 'a', n: 1 });
    queue.set('b', { id: 'b', n: 1 });
    expect([queue.pendingCount(), queue.failedCount()]).toEqual([2, 0]);
    await vi.advanceTimersByTimeAsync(1_000);
    expect([queue.pendingCount(), queue.failedCount()]).toEqual([2, 1]);
    let idle = false;
    void queue.whenIdle().then(() => (idle = true));
    await tick();
    expect(idle).toBe(false);
  });
});
