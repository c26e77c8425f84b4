import { allTourPieces, allTours, checkTourRegistry } from '@lumenleaf/tour';
import { describe, expect, it } from 'vitest';
import { registerAppTours } from './registerAppTours';

// The reader's and the reader view's pieces come with the reader; until they land, these are the only
// problems the shipped catalogue may have.
const AWAITED = [
  'reader.basics',
  'reader.notesIntro',
  'reader.notebook',
  'readerView.open',
  'reader.contents',
  'reader.search',
  'reader.bookmarks',
  'reader.tryNote',
  'readerView.readAloud',
  'readerView.translate',
  'readerView.grammar',
  'readerView.display',
  'reader.whatsNew',
  'readerView.whatsNew',
  'reader.highlights',
  'reader.comments',
  'reader.drawing',
  'reader.display',
  'readerView.ownText',
];

describe('the shipped tour catalogue', () => {
  it('has no problem but the awaited reader and reader-view pieces', () => {
    registerAppTours();
    registerAppTours();
    const problems = checkTourRegistry(allTourPieces(), allTours());
    const missing = new Set(problems.map((problem) => /^tour [\w-]+: no piece ([\w.]+)$/.exec(problem)?.[1] ?? problem));
    expect([...missing].sort()).toEqual([...AWAITED].sort());
    expect(allTours().map((tour) => tour.id)).toEqual(['getting-started', 'whats-new-2027', 'library', 'reader', 'reader-view']);
    expect(allTourPieces().filter((piece) => !piece.unlisted).map((piece) => piece.title)).toEqual(['Cloud options', 'Clouds', 'Books', 'Search', 'Layout and settings']);
  });
});
