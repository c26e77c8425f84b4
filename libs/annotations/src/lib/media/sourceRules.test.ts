import { describe, expect, it } from 'vitest';
import { fittingItems, matchingItems, titleFromFileName, type MediaSourceItem } from './sourceRules';

const item = (id: string, file: string, updated: string, extra: Partial<MediaSourceItem> = {}): MediaSourceItem => ({ id, title: id, downloadURI: `https://files.example/${file}`, updated, ...extra });

describe('the chooser’s own content', () => {
  const items = [
    item('song', 'song.mp3', '2026-01-02'),
    item('talk', 'talk.mp4', '2026-01-05'),
    item('photo', 'photo.png', '2026-01-04'),
    item('book', 'book.pdf', '2026-01-09'),
  ];

  it.each([
    ['media', ['talk', 'song']],
    ['image', ['photo']],
    ['any', ['talk', 'photo', 'song']],
  ] as const)('lists what fits %s, newest first', (kinds, ids) => {
    expect(fittingItems(items, [], kinds).map((each) => each.id)).toEqual(ids);
  });

  it('puts items uploaded here first in the merge and drops repeats by id', () => {
    const uploaded = [item('talk', 'talk-new.mp4', '2026-02-01')];
    const listed = fittingItems(items, uploaded, 'media');
    expect(listed.map((each) => each.downloadURI)).toEqual(['https://files.example/talk-new.mp4', 'https://files.example/song.mp3']);
  });

  it('finds items by title and author name', () => {
    const named = [item('a', 'a.mp3', '1', { title: 'Morning Birdsong', authorName: 'Tessa Morgan' }), item('b', 'b.mp3', '1', { title: 'Rain' })];
    expect(matchingItems(named, ' tessa ').map((each) => each.id)).toEqual(['a']);
    expect(matchingItems(named, '').map((each) => each.id)).toEqual(['a', 'b']);
  });

  it.each([
    ['my_summer-trip.final.mov', 'my summer trip.final'],
    ['__clip__.mp4', 'clip'],
    ['noextension', 'noextension'],
  ])('proposes the title of %s', (name, title) => {
    expect(titleFromFileName(name)).toBe(title);
  });
});
