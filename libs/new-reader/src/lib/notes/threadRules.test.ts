import { describe, expect, it } from 'vitest';
import { highlightLines, initialsOf, itemLabel, itemVerb, pipTops } from './threadRules';

describe('itemLabel and itemVerb', () => {
  it.each<[string, { type?: string; data?: unknown }, string, string]>([
    ['a highlight', { type: 'Text' }, 'Highlight', 'added this'],
    ['a highlight without a type', {}, 'Highlight', 'added this'],
    ['a drawing', { type: 'Path' }, 'Drawing', 'drew this'],
    ['a text box by its words', { type: 'OverlayText', data: { text: '<p>Look&nbsp;<b>here</b></p>\n  now ' } }, 'Look here now', 'wrote this'],
    ['an empty text box', { type: 'OverlayText', data: { text: '<p>&nbsp;</p>' } }, 'Text box', 'wrote this'],
    ['a rectangle', { type: 'Rectangle' }, 'Area highlight', 'highlighted this'],
    ['an ellipse', { type: 'Circle' }, 'Area highlight', 'highlighted this'],
    ['an image', { type: 'Image' }, 'Image', 'added this'],
    ['an upper-case MP3 with a query', { type: 'Media', data: { url: 'https://x.example/clip.MP3?sig=1#t=2' } }, 'Audio', 'added this'],
    ['an m4a', { type: 'Media', data: { url: '/a/b.m4a' } }, 'Audio', 'added this'],
    ['an MP4', { type: 'Media', data: { url: 'https://x.example/clip.mp4' } }, 'Video', 'added this'],
    ['a media item with "mp3" only in its query', { type: 'Media', data: { url: 'https://x.example/play?file=a.mp3' } }, 'Video', 'added this'],
    ['a rich note', { type: 'HTML' }, 'Rich note', 'added this'],
    ['something else', { type: 'Sticker' }, 'Annotation', 'added this'],
  ])('%s', (_name, annotation, label, verb) => {
    expect(itemLabel(annotation)).toBe(label);
    expect(itemVerb(annotation)).toBe(verb);
  });
});

describe('initialsOf', () => {
  it.each([
    [{ firstName: ' ava ', lastName: 'patel' }, 'AP'],
    [{ firstName: 'Sam', lastName: '' }, 'S'],
    [{ firstName: '', lastName: '  ' }, '?'],
    [undefined, '?'],
    [null, '?'],
  ])('%j', (person, initials) => expect(initialsOf(person)).toBe(initials));
});

describe('highlightLines', () => {
  it.each<[string, Parameters<typeof highlightLines>[0], ReturnType<typeof highlightLines>]>([
    ['nothing', undefined, []],
    ['empty boxes dropped', [{ x: 0, y: 0, width: 0, height: 10 }, { left: 1, top: 1, width: 5, height: 0 }], []],
    [
      'two pieces of one line joined, the next line apart',
      [
        { left: 50, top: 10, width: 30, height: 12 },
        { x: 10, y: 11, width: 30, height: 10 },
        { left: 10, top: 30, width: 60, height: 12 },
      ],
      [
        { left: 10, top: 10, width: 70, height: 12 },
        { left: 10, top: 30, width: 60, height: 12 },
      ],
    ],
    [
      'a small box beside a tall one joins only when its centre is near enough',
      [
        { left: 0, top: 0, width: 10, height: 20 },
        { left: 20, top: 6, width: 10, height: 6 },
        { left: 40, top: 14, width: 10, height: 6 },
      ],
      [
        { left: 0, top: 0, width: 30, height: 20 },
        { left: 40, top: 14, width: 10, height: 6 },
      ],
    ],
  ])('%s', (_name, rects, lines) => expect(highlightLines(rects)).toEqual(lines));
});

describe('pipTops', () => {
  it.each<[string, number[], number, number[]]>([
    ['three lines 10 px apart land 26 px apart', [100, 110, 120], 1, [100, 126, 152]],
    ['the first clear of the corner button', [0, 5], 1, [12, 38]],
    ['far apart stay level with their threads, zoomed', [100, 300], 2, [200, 600]],
    ['none', [], 1, []],
  ])('%s', (_name, tops, scale, placed) => expect(pipTops(tops, scale)).toEqual(placed));
});
