// The reader's tour pieces (area "reader"): getting around, highlights and notes, the notebook, a page's
// comments, drawing, bookmarks, search, contents and display. Every piece is for a PDF; an EPUB has none.
// Most steps first show the pages with the bars out, so that what they point at is there.
import type { TourContext, TourHosts, TourPiece, TourStep } from '@lumenleaf/tour';
import { DRAWING_MODULES } from '../bars/toolGates';
import { onceCardShows, pageHasText, putCardAway, readerHost, readyForSelecting, showNoteCard, showPages, showPageThread } from './readerStepHelpers';
import type { ReaderTourTarget } from './readerTourTargets';
import { tryNotePiece } from './tryNotePiece';

type ReaderStep = TourStep<ReaderTourTarget>;
type ReaderPiece = TourPiece<ReaderTourTarget>;

const isPdf = (context: TourContext) => context.book?.type === 'pdf';
const isStudent = (context: TourContext) => context.role === 'Student';
const canDraw = (context: TourContext) => context.book?.version === '3' && DRAWING_MODULES.some((module) => context.has(module));
const onPhone = (context: TourContext) => (context.width === 'phone' ? ' On a phone, it’s in More actions (⋮).' : '');

const closeSheets = (hosts: TourHosts) => readerHost(hosts).closeSheets();
const closeComments = (hosts: TourHosts) => readerHost(hosts).closeComments();
const leaveCard = () => putCardAway();

const copyLinkBody = (context: TourContext) =>
  isStudent(context)
    ? 'Select it to copy a link to the current page, so you or others can find the page again easily.'
    : 'Select it to copy a link to the current page, then add the link to your lesson plan so students can find the page easily.';
const PAGE_THREAD_BODY =
  'Select the speech-bubble icon in the top-right corner of a page to view all its notes and comments. Shared notes leave markers in the page’s right margin. Select a marker to read the note and add a comment.';
const notebookBody = (context: TourContext) =>
  `Find all highlights, notes and comments for the book in one place. Use the search function to find what you need, or filter to show your own notes or those shared with you.${onPhone(context)}`;

const notebookButton: ReaderStep = {
  id: 'button',
  target: 'reader.notebookButton',
  fallbackTarget: 'reader.moreActions',
  title: 'Notebook',
  placement: 'bottom',
  prepare: showPages,
  body: notebookBody,
};
const pageThread: ReaderStep = {
  id: 'pips',
  target: 'reader.pageThread',
  fallbackTarget: 'reader.pageNotes',
  title: 'Notes and comments',
  placement: 'left',
  prepare: showPageThread,
  leave: closeComments,
  body: PAGE_THREAD_BODY,
};

