import { describe, expect, it } from 'vitest';
import { firstLoad } from './firstLoad';
import { pollDelayMs, pollingArmed } from './schedule';

function script(outcomes: boolean[], changeUserAfterWait?: number) {
  const log: string[] = [];
  let waits = 0;
  let current = true;
  return {
    log,
    steps: {
      refresh: async (visible: boolean) => {
        log.push(visible ? 'visible try' : 'quiet try');
        return outcomes.shift() ?? true;
      },
      stillCurrent: () => current,
      wait: async (ms: number) => {
        log.push(`wait ${ms}`);
        if (++waits === changeUserAfterWait) current = false;
      },
    },
  };
}

describe('firstLoad', () => {
  it.each([
    ['succeeds at once', [false], ['visible try']],
    ['fails once, then succeeds', [true, false], ['visible try', 'wait 2000', 'quiet try']],
    ['fails three times', [true, true, true], ['visible try', 'wait 2000', 'quiet try', 'wait 4000', 'quiet try']],
  ])('%s', async (_case, outcomes, expected) => {
    const { log, steps } = script(outcomes);
    await firstLoad(steps);
    expect(log).toEqual(expected);
  });

  it('stops when another user signs in during a wait', async () => {
    const { log, steps } = script([true, true, true], 1);
    await firstLoad(steps);
    expect(log).toEqual(['visible try', 'wait 2000']);
  });
});

describe('delta poll timing', () => {
  it.each([
    [true, 300, 1000, true],
    [false, 300, 1000, false],
    [true, 0, 1000, false],
    [true, 300, 0, false],
    [true, 300, undefined, false],
  ])('focus %s, interval %s, stamp %s: armed %s', (focus, interval, stamp, armed) => {
    expect(pollingArmed(focus, interval, stamp)).toBe(armed);
  });

  it('polls every interval, or every 300 s when the interval is no positive number', () => {
    expect(pollDelayMs(300)).toBe(300_000);
    expect(pollDelayMs(-5)).toBe(300_000);
    expect(pollDelayMs(Number.NaN)).toBe(300_000);
    expect(pollDelayMs(30)).toBe(30_000);
  });
});
