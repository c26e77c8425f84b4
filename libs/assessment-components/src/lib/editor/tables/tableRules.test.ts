import { afterEach, describe, expect, test, vi } from 'vitest';
import { columnHeaderLabel, insertColumnsLabel, insertRowsLabel, resetWidths, resizedHeight, resizedWidth, rowHeaderLabel, settledSampler } from './tableRules';

test.each([
  ['a column narrowed past its least width', resizedWidth(400, -350), 92],
  ['a column widened', resizedWidth(400, 25.4), 425],
  ['a row lowered past its least height', resizedHeight(40, -30), 33],
  ['a row made taller', resizedHeight(40, 10), 50],
])('%s', (_name, got, wanted) => expect(got).toBe(wanted));

test('a reset gives every column the area divided by their number, rounded down', () => {
  expect(resetWidths(1000, 3)).toEqual([333, 333, 333]);
});

test.each([
  [insertRowsLabel(1, 'above'), 'Insert row above'],
  [insertRowsLabel(3, 'below'), 'Insert 3 rows below'],
  [insertColumnsLabel(1, 'left'), 'Insert column left'],
  [insertColumnsLabel(2, 'right'), 'Insert 2 columns right'],
  [rowHeaderLabel(false), 'Add row header'],
  [columnHeaderLabel(true), 'Remove column header'],
])('%s', (got, wanted) => expect(got).toBe(wanted));

describe('the pointer sampler', () => {
  afterEach(() => vi.useRealTimers());

  test('samples 50 ms after the pointer stops, and at least every 250 ms while it moves', () => {
    vi.useFakeTimers();
    const sample = vi.fn();
    const sampler = settledSampler<number>(sample);
    sampler.push(1);
    vi.advanceTimersByTime(49);
    expect(sample).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(sample).toHaveBeenLastCalledWith(1);
    sample.mockClear();
    // Moving every 20 ms: never still for 50 ms, yet sampled within each 250 ms.
    for (let at = 0; at < 600; at += 20) {
      sampler.push(at);
      vi.advanceTimersByTime(20);
    }
    expect(sample.mock.calls.length).toBeGreaterThanOrEqual(2);
    sampler.cancel();
  });
});
