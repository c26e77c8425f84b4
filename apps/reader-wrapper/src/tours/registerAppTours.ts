// Fills the page's tour registry once: the library's pieces, then the reader view's and the reader's
// (which come with the reader), then the tours. Until an area's pieces are registered, the tours' entries
// for it plan to nothing.
import { libraryTourPieces } from '@lumenleaf/clouds-and-content';
import { registerTourPieces, registerTours } from '@lumenleaf/tour';
import { appTours } from './appTours';

let registered = false;

export function registerAppTours(): void {
  if (registered) return;
  registered = true;
  registerTourPieces(libraryTourPieces);
  // The reader view's pieces, then the reader's, go here.
  registerTours(appTours);
}
