// The library's tour pieces (area "library", route "/") and the first-visit offer's choices. Steps that
// point inside the tour's cloud first have the library show that cloud open. Targets the page does not
// show to this user (New cloud, a cloud's actions menu, the bell) are passed over at once or after the
// short wait for what is already on screen.
import type { TourChoice, TourContext, TourHosts, TourPiece, TourStep } from '@lumenleaf/tour';
import type { LibraryTourTarget } from './libraryTourTargets';
import { searchShortcut } from './searchShortcut';

/** What the library page's host offers the tours' steps. */
export type LibraryTourHost = {
  /** Shows the tour's cloud open while a run goes on, without changing the saved layout. */
  openTourCloud(): void;
};

type LibraryStep = TourStep<LibraryTourTarget>;
type LibraryPiece = TourPiece<LibraryTourTarget>;

const books = (context: TourContext) => context.library?.books ?? 0;
const clouds = (context: TourContext) => context.library?.clouds ?? 0;
const isStudent = (context: TourContext) => context.role === 'Student';
const hasFirstPdf = (context: TourContext) => context.library?.firstPdf !== undefined;

function openCloud(hosts: TourHosts): void {
  const host = hosts.area('library') as Partial<LibraryTourHost> | undefined;
  if (typeof host?.openTourCloud !== 'function') throw new Error('The library is not on screen');
  host.openTourCloud();
}

const bookTitle = (context: TourContext) => context.library?.firstPdf?.title ?? 'one of your books';

/** Opens the tour's book; the next steps then travel into the reader. */
function openFirstPdf(hosts: TourHosts, context: TourContext): Promise<void> | void {
  const path = context.library?.firstPdf?.path;
  if (path) return hosts.navigate(path);
}

const searchBody = () => `Type part of a book or cloud name to find it. Press ${searchShortcut()} to open search from anywhere on the page.`;
const REORDER_BODY = 'Drag your clouds into the order you like. A cloud’s admin can reorder its books too. Select Done when you have finished.';
const LAYOUT_BODY = 'Fits all of a cloud’s tiles on the screen at once, instead of scrolling sideways.';

const search: LibraryStep = { id: 'search', target: 'library.search', title: 'Find a book or cloud', placement: 'bottom', body: searchBody };
const layout: LibraryStep = { id: 'layout', target: 'library.layout', title: 'Wrap tiles', placement: 'bottom', body: LAYOUT_BODY };

