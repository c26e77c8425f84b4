// The names the reader view's tours point at: its button and the page navigator on the reader's bars, its
// own toolbar with the panels each tool opens, the read-aloud bar and the own-text column with its tab.
export const readerViewTourTargets = [
  'reader.readerViewButton',
  'reader.moreActions',
  'readerView.toolbar',
  'reader.pageNavigation',
  'readerView.close',
  'readerView.readAloud',
  'readerView.readAloudBar',
  'readerView.translate',
  'readerView.translatePanel',
  'readerView.grammar',
  'readerView.grammarPanel',
  'readerView.display',
  'readerView.displayPanel',
  'readerView.ownTextTab',
  'readerView.ownText',
] as const;

export type ReaderViewTourTarget = (typeof readerViewTourTargets)[number];
