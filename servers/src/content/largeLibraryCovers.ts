// The covers of the large library that `seedLargeLibrary` makes for measurements, `/covers/bench-<n>.png`:
// a dozen colourings, made once each, so a page showing thousands of items loads real pictures. They are
// thumbnails at the size of the largest tile (11 rem, 176 px, at 3 : 4), as the content service keeps them.
import type { RequestHandler } from 'express';
import { generateCover } from './generate';

const COLOURINGS: [[number, number, number], [number, number, number]][] = Array.from({ length: 12 }, (_, index) => {
  const hue = (index * 30 * Math.PI) / 180;
  const channel = (shift: number, light: number) => Math.round(light * (0.5 + 0.5 * Math.cos(hue + shift)));
  return [
    [channel(0, 220), channel(2.1, 220), channel(4.2, 220)],
    [channel(0, 90), channel(2.1, 90), channel(4.2, 90)],
  ];
});

const TILE_WIDTH = 176;
const TILE_HEIGHT = 235;

export function largeLibraryCovers(): RequestHandler {
  const made = new Map<number, Buffer>();
  return (req, res, next) => {
    const match = /^\/covers\/bench-(\d+)\.png$/.exec(req.path);
    if (!match || (req.method !== 'GET' && req.method !== 'HEAD')) return next();
    const colouring = Number(match[1]) % COLOURINGS.length;
    let png = made.get(colouring);
    if (!png) {
      png = generateCover({ fileName: `bench-${colouring}`, title: '', author: '', kind: 'pdf', cover: COLOURINGS[colouring]!, size: 1 }, TILE_WIDTH, TILE_HEIGHT);
      made.set(colouring, png);
    }
    res.type('image/png').set('cache-control', 'public, max-age=3600').send(png);
  };
}
