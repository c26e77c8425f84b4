import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ARRIVAL_TIMEOUT_MS, createPositionTracker, isReaderPositionWrite, queryWithPlace, SETTLE_MS } from './positionTracker';

/** A tracker over an address of its own, as the router holds it. */
function track(query: string, placeBefore?: string) {
  const address = { query };
  const writes: string[] = [];
  const requests: string[] = [];
  const tracker = createPositionTracker({
    placeBefore,
    query: () => address.query,
    write: (next) => {
      writes.push(next);
      address.query = next;
      tracker.queryChanged(true);
    },
    go: (place) => requests.push(place),
  });
  const navigate = (next: string) => {
    address.query = next;
    tracker.queryChanged(false);
  };
  return { tracker, writes, requests, navigate, address };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('arrival', () => {
  it('writes nothing until the reader reaches the page the address names, then mirrors the place it settles on', () => {
    const { tracker, writes } = track('?p=12');
    tracker.placeReported('1');
    vi.advanceTimersByTime(SETTLE_MS * 2);
    expect(writes).toEqual([]);
    tracker.placeReported('12');
    tracker.placeReported('13');
    vi.advanceTimersByTime(SETTLE_MS - 1);
    expect(writes).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(writes).toEqual(['?p=13']);
  });

  it('gives up arriving 5 s after the first report, not after the start, for a page the book lacks', () => {
    const { tracker, writes } = track('?p=900');
    vi.advanceTimersByTime(ARRIVAL_TIMEOUT_MS * 3);
    tracker.placeReported('1');
    vi.advanceTimersByTime(ARRIVAL_TIMEOUT_MS - 1);
    expect(writes).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(writes).toEqual(['?p=1']);
  });

  it('without `p`, arrives at the first place that differs from the place before', () => {
    const { tracker, writes } = track('', '4');
    tracker.placeReported('4');
    vi.advanceTimersByTime(SETTLE_MS);
    expect(writes).toEqual([]);
    tracker.placeReported('6');
    vi.advanceTimersByTime(SETTLE_MS);
    expect(writes).toEqual(['?p=6']);
  });
});

describe('mirror', () => {
  it('waits for the place to stay 800 ms, writing the last of a burst once', () => {
    const { tracker, writes } = track('?p=2');
    tracker.placeReported('2');
    for (const page of ['3', '4', '5']) {
      tracker.placeReported(page);
      vi.advanceTimersByTime(SETTLE_MS / 2);
    }
    vi.advanceTimersByTime(SETTLE_MS);
    expect(writes).toEqual(['?p=5']);
  });

  it.each([
    ['a note link with `p` drops the note once the reader moves', '?p=7&note=n1&comment=c1', '?p=8'],
    ['a note link without `p` keeps the note on its first write', '?note=n1&comment=c1', '?note=n1&comment=c1&p=8'],
  ])('%s', (_case, query, written) => {
    const { tracker, writes } = track(query);
    tracker.placeReported('7');
    tracker.placeReported('8');
    vi.advanceTimersByTime(SETTLE_MS);
    expect(writes).toEqual([written]);
  });
});

describe('follow', () => {
  it('follows a `p` the reader did not write, arriving again, and skips its own writes', () => {
    const { tracker, writes, requests, navigate } = track('?p=3');
    tracker.placeReported('3');
    tracker.placeReported('4');
    vi.advanceTimersByTime(SETTLE_MS);
    expect(writes).toEqual(['?p=4']);
    expect(requests).toEqual([]);

    // Back to the entry with p=3, or a link to p=9: followed; on the way nothing is written.
    navigate('?p=9');
    expect(requests).toEqual(['9']);
    expect(tracker.arriving).toBe(true);
    tracker.placeReported('5');
    vi.advanceTimersByTime(SETTLE_MS);
    expect(writes).toEqual(['?p=4']);
    tracker.placeReported('9');
    expect(tracker.arriving).toBe(false);

    // A `p` that is the place already asks for nothing.
    navigate('?p=9&x=1');
    expect(requests).toEqual(['9']);
  });
});

describe('the marks and the written query', () => {
  it.each([
    [{ readerPosition: true }, true],
    [{ readerPosition: 'yes' }, false],
    [null, false],
    [undefined, false],
  ])('isReaderPositionWrite(%j) is %s', (state, expected) => expect(isReaderPositionWrite(state)).toBe(expected));

  it('keeps the other keys of the query', () => {
    expect(queryWithPlace('?utm=mail&p=1', '2')).toBe('?utm=mail&p=2');
  });
});
