// The place a reader address asks for, and where a book opens. An address's `p` is a place only when
// it reads as one: anything else (a typo, an empty `p`, a text made for another reader) must leave the
// saved place in force, never send the reader back to the book's start and save that over it.

/** `p` as a place: an EPUB location (a CFI), or a page number from its leading digits. */
export type AddressPlace = { cfi: string } | { page: number };

export function addressPlaceOf(p: string | null | undefined): AddressPlace | undefined {
  if (!p) return undefined;
  if (p.startsWith('epubcfi(')) return { cfi: p };
  const digits = /^\d+/.exec(p);
  return digits ? { page: Number.parseInt(digits[0], 10) } : undefined;
}

/**
 * Where a book opens, as a reader location: the address's place when it is one for this kind of book,
 * else the saved place (for an EPUB, only a saved CFI), else nothing (the book's start).
 */
export function openingPlace(type: 'PDF' | 'EPUB', p: string | null | undefined, saved: string | null | undefined): string | undefined {
  const asked = addressPlaceOf(p);
  if (type === 'PDF') {
    if (asked && 'page' in asked) return String(asked.page);
    return saved || undefined;
  }
  if (asked) return 'cfi' in asked ? asked.cfi : String(asked.page);
  return saved?.includes('epubcfi(') ? saved : undefined;
}
