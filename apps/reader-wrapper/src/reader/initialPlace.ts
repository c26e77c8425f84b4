// The place a reader link asks for, from the route's `p`: an EPUB location (a CFI) or a PDF page
// number. A `p` that reads as neither asks for no place, so the saved one stays.
import { addressPlaceOf } from '@lumenleaf/new-reader';

export interface InitialPlace {
  pageNumber?: number;
  location?: string;
}

export function initialPlaceOf(p: string | null | undefined): InitialPlace {
  const place = addressPlaceOf(p);
  if (!place) return {};
  return 'cfi' in place ? { location: place.cfi } : { pageNumber: place.page };
}
