import { describe, expect, it } from 'vitest';
import { searchShortcut } from './searchShortcut';

describe('the search shortcut the tours name', () => {
  it.each([
    ['MacIntel', '⌘ + K'],
    ['iPhone', '⌘ + K'],
    ['iPad', '⌘ + K'],
    ['iPod touch', '⌘ + K'],
    ['Linux x86_64', 'Ctrl + K'],
    ['Win32', 'Ctrl + K'],
    ['', 'Ctrl + K'],
  ])('%s: %s', (platform, shortcut) => {
    expect(searchShortcut(platform)).toBe(shortcut);
  });
});
