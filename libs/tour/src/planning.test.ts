import { describe, expect, it } from 'vitest';
import { detourPlace, piecesFinishedByMove, piecesInRun, planDetour, planRun, runProgress, withDetour, withoutDetour } from './planning';
import type { PlannedStep, Tour, TourContext, TourDetour, TourPiece } from './records';

const context: TourContext = { role: 'Student', has: () => false, platform: 'desktop', width: 'desktop', online: true, library: { clouds: 2, books: 3 } };

const piece = (id: string, steps: string[], more: Partial<TourPiece> = {}): TourPiece => ({
  id,
  title: id,
  area: 'library',
  route: '/',
  version: 1,
  steps: steps.map((step) => ({ id: step, title: step, body: `${step} body` })),
  ...more,
});

const boom = () => {
  throw new Error('gate fails');
};
const keys = (steps: readonly PlannedStep[]) => steps.map((step) => step.key);

describe('planning a run', () => {
  const tour: Tour = {
    id: 'tour',
    title: 'Tour',
    description: '',
    intro: { id: 'welcome', title: 'Welcome', body: (c) => `Hello ${c.role}` },
    outro: { id: 'done', title: 'Done', body: (c) => `${c.library?.books} books` },
    pieces: [],
  };
  const find = (pieces: TourPiece[]) => (id: string) => pieces.find((candidate) => candidate.id === id);

  it.each([
    {
      name: 'a throwing step gate leaves the step out, a throwing piece gate the piece',
      pieces: [
        piece('a', ['one', 'two'], { steps: [{ id: 'one', title: '', body: '' }, { id: 'two', title: '', body: '', when: boom }] }),
        piece('b', ['three'], { when: boom }),
      ],
      entries: ['a', 'b'],
      want: ['intro:welcome', 'a:one', 'outro:done'],
    },
    {
      name: 'entry steps run in the piece order, whatever the order named',
      pieces: [piece('a', ['one', 'two', 'three'])],
      entries: [{ piece: 'a', steps: ['three', 'one'] }],
      want: ['intro:welcome', 'a:one', 'a:three', 'outro:done'],
    },
    {
      name: 'every piece gated out: no intro or outro alone',
      pieces: [piece('a', ['one'], { when: () => false }), piece('b', ['two'], { steps: [{ id: 'two', title: '', body: '', when: () => false }] })],
      entries: ['a', 'b'],
      want: [],
    },
    {
      name: 'an entry whose gate fails, and an unregistered piece, are left out',
      pieces: [piece('a', ['one']), piece('b', ['two'])],
      entries: ['a', { piece: 'b', when: () => false }, 'missing'],
      want: ['intro:welcome', 'a:one', 'outro:done'],
    },
  ])('$name', ({ pieces, entries, want }) => {
    expect(keys(planRun(piecesInRun(entries, find(pieces)), context, { ...tour, pieces: entries }))).toEqual(want);
  });

  it('works bodies out at once, the outro when it shows', () => {
    const plan = planRun([{ piece: piece('a', ['one']) }], context, tour);
    expect(plan[0]!.step.body).toBe('Hello Student');
    expect(typeof plan[2]!.step.body).toBe('function');
    const throwing = planRun([{ piece: piece('a', ['one'], { steps: [{ id: 'one', title: '', body: boom }] }) }], context);
    expect(throwing[0]!.step.body).toBe('');
  });

  it('keeps the gates of a later piece for when its steps come up; judges a piece without an entry gate at once', () => {
    const reader = piece('reader.basics', ['bars', 'back'], {
      area: 'reader',
      route: undefined,
      when: (c) => c.book?.type === 'pdf',
      steps: [
        { id: 'bars', title: '', body: (c) => `${c.width} bars` },
        { id: 'back', title: '', body: '', when: () => false },
      ],
    });
    const elsewhere = () => true;
    const later = planRun([{ piece: reader, when: () => true }], context, undefined, { elsewhere });
    expect(keys(later)).toEqual(['reader.basics:bars', 'reader.basics:back']);
    expect(typeof later[0]!.step.body).toBe('function');
    expect(later[0]!.pieceWhen!({ ...context, book: { type: 'pdf', version: '3', hasOutline: false, readerViewOpen: false } })).toBe(true);
    expect(later[0]!.area).toBe('reader');
    // Without an entry gate the piece is judged now, though its host is off screen.
    expect(planRun([{ piece: reader }], context, undefined, { elsewhere })).toEqual([]);
  });

  it('plans a detour without its pieces’ own detours, keyed under the offering step', () => {
    const inner: TourDetour = { label: 'deeper', title: 'Deeper', pieces: ['c'] };
    const detour: TourDetour = { label: 'More', title: 'More', pieces: [{ piece: 'b', steps: ['two'], detours: { two: inner } }] };
    const pieces = [piece('a', ['one']), piece('b', ['two', 'three'])];
    const [from] = planRun(piecesInRun([{ piece: 'a', detours: { one: detour } }], find(pieces)), context);
    expect(from!.detour).toBe(detour);
    const steps = planDetour(from!, find(pieces), context);
    expect(steps).toEqual([expect.objectContaining({ key: 'a:one>b:two', inDetour: { from: 'a:one', detour } })]);
    expect(steps[0]!.detour).toBeUndefined();
    expect(planDetour(steps[0]!, find(pieces), context)).toEqual([]);
  });
});