const pieces: LibraryPiece[] = [
  {
    id: 'library.pageControls',
    title: 'Cloud options',
    area: 'library',
    route: '/',
    version: 1,
    // The header is always on screen: a control it does not show is passed over at once.
    steps: [
      { id: 'refresh', target: 'library.refresh', title: 'Refresh', placement: 'bottom', waitMs: 0, body: 'Loads new clouds or books straight away. The app also checks for them by itself every few minutes.' },
      { id: 'new', target: 'library.newCloud', title: 'New cloud', placement: 'bottom', waitMs: 0, when: (c) => !isStudent(c), body: 'Create a cloud for a class or group, with people you already share clouds with.' },
      { id: 'reorder', target: 'library.reorder', title: 'Reorder', placement: 'bottom', waitMs: 0, when: (c) => clouds(c) > 1, body: REORDER_BODY },
      { id: 'collapse', target: 'library.collapseAll', title: 'Collapse all', placement: 'bottom', waitMs: 0, body: 'Hides the content of every cloud. Expand all shows it again.' },
    ],
  },
  {
    id: 'library.cloud',
    title: 'Clouds',
    area: 'library',
    route: '/',
    version: 1,
    steps: [
      {
        id: 'cloud',
        target: 'library.cloud',
        title: 'My clouds',
        when: (c) => books(c) > 0 && isStudent(c),
        prepare: openCloud,
        body: 'A cloud is a shared space for a class or group, with its books and tasks all in one place. Your teacher adds them, and everyone in the cloud sees them.',
      },
      {
        id: 'cloud-staff',
        target: 'library.cloud',
        title: 'My clouds',
        when: (c) => books(c) > 0 && !isStudent(c),
        prepare: openCloud,
        body: 'A cloud is a shared space for a class or group, with its books and tasks all in one place. Anything you add is shared with everyone in the cloud.',
      },
      {
        id: 'empty',
        target: 'library.emptyCloud',
        title: 'My clouds',
        when: (c) => books(c) === 0 && isStudent(c),
        body: 'A cloud is a shared space for a class or group. Your teacher will add you to one, and its books and tasks will show here.',
      },
      {
        id: 'empty-staff',
        target: 'library.emptyCloud',
        title: 'My clouds',
        when: (c) => books(c) === 0 && !isStudent(c),
        body: 'Your clouds show here once you are added to one, along with any you make with New cloud.',
      },
      {
        id: 'fold',
        target: 'library.cloudToggle',
        title: 'Show or hide content',
        placement: 'bottom',
        when: (c) => books(c) > 0,
        prepare: openCloud,
        body: 'Select a cloud’s name to show or hide its content. The app remembers your choice.',
      },
      {
        id: 'actions',
        target: 'library.cloudActions',
        title: 'More for this cloud',
        placement: 'left',
        when: (c) => !isStudent(c),
        prepare: openCloud,
        waitMs: 0,
        body: 'This menu holds the cloud’s other actions, such as editing it.',
      },
    ],
  },
  {
    id: 'library.bookTile',
    title: 'Books',
    area: 'library',
    route: '/',
    version: 1,
    when: (c) => books(c) > 0,
    steps: [
      { id: 'open', target: 'library.bookTile', title: 'Open a book', placement: 'right', prepare: openCloud, body: 'Select a cover to open the book.' },
      { id: 'about', target: 'library.tileMenu', title: 'About a book', placement: 'bottom', prepare: openCloud, body: 'The three dots below a cover show the book’s details.' },
    ],
  },
  { id: 'library.search', title: 'Search', area: 'library', route: '/', version: 1, steps: [search] },
  {
    id: 'library.layout',
    title: 'Layout and settings',
    area: 'library',
    route: '/',
    version: 1,
    steps: [
      layout,
      {
        id: 'account',
        target: 'library.accountMenu',
        title: 'Your account',
        placement: 'bottom',
        body: 'Select this to find more settings (cover size, hiding empty clouds and more), relaunch the app’s tours, and sign out.',
      },
    ],
  },
  {
    id: 'library.openBook',
    title: 'Into a book',
    area: 'library',
    route: '/',
    version: 1,
    unlisted: true,
    when: hasFirstPdf,
    steps: [{ id: 'open', title: 'Open a book', body: (c) => `Select Next to open “${bookTitle(c)}” and check out the reader.`, onNext: openFirstPdf }],
  },
  {
    id: 'library.whatsNew',
    title: 'What’s new on your clouds page',
    area: 'library',
    route: '/',
    version: 1,
    unlisted: true,
    steps: [
      {
        id: 'cloud',
        target: 'library.cloud',
        fallbackTarget: 'library.emptyCloud',
        title: 'Show or hide cloud content',
        prepare: openCloud,
        body: 'Select a cloud to expand or collapse it. The view you choose is saved across your devices.',
      },
      {
        id: 'actions',
        target: 'library.cloudActions',
        title: 'Edit a cloud from its … menu',
        placement: 'left',
        when: (c) => !isStudent(c),
        prepare: openCloud,
        waitMs: 0,
        body: 'Editing a cloud is in this menu now. Content Manager has been retired: use the cloud’s Add content to add books, and Reorder to put them in order.',
      },
      { id: 'reorder', target: 'library.reorder', title: 'Reorder', placement: 'bottom', waitMs: 0, when: (c) => clouds(c) > 1, body: REORDER_BODY },
      search,
      layout,
      {
        id: 'notifications',
        target: 'library.notifications',
        title: 'Notifications',
        placement: 'bottom',
        body: (c) =>
          isStudent(c)
            ? 'You’ll receive a notification when someone replies to or comments on your notes, shares a note with you, or your teacher sends feedback on a note. Select one to go straight to it.'
            : 'You’ll receive a notification when someone replies to or comments on your notes, or a student comments on a note shared with your cloud. You’ll also be notified when a student asks to share a note with the cloud, as your approval is now required.',
      },
      {
        id: 'approval',
        target: 'library.notifications',
        title: 'Students’ shared notes',
        placement: 'bottom',
        body: 'Students need teacher approval to share a note with the entire cloud. Teachers are notified and can approve the note or send feedback. Only the note’s author can edit it.',
      },
      { id: 'account', target: 'library.accountMenu', title: 'Your account', placement: 'bottom', body: 'Select this to find more settings, relaunch the app’s tours, and sign out.' },
      {
        id: 'myContent',
        target: 'library.myContent',
        title: 'My Content',
        placement: 'top',
        waitMs: 0,
        body: 'Your own uploads are kept here. To stop it listing items that are also in one of your clouds, turn on “Hide items in other clouds” in Settings, under your account.',
      },
      {
        id: 'open',
        title: 'The updated eReader',
        when: hasFirstPdf,
        body: (c) => `Select Next to open “${bookTitle(c)}” and see what’s changed in the eReader.`,
        onNext: openFirstPdf,
      },
    ],
  },
];

/** In the order the tours list shows them. */
export const libraryTourPieces: readonly TourPiece[] = pieces;

/** What the first-visit offer proposes, in this order. */
export const libraryTourChoices: readonly TourChoice[] = [
  { run: 'getting-started', title: 'Getting started', description: 'New here? Where things are: your clouds, your books and how to find them.' },
  { run: 'whats-new-2027', title: 'What’s new in 2027', description: 'Used the app before? What’s moved, and what’s new.' },
];
