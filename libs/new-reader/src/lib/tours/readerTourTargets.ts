// The names the reader puts on what its tours point at: the bars and their buttons, the pages, the note
// card and its parts, a page's comment strip, the sheets and the drawing tools.
export const readerTourTargets = [
  'reader.topBar',
  'reader.back',
  'reader.pageNavigation',
  'reader.copyLink',
  'reader.page',
  'reader.annotationCard',
  'reader.noteColours',
  'reader.noteText',
  'reader.noteAudience',
  'reader.commentBox',
  'reader.notebookButton',
  'reader.notebook',
  'reader.pageNotes',
  'reader.draw',
  'reader.drawingPalette',
  'reader.bookmarksButton',
  'reader.bookmarks',
  'reader.searchButton',
  'reader.moreActions',
  'reader.contentsButton',
  'reader.settingsButton',
  'reader.zoom',
  'reader.pageThread',
] as const;

export type ReaderTourTarget = (typeof readerTourTargets)[number];
