import { describe, expect, it } from 'vitest';
import { getType } from './getType';

describe('getType', () => {
  it.each([
    ['https://content.example/lqs/bookbytes/atlas.pdf', 'PDF'],
    ['https://content.example/lqs/bookbytes/tales.epub', 'EPUB'],
    // Tested in order against the whole address, so ".epub" anywhere wins over ".pdf".
    ['https://content.example/book.pdf?source=x.epub', 'EPUB'],
    ['https://content.example/a.epub/b.pdf', 'EPUB'],
    ['https://content.example/cover.JPEG', 'IMAGE'],
    ['https://content.example/diagram.svg', 'IMAGE'],
    ['https://content.example/song.mp3', 'PLAYER'],
    ['https://content.example/clip.webm?t=3', 'PLAYER'],
    ['https://content.example/notes.docx', 'UNKNOWN'],
    ['', 'UNKNOWN'],
    [undefined, 'UNKNOWN'],
  ])('%s is %s', (url, type) => {
    expect(getType(url)).toBe(type);
  });
});
