// Fills the page's tour registry once: the library's pieces, then the reader view's and the reader's,
// then the tours. The tours list shows each area's listed pieces in this order.
import { libraryTourPieces } from '@lumenleaf/clouds-and-content';
import { readerTourPieces, readerViewTourPieces } from '@lumenleaf/new-reader';
import { registerTourPieces, registerTours } from '@lumenleaf/tour';
import { appTours } from './appTours';

let registered = false;

export function registerAppTours(): void {
  if (registered) return;
  registered = true;
  registerTourPieces(libraryTourPieces);
  registerTourPieces(readerViewTourPieces);
  registerTourPieces(readerTourPieces);
  registerTours(appTours);
}