describe('detours in a run', () => {
  const step = (key: string, from?: string): PlannedStep => ({
    key,
    pieceId: key.split(':')[0],
    step: { id: key, title: key, body: '' },
    ...(from ? { inDetour: { from, detour: { label: 'More', title: 'More about it', pieces: [] } } } : {}),
  });
  const run = [step('a:1'), step('a:2'), step('b:1')];
  const detour = [step('a:2>c:1', 'a:2'), step('a:2>c:2', 'a:2')];

  it('taken twice, the second replaces the first; Next removes it', () => {
    const once = withDetour(run, 1, detour);
    expect(keys(once)).toEqual(['a:1', 'a:2', 'a:2>c:1', 'a:2>c:2', 'b:1']);
    expect(keys(withDetour(once, 1, detour.slice(0, 1)))).toEqual(['a:1', 'a:2', 'a:2>c:1', 'b:1']);
    expect(keys(withoutDetour(once, 1))).toEqual(keys(run));
    expect(withoutDetour(run, 1)).toBe(run);
  });

  it('places a card in its detour, steps passed over left out', () => {
    const steps = [step('a:1'), step('a:2'), step('a:3'), step('a:4'), ...[1, 2, 3, 4].map((n) => step(`a:4>c:${n}`, 'a:4')), step('b:1')];
    // The detour holds indices 4 to 7; index 5 was passed over.
    expect(detourPlace(steps, 6, [5])).toEqual({ index: 1, count: 3, title: 'More about it' });
    expect(detourPlace(steps, 2, [5])).toBeUndefined();
    expect(runProgress(steps, 8, [1, 5])).toEqual({ index: 3, count: 4 });
  });

  it.each([
    { name: 'forward into another piece finishes the one left', from: 1, to: 2, want: ['a'] },
    { name: 'forward inside a piece finishes nothing', from: 0, to: 1, want: [] },
    { name: 'off the end finishes the last piece', from: 2, to: 3, want: ['b'] },
    { name: 'back finishes nothing', from: 2, to: 1, want: [] },
    { name: 'a step of no piece finishes nothing', from: 0, to: 1, want: [], steps: [{ key: 'intro:x', step: { id: 'x', title: '', body: '' } }, step('a:1')] },
  ])('$name', ({ from, to, want, steps = run }) => {
    expect(piecesFinishedByMove(steps, from, to)).toEqual(want);
  });
});
