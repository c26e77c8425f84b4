import { findIconDefinition, type IconName } from '@fortawesome/fontawesome-svg-core';
import { expect, it } from 'vitest';
import { registeredIcons } from './icons';

// Three of the 55 are other names of the same picture (close and xmark, search and magnifying glass, the two
// play circles).
it('registers the 55 solid icons, findable by the names pages use', () => {
  expect(registeredIcons).toHaveLength(55);
  expect(new Set(registeredIcons.map((icon) => icon.iconName)).size).toBe(52);
  for (const name of ['magnifying-glass', 'search', 'xmark', 'close', 'book-open-reader', 'triangle-exclamation', 'warning'] as IconName[]) {
    expect(findIconDefinition({ prefix: 'fas', iconName: name }), name).toBeDefined();
  }
});
