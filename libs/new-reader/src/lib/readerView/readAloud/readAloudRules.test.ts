import { describe, expect, it } from 'vitest';
import { fallbackMessage, nextRate, speedLabel } from './readAloudRules';

describe('the speed cycle', () => {
  it.each([
    [0.75, 1],
    [1, 1.25],
    [1.25, 1.5],
    [1.5, 2],
    [2, 0.75],
  ])('%s → %s', (rate, next) => {
    expect(nextRate(rate)).toBe(next);
  });
  it('names the button by the rate and the next', () => {
    expect(speedLabel(2)).toBe('Speed 2 times. Change to 0.75 times');
  });
});

describe('fallback messages', () => {
  it.each([
    ['unavailable:limit', 'You’ve used today’s allowance of online voices, so a voice on this device is reading.'],
    ['unavailable:absent', 'Online voices aren’t available, so a voice on this device is reading.'],
    ['unavailable:something', 'Online voices aren’t working right now, so a voice on this device is reading.'],
  ])('%s', (error, message) => {
    expect(fallbackMessage(error)).toBe(message);
  });
});
