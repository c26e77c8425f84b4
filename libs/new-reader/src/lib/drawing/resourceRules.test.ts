import { describe, expect, it } from 'vitest';
import { SHORTS_RATIO } from '@lumenleaf/annotations';
import { MAX_NATIVE_MEDIA_BYTES, mediaFileType, placeResource, rectForVariant, uploadProblem } from './resourceRules';

const zero = { x: 0, y: 0, width: 0, height: 0 };
const image = (rect = zero) => ({ type: 'Image', data: { url: 'https://x.test/a.png', rect } });
const clip = (url: string, variant = 'Embedded', rect = zero) => ({ type: 'Media', data: { url, variant, rect } });
const page = { width: 600, height: 800 };

describe('placeResource', () => {
  it.each([
    ['an image, centred', image(), page, undefined, { x: 180, y: 310, width: 240, height: 180 }],
    ['a 16:9 clip', clip('https://x.test/a.mp4'), page, 16 / 9, { x: 140, y: 310, width: 320, height: 180 }],
    ['a Shorts link stands upright', clip('https://www.youtube.com/shorts/abcdefghijk'), page, SHORTS_RATIO, { x: 210, y: 240, width: 180, height: 320 }],
    ['an icon sits 14 from the right, halfway down', clip('https://x.test/a.mp4', 'Icon'), page, 16 / 9, { x: 546, y: 380, width: 40, height: 40 }],
    ['an audio clip is a player bar', clip('https://x.test/a.MP3'), page, undefined, { x: 150, y: 373, width: 300, height: 54 }],
    ['a clip of unknown shape', clip('https://x.test/a'), page, undefined, { x: 140, y: 310, width: 320, height: 180 }],
    ['its own size is kept', image({ x: 5, y: 5, width: 100, height: 50 }), page, undefined, { x: 250, y: 375, width: 100, height: 50 }],
    ['an icon ignores its own size', clip('https://x.test/a.mp4', 'Icon', { x: 0, y: 0, width: 300, height: 200 }), page, 16 / 9, { x: 546, y: 380, width: 40, height: 40 }],
    ['on a page 200 wide, an image shrinks to 80 %', image(), { width: 200, height: 300 }, undefined, { x: 20, y: 90, width: 160, height: 120 }],
    ['a low page shrinks it by its height', image(), { width: 600, height: 100 }, undefined, { x: 246.67, y: 10, width: 106.67, height: 80 }],
  ])('%s', (_case, record, pageSize, ratio, rect) => {
    expect(placeResource(record, pageSize, ratio)).toEqual(rect);
  });
});

describe('rectForVariant', () => {
  it.each([
    ['to an icon about its centre', { x: 100, y: 100, width: 320, height: 180 }, 'Icon', undefined, false, { x: 240, y: 170, width: 40, height: 40 }],
    ['back on the page at 16:9', { x: 240, y: 170, width: 40, height: 40 }, 'Embedded', undefined, false, { x: 100, y: 100, width: 320, height: 180 }],
    ['an upright Short', { x: 240, y: 170, width: 40, height: 40 }, 'Embedded', SHORTS_RATIO, false, { x: 170, y: 30, width: 180, height: 320 }],
    ['audio as a bar', { x: 240, y: 170, width: 40, height: 40 }, 'Embedded', undefined, true, { x: 110, y: 163, width: 300, height: 54 }],
    ['kept off the top-left edges', { x: 0, y: 0, width: 40, height: 40 }, 'Embedded', undefined, false, { x: 0, y: 0, width: 320, height: 180 }],
  ] as const)('%s', (_case, rect, variant, ratio, audio, next) => {
    expect(rectForVariant(rect, variant, ratio, audio)).toEqual(next);
  });
});

describe('mediaFileType and uploadProblem', () => {
  it.each([
    ['clip.MP4', { mimeType: 'video/mp4', extension: 'mp4' }],
    ['a.b.mov', { mimeType: 'video/quicktime', extension: 'mov' }],
    ['song.m4a', { mimeType: 'audio/mp4', extension: 'm4a' }],
    ['photo.jpeg', { mimeType: 'image/jpeg', extension: 'jpeg' }],
    ['page.html', undefined],
    ['noextension', undefined],
  ])('%s is %o', (name, type) => {
    expect(mediaFileType({ name })).toEqual(type);
  });

  const MB = 1024 * 1024;
  it.each([
    ['a 30 MB picture', { name: 'big.png', size: 30 * MB }, false, 'This file is too big to upload: images can be up to 25 MB.'],
    ['a 25 MB picture', { name: 'ok.png', size: 25 * MB }, true, undefined],
    [
      'a 200 MB video in the app',
      { name: 'film.mp4', size: 200 * MB },
      true,
      'This file is too big to upload: video and audio can be up to 150 MB in the app (use Lumenleaf in a web browser for bigger files).',
    ],
    ['a 200 MB video in a browser, left to the server', { name: 'film.mp4', size: 200 * MB }, false, undefined],
    ['a clip of exactly the app limit', { name: 'film.webm', size: MAX_NATIVE_MEDIA_BYTES }, true, undefined],
    ['an unknown type', { name: 'notes.txt', size: 10 }, true, 'Choose an image (JPG, PNG, GIF, WebP), video (MP4, WebM, MOV) or audio (MP3, WAV, M4A) file.'],
  ])('%s', (_case, file, insideShell, problem) => {
    expect(uploadProblem(file, insideShell, 'Lumenleaf')).toBe(problem);
  });
});
