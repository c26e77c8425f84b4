// The names the library page puts on what its tours point at: the tour's cloud and book, the list's
// controls, the top bar's search, layout switch, bell and account menu, and My Content.
export const libraryTourTargets = [
  'library.cloud',
  'library.emptyCloud',
  'library.cloudToggle',
  'library.cloudActions',
  'library.refresh',
  'library.newCloud',
  'library.reorder',
  'library.collapseAll',
  'library.bookTile',
  'library.tileMenu',
  'library.search',
  'library.layout',
  'library.accountMenu',
  'library.notifications',
  'library.myContent',
] as const;

export type LibraryTourTarget = (typeof libraryTourTargets)[number];
