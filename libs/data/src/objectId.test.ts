import { describe, expect, it } from 'vitest';
import { isObjectId, newObjectId } from './objectId';

describe('newObjectId', () => {
  it('makes 24 lower-case hex digits that start with the time in seconds', () => {
    const before = Math.floor(Date.now() / 1000);
    const id = newObjectId();
    const after = Math.floor(Date.now() / 1000);
    expect(isObjectId(id)).toBe(true);
    const seconds = parseInt(id.slice(0, 8), 16);
    expect(seconds).toBeGreaterThanOrEqual(before);
    expect(seconds).toBeLessThanOrEqual(after);
  });

  it('never gives the same id twice', () => {
    const ids = Array.from({ length: 2000 }, newObjectId);
    expect(new Set(ids).size).toBe(ids.length);
  });

  it.each([
    ['65a1b2c3d4e5f60718293a4b', true],
    ['65A1B2C3D4E5F60718293A4B', false],
    ['65a1b2c3d4e5f60718293a4', false],
    ['temp-1700000000000-abc', false],
  ])('isObjectId(%s) is %s', (id, expected) => expect(isObjectId(id)).toBe(expected));
});
