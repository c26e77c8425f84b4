import { allTourPieces, allTours, checkTourRegistry, getTour, getTourPiece, piecesInRun, planRun, type BookTourFacts, type TourContext } from '@lumenleaf/tour';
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

describe('the reader\'s tours as planned', () => {
  const pdf: BookTourFacts = { type: 'pdf', version: '3', hasOutline: true, readerViewOpen: false };
  const context = (online: boolean, book: BookTourFacts): TourContext => ({
    role: 'Student',
    has: (module) => ['Immersive', 'TTS', 'Drawing'].includes(module),
    platform: 'desktop',
    width: 'desktop',
    online,
    book,
  });
  const planned = (tour: string, online: boolean, book: BookTourFacts) => {
    registerAppTours();
    return planRun(piecesInRun(getTour(tour)!.pieces, getTourPiece), context(online, book), getTour(tour)).map((step) => step.pieceId ?? step.key);
  };

  it.each([
    ['a PDF online', true, pdf, true],
    ['a PDF offline', false, pdf, false],
  ])('Immersive Reader in %s: translation %s', (_case, online, book, translated) => {
    const pieces = planned('reader-view', online, book);
    expect(pieces).toContain('readerView.grammar');
    expect(pieces.includes('readerView.translate')).toBe(translated);
  });

  it.each(['reader', 'reader-view'])('%s plans to nothing in an EPUB', (tour) => {
    expect(planned(tour, true, { ...pdf, type: 'epub' })).toEqual([]);
  });
});
