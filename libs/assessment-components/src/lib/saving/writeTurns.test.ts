import { describe, expect, it } from 'vitest';
import { hasTurnsPending, inTurn } from './writeTurns';

const later = () => new Promise((resolve) => setTimeout(resolve, 5));

describe('inTurn', () => {
  it('starts each write of a key after the one before it ended, failed ones included; other keys do not wait', async () => {
    const log: string[] = [];
    const write = (name: string, fail = false) => async () => {
      log.push(`${name} start`);
      await later();
      log.push(`${name} end`);
      if (fail) throw new Error(name);
      return name;
    };
    const first = inTurn('t1', write('one', true));
    const second = inTurn('t1', write('two'));
    const other = inTurn('t2', write('other'));
    await expect(first).rejects.toThrow('one');
    await expect(second).resolves.toBe('two');
    await other;
    expect(log.filter((line) => !line.startsWith('other'))).toEqual(['one start', 'one end', 'two start', 'two end']);
    expect(log.indexOf('other start')).toBeLessThan(log.indexOf('one end'));
    await later();
    expect(hasTurnsPending('t1')).toBe(false);
  });
});
