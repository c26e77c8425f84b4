// The application's five tours, chaining the areas' pieces, with their welcome and closing cards and the
// detours offered beside Next. Entries marked with the library's book go into the reader, so their
// gates wait until each of their steps comes up there.
import type { Tour, TourContext, TourDetour, TourEntry, TourStep } from '@lumenleaf/tour';

const END_BODY = 'To revisit this or any other tour, select the ‘?’ icon in the bottom-right corner at any time.';
const outro = (title: string): TourStep => ({ id: 'done', title, body: END_BODY });
const hasFirstPdf = (context: TourContext) => context.library?.firstPdf !== undefined;
const inTheBook = (entry: Exclude<TourEntry, string>): TourEntry => ({ ...entry, when: hasFirstPdf });

const moreAboutClouds: TourDetour = {
  label: 'More about clouds',
  title: 'My clouds',
  pieces: [{ piece: 'library.cloud', steps: ['fold', 'actions'] }, 'library.pageControls', { piece: 'library.layout', steps: ['layout'] }],
};
const moreWaysAround: TourDetour = {
  label: 'More ways to get around',
  title: 'Getting around',
  pieces: [{ piece: 'reader.basics', steps: ['link'] }, 'reader.contents', 'reader.search', 'reader.bookmarks'],
};
const addANote: TourDetour = { label: 'Show me how to add a note', title: 'Adding a note', pieces: ['reader.tryNote'] };
const immersiveReader: TourDetour = {
  label: 'Show me Immersive Reader',
  title: 'Immersive Reader',
  pieces: [
    { piece: 'readerView.open', steps: ['pages', 'toolbar'] },
    'readerView.readAloud',
    'readerView.translate',
    'readerView.grammar',
    'readerView.display',
    { piece: 'readerView.open', steps: ['close'] },
  ],
};

export const appTours: readonly Tour[] = [
  {
    id: 'getting-started',
    title: 'Getting started',
    description: 'Learn the basics: explore your clouds, then look inside a book.',
    intro: {
      id: 'welcome',
      title: 'Welcome',
      body: 'Here’s a quick tour of where everything is. Select Next to continue, or press Esc to exit at any time. If there’s more to explore, a card will invite you to take a closer look.',
    },
    outro: outro('End of ‘Getting started’'),
    pieces: [
      { piece: 'library.cloud', steps: ['cloud', 'cloud-staff', 'empty', 'empty-staff'], detours: { cloud: moreAboutClouds, 'cloud-staff': moreAboutClouds } },
      'library.bookTile',
      'library.search',
      { piece: 'library.layout', steps: ['account'] },
      'library.openBook',
      inTheBook({ piece: 'reader.basics', steps: ['bars', 'back', 'pages'], detours: { pages: moreWaysAround } }),
      inTheBook({ piece: 'reader.notesIntro', detours: { notes: addANote } }),
      inTheBook({ piece: 'reader.notebook', steps: ['button'] }),
      inTheBook({ piece: 'readerView.open', steps: ['button'], detours: { button: immersiveReader } }),
    ],
  },
  {
    id: 'whats-new-2027',
    title: 'What’s new in 2027',
    description: 'Used the app before? See what’s changed and discover what’s new.',
    intro: {
      id: 'welcome',
      title: 'What’s new in 2027',
      body: 'The app has had a major update. This tour highlights what’s changed, including the bookshelf (the clouds page), notes (annotations), notifications, and the Immersive Reader. Select Next to continue or press Esc to exit the tour.',
    },
    outro: outro('End of ‘What’s new’'),
    pieces: [
      'library.whatsNew',
      inTheBook({ piece: 'reader.whatsNew', detours: { notes: addANote } }),
      inTheBook({ piece: 'readerView.whatsNew', detours: { button: immersiveReader } }),
    ],
  },
  {
    id: 'library',
    title: 'My clouds',
    description: 'Explore clouds, books, search and layout.',
    outro: outro('End of ‘My clouds’'),
    pieces: ['library.cloud', 'library.bookTile', 'library.pageControls', 'library.search', 'library.layout'],
  },
  {
    id: 'reader',
    title: 'The reader',
    description: 'Turning pages, highlights and notes, drawing and more.',
    outro: outro('End of ‘The reader’'),
    pieces: [
      'reader.basics',
      { piece: 'reader.highlights', detours: { card: addANote } },
      'reader.notebook',
      'reader.comments',
      'reader.drawing',
      'reader.bookmarks',
      'reader.search',
      'reader.contents',
      'reader.display',
    ],
  },
  {
    id: 'reader-view',
    title: 'Immersive Reader',
    description: 'Reading, listening and translating, a page at a time.',
    outro: outro('End of ‘Immersive Reader’'),
    pieces: [
      { piece: 'readerView.open', steps: ['button', 'pages', 'toolbar'] },
      'readerView.readAloud',
      'readerView.translate',
      'readerView.grammar',
      'readerView.display',
      'readerView.ownText',
      // Closing comes last, after everything inside it.
      { piece: 'readerView.open', steps: ['close'] },
    ],
  },
];
