import { describe, expect, it } from 'vitest';
import { readerViewOffered } from './ImmersiveReaderButton';

describe('readerViewOffered', () => {
  it.each([
    ['an open PDF for a user with the module', ['TTS', 'Immersive'], { pdf: true, epub: false }, true],
    ['a showing EPUB', ['Immersive'], { pdf: false, epub: true }, true],
    ['no book open yet', ['Immersive'], { pdf: false, epub: false }, false],
    ['a user without the module', ['TTS', 'Drawing'], { pdf: true, epub: false }, false],
    ['a user without any module list', undefined, { pdf: true, epub: false }, false],
    ['modules are names, matched exactly', ['immersive'], { pdf: true, epub: false }, false],
  ])('%s', (_, modules, open, expected) => expect(readerViewOffered(modules, open)).toBe(expected));
});
