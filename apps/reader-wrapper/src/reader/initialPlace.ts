// The place a reader link asks for, from the route's `p`: an EPUB location (a CFI), a PDF page
// number, or any other location text.

export interface InitialPlace {
  pageNumber?: number;
  location?: string;
}

export function initialPlaceOf(p: string | null | undefined): InitialPlace {
  if (!p) return {};
  if (p.startsWith('epubcfi')) return { location: p };
  const digits = /^\d+/.exec(p);
  if (digits) return { pageNumber: Number.parseInt(digits[0], 10) };
  return { location: p };
}