const pieces: ReaderPiece[] = [
  {
    id: 'reader.basics',
    title: 'Getting around',
    area: 'reader',
    version: 1,
    when: isPdf,
    steps: [
      {
        id: 'bars',
        target: 'reader.topBar',
        title: 'Toolbars',
        placement: 'bottom',
        prepare: showPages,
        body: (c) =>
          c.width !== 'desktop'
            ? 'Notice the toolbars at the top and bottom of the page. They hide while you read: tap the page to show them again.'
            : 'Notice the toolbars at the top and bottom of the page.',
      },
      { id: 'back', target: 'reader.back', title: 'Back button', placement: 'bottom', prepare: showPages, body: 'This takes you back to your clouds. The book opens again where you left off.' },
      { id: 'pages', target: 'reader.pageNavigation', title: 'Page navigator', placement: 'top', prepare: showPages, body: 'Use the arrows to go from page to page, or type a page number to jump straight there.' },
      { id: 'link', target: 'reader.copyLink', title: 'Copy link', placement: 'top', prepare: showPages, body: copyLinkBody },
    ],
  },
  {
    id: 'reader.highlights',
    title: 'Highlights and notes',
    area: 'reader',
    version: 1,
    when: isPdf,
    steps: [
      {
        id: 'select',
        target: 'reader.page',
        accept: pageHasText,
        title: 'Select some words',
        interactive: true,
        skip: true,
        prepare: readyForSelecting,
        advanceWhen: onceCardShows,
        body: 'Let’s practise by selecting a few words on the page. The tour carries on once you have. Or select Skip to move on without trying it.',
      },
      {
        id: 'card',
        target: 'reader.annotationCard',
        title: 'Highlight anything',
        waitMs: 0,
        leave: leaveCard,
        body: 'From here you can colour the highlight, add a note and share it, bookmark the page, look a word up in the dictionary, copy the words, or hear them with Read Aloud or in Immersive Reader.',
      },
    ],
  },
  {
    id: 'reader.notesIntro',
    title: 'Highlights and notes',
    area: 'reader',
    version: 1,
    unlisted: true,
    when: isPdf,
    steps: [
      {
        id: 'notes',
        target: 'reader.annotationCard',
        fallbackTarget: 'reader.page',
        title: 'Highlight anything',
        prepare: showNoteCard,
        leave: leaveCard,
        body: 'Select some words on a page and this card opens with everything you can do with them, including adding a note.',
      },
    ],
  },
  tryNotePiece,
  {
    id: 'reader.notebook',
    title: 'The notebook',
    area: 'reader',
    version: 1,
    when: isPdf,
    steps: [
      notebookButton,
      {
        id: 'sheet',
        target: 'reader.notebook',
        title: 'Search notes',
        placement: 'left',
        prepare: (hosts) => readerHost(hosts).openSheet('notebook'),
        leave: closeSheets,
        body: 'Search and filter the notes and comments of the whole book here, or show only those on the pages you are reading.',
      },
    ],
  },
  { id: 'reader.comments', title: 'Comments on a page', area: 'reader', version: 1, when: isPdf, steps: [pageThread] },
  {
    id: 'reader.drawing',
    title: 'Drawing',
    area: 'reader',
    version: 1,
    when: (c) => isPdf(c) && canDraw(c),
    steps: [
      { id: 'button', target: 'reader.draw', title: 'Draw', placement: 'bottom', prepare: showPages, body: 'Select Draw for the drawing tools, and select it again to leave them.' },
      {
        id: 'palette',
        target: 'reader.drawingPalette',
        title: 'Drawing tools',
        placement: 'left',
        prepare: (hosts) => {
          const host = readerHost(hosts);
          host.closeSheets();
          host.startDrawing();
        },
        leave: (hosts) => readerHost(hosts).stopDrawing(),
        body: 'Draw with the pen, rub out with the eraser, add text boxes, highlight areas, add pictures, video and audio, and undo or redo. Your drawing saves by itself: select Done drawing when you have finished.',
      },
    ],
  },
  {
    id: 'reader.bookmarks',
    title: 'Bookmarks',
    area: 'reader',
    version: 1,
    when: isPdf,
    steps: [
      {
        id: 'button',
        target: 'reader.bookmarksButton',
        fallbackTarget: 'reader.moreActions',
        title: 'Bookmarks',
        placement: 'bottom',
        prepare: showPages,
        body: (c) => `Bookmark a page so you can easily find it again.${onPhone(c)}`,
      },
      {
        id: 'sheet',
        target: 'reader.bookmarks',
        title: 'Your bookmarks',
        placement: 'left',
        prepare: (hosts) => readerHost(hosts).openSheet('bookmarks'),
        leave: closeSheets,
        body: 'All your bookmarks are here. Select one to go back to its page.',
      },
    ],
  },
  {
    id: 'reader.search',
    title: 'Search the book',
    area: 'reader',
    version: 1,
    when: isPdf,
    steps: [
      {
        id: 'button',
        target: 'reader.searchButton',
        fallbackTarget: 'reader.moreActions',
        title: 'Search the book',
        placement: 'bottom',
        prepare: showPages,
        body: (c) => `Use this to find a word or phrase anywhere in the book, and step through the matches.${onPhone(c)}`,
      },
    ],
  },
  {
    id: 'reader.contents',
    title: 'Contents',
    area: 'reader',
    version: 1,
    when: (c) => isPdf(c) && c.book?.hasOutline === true,
    steps: [{ id: 'button', target: 'reader.contentsButton', title: 'Contents', placement: 'top', prepare: showPages, body: 'The book’s chapters and sections: select one to go straight there.' }],
  },
  {
    id: 'reader.display',
    title: 'Display settings',
    area: 'reader',
    version: 1,
    when: isPdf,
    steps: [
      { id: 'zoom', target: 'reader.zoom', title: 'Zoom', placement: 'top', when: (c) => c.width !== 'phone', prepare: showPages, body: 'Make the page larger or smaller, or fit it to the width of the screen.' },
      { id: 'settings', target: 'reader.settingsButton', title: 'Display settings', placement: 'top', prepare: showPages, body: 'Turn on dark mode, and choose how the pages flow and how far apart they sit.' },
    ],
  },
  {
    id: 'reader.whatsNew',
    title: 'What’s new in the reader',
    area: 'reader',
    version: 1,
    unlisted: true,
    when: isPdf,
    steps: [
      {
        id: 'notes',
        target: 'reader.annotationCard',
        fallbackTarget: 'reader.page',
        title: 'Add a note',
        prepare: showNoteCard,
        leave: leaveCard,
        body: 'Select some words to add a note and share it, colour the highlight, bookmark the page, use the dictionary, copy the words, or hear them with Read Aloud or the updated Immersive Reader.',
      },
      { ...pageThread, id: 'comments' },
      { ...notebookButton, id: 'notebook' },
      {
        id: 'draw',
        target: 'reader.draw',
        title: 'Draw tool',
        placement: 'bottom',
        when: canDraw,
        prepare: showPages,
        body: 'Draw replaces the Enhanced Annotation tool: a pen and an eraser, text boxes, area highlights, pictures, video and audio, with undo and redo.',
      },
      { id: 'link', target: 'reader.copyLink', title: 'Copy link', placement: 'top', prepare: showPages, body: (c) => `This has moved next to the page number. ${copyLinkBody(c)}` },
    ],
  },
];

/** In the order the tours list shows them. */
export const readerTourPieces: readonly TourPiece[] = pieces;
