import { allTourPieces, allTours, checkTourRegistry } from '@lumenleaf/tour';
import { describe, expect, it } from 'vitest';
import { registerAppTours } from './registerAppTours';

describe('the shipped tour catalogue', () => {
  it('has no problem, and lists its tours and pieces in order', () => {
    registerAppTours();
    registerAppTours();
    expect(checkTourRegistry(allTourPieces(), allTours())).toEqual([]);
    expect(allTours().map((tour) => tour.id)).toEqual(['getting-started', 'whats-new-2027', 'library', 'reader', 'reader-view']);
    const listed = (area: string) => allTourPieces().filter((piece) => !piece.unlisted && piece.area === area).map((piece) => piece.title);
    expect(listed('library')).toEqual(['Cloud options', 'Clouds', 'Books', 'Search', 'Layout and settings']);
    expect(listed('reader')).toEqual([
      'Getting around',
      'Highlights and notes',
      'Add a note',
      'The notebook',
      'Comments on a page',
      'Drawing',
      'Bookmarks',
      'Search the book',
      'Contents',
      'Display settings',
    ]);
    expect(listed('readerView')).toEqual(['What Immersive Reader is', 'Read aloud', 'Translate', 'Grammar tools', 'Display settings', 'Write your own text']);
  });
});
