import { afterEach, describe, expect, it } from 'vitest';
import { emptyTourState, hasSeenPiece, markPiece, mergeTourStates, parseTourState, readLocalTourState, sameTourState, writeLocalTourState } from './progress';
import type { TourState } from './records';

const state = (pieces: TourState['pieces'], offer?: TourState['offer']): TourState => parseTourState({ pieces, offer })!;
const DAY = (n: number) => `2026-03-0${n}T10:00:00.000Z`;

describe('merging two copies', () => {
  it.each([
    {
      name: 'the later mark of each piece wins, by its later date',
      a: state({ x: { version: 1, finished: DAY(2) }, y: { version: 1, dismissed: DAY(5) } }),
      b: state({ x: { version: 1, dismissed: DAY(3) }, z: { version: 2, finished: DAY(1) } }),
      want: { x: { version: 1, dismissed: DAY(3) }, y: { version: 1, dismissed: DAY(5) }, z: { version: 2, finished: DAY(1) } },
    },
    {
      name: 'a tie keeps the first copy’s record',
      a: state({ x: { version: 1, finished: DAY(2) } }),
      b: state({ x: { version: 2, dismissed: DAY(2) } }),
      want: { x: { version: 1, finished: DAY(2) } },
    },
    { name: 'a missing copy counts as empty', a: undefined, b: state({ x: { version: 1, finished: DAY(1) } }), want: { x: { version: 1, finished: DAY(1) } } },
  ])('$name', ({ a, b, want }) => {
    expect({ ...mergeTourStates(a, b).pieces }).toEqual(want);
  });

  it('takes the later offer answer, and compares states whatever the order of their pieces', () => {
    const a = state({ x: { version: 1, finished: DAY(1) }, y: { version: 1, finished: DAY(2) } }, { answer: 'started', at: DAY(1) });
    const b = state({ y: { version: 1, finished: DAY(2) }, x: { version: 1, finished: DAY(1) } }, { answer: 'never', at: DAY(4) });
    expect(mergeTourStates(a, b).offer).toEqual({ answer: 'never', at: DAY(4) });
    expect(sameTourState(a, { ...b, offer: a.offer })).toBe(true);
    expect(sameTourState(a, b)).toBe(false);
  });
});

describe('marking a piece', () => {
  it.each([
    { name: 'dismissed over finished at the same version keeps finished', held: { version: 2, finished: DAY(1) }, version: 2, how: 'dismissed', want: { version: 2, finished: DAY(1) } },
    { name: 'dismissed over finished at a lower version replaces it', held: { version: 1, finished: DAY(1) }, version: 2, how: 'dismissed', want: { version: 2, dismissed: DAY(9) } },
    { name: 'finished over dismissed drops the dismissed date', held: { version: 1, dismissed: DAY(1) }, version: 1, how: 'finished', want: { version: 1, finished: DAY(9) } },
  ] as const)('$name', ({ held, version, how, want }) => {
    const before = state({ x: held });
    const after = markPiece(before, 'x', version, how, DAY(9));
    expect(after.pieces.x).toEqual(want);
    if (how === 'dismissed' && held.version >= version) expect(after).toBe(before);
    expect(hasSeenPiece(after, 'x', version)).toBe(true);
    expect(hasSeenPiece(after, 'x', version + 1)).toBe(false);
  });
});

describe('reading a stored or synced state', () => {
  it.each([
    { name: 'pieces as a list is no state', value: { pieces: [{ version: 1 }] }, want: undefined },
    { name: 'no pieces is no state', value: { offer: { answer: 'never', at: DAY(1) } }, want: undefined },
    { name: 'a list is no state', value: [], want: undefined },
    {
      name: 'records with a non-number version go; dates longer than 40 characters are dropped',
      value: {
        pieces: {
          a: { version: '1', finished: DAY(1) },
          b: { version: Number.NaN },
          c: { version: 1, finished: `${DAY(1)}${'x'.repeat(17)}`, dismissed: DAY(2) },
          d: 'finished',
        },
      },
      want: { pieces: { c: { version: 1, dismissed: DAY(2) } } },
    },
    {
      name: 'an offer survives only with a known answer and a short date',
      value: { pieces: {}, offer: { answer: 'maybe', at: DAY(1) } },
      want: { pieces: {} },
    },
  ])('$name', ({ value, want }) => {
    const parsed = parseTourState(value);
    expect(parsed === undefined ? undefined : { ...parsed, pieces: { ...parsed.pieces } }).toEqual(want);
  });

  it('keeps "__proto__" as a plain id that matches nothing else', () => {
    const parsed = parseTourState(JSON.parse('{"pieces": {"__proto__": {"version": 1, "finished": "2026-03-01"}}}'))!;
    expect(Object.keys(parsed.pieces)).toEqual(['__proto__']);
    expect(hasSeenPiece(parsed, 'toString', 0)).toBe(false);
    expect(hasSeenPiece(emptyTourState(), 'constructor', 0)).toBe(false);
  });
});

describe('the device copy', () => {
  afterEach(() => localStorage.clear());

  it('is kept per user, and anything unreadable counts as none', () => {
    const saved = state({ x: { version: 1, finished: DAY(1) } });
    writeLocalTourState('u1', saved);
    expect(localStorage.getItem('lumenleaf.tours.u1')).toBe(JSON.stringify(saved));
    expect(sameTourState(readLocalTourState('u1'), saved)).toBe(true);
    expect(readLocalTourState('u2')).toBeUndefined();
    localStorage.setItem('lumenleaf.tours.u3', '{not json');
    expect(readLocalTourState('u3')).toBeUndefined();
  });
});
