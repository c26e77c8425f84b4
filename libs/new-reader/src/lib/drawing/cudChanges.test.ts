import { describe, expect, it } from 'vitest';
import { bufferAdd, bufferDelete, bufferedIds, bufferUpdate, emptyBuffer, mergeGiven, revertTo } from './cudChanges';

interface R {
  id: string;
  v: number;
}
const idOf = (record: R) => record.id;
const r = (id: string, v = 0): R => ({ id, v });

describe('the change buffer', () => {
  it('folds an update of an added record into the add, and a delete of it into nothing', () => {
    let buffer = bufferAdd(emptyBuffer<R>(), r('a'), idOf);
    buffer = bufferUpdate(buffer, r('a', 1), idOf);
    expect(buffer).toEqual({ added: [r('a', 1)], updated: [], deleted: [] });
    buffer = bufferDelete(buffer, 'a', idOf);
    expect(buffer).toEqual({ added: [], updated: [], deleted: [] });
  });

  it('keeps one update per id, newest first, and drops it for a delete', () => {
    let buffer = bufferUpdate(emptyBuffer<R>(), r('a', 1), idOf);
    buffer = bufferUpdate(buffer, r('b', 1), idOf);
    buffer = bufferUpdate(buffer, r('a', 2), idOf);
    expect(buffer.updated).toEqual([r('a', 2), r('b', 1)]);
    buffer = bufferDelete(buffer, 'b', idOf);
    expect(buffer).toEqual({ added: [], updated: [r('a', 2)], deleted: ['b'] });
    expect([...bufferedIds(buffer, idOf)].sort()).toEqual(['a', 'b']);
  });
});

describe('the shown list', () => {
  it.each([
    ['takes the given state when nothing is protected', [r('a', 1), r('b', 1)], [r('a', 9)], [], [r('a', 1), r('b', 1)]],
    ['keeps the local version of a protected id against a stale echo', [r('a', 1), r('b', 1)], [r('a', 9), r('b', 0)], ['a'], [r('a', 9), r('b', 1)]],
    ['leaves out a protected id deleted locally', [r('a', 1), r('b', 1)], [r('b', 1)], ['a'], [r('b', 1)]],
    ['puts a protected id added locally first', [r('b', 1)], [r('n', 1), r('b', 1)], ['n'], [r('n', 1), r('b', 1)]],
  ])('%s', (_name, given, shown, protectedIds, expected) => {
    expect(mergeGiven(given, shown, new Set(protectedIds), idOf)).toEqual(expected);
  });

  it.each([
    ['a failed add goes', [r('n'), r('a')], 'n', undefined, [r('a')]],
    ['a failed delete comes back first', [r('a')], 'b', r('b', 3), [r('b', 3), r('a')]],
    ['a failed update snaps back to the server\'s', [r('a', 9), r('b')], 'a', r('a', 1), [r('a', 1), r('b')]],
  ])('revert: %s', (_name, shown, id, server, expected) => {
    expect(revertTo(shown, id, server, idOf)).toEqual(expected);
  });
});
