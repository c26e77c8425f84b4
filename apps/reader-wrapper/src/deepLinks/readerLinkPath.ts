// A reader link from outside the program (a web link to a book page, the program's own scheme) as the
// reader route it asks for. Only the place in the book is passed on; the log never names the link.
import { lmfLogger } from '@lumenleaf/common';

const PLACE_PARAMETERS = ['p', 'note', 'comment'] as const;

/** `/read/{cloud}/{book}` with the link's place, or nothing for a link that names no book. */
export function readerLinkPath(link: string): string | undefined {
  let url: URL;
  let cloudId: string | undefined;
  let bookId: string | undefined;
  try {
    url = new URL(link);
    const parts = url.pathname.split('/').filter(Boolean);
    const read = parts.indexOf('read');
    if (read >= 0 && parts.length > read + 2) {
      cloudId = decodeURIComponent(parts[read + 1]!);
      bookId = decodeURIComponent(parts[read + 2]!);
    }
  } catch {
    lmfLogger.warn('Could not read a deep link');
    return undefined;
  }
  if (cloudId === undefined || bookId === undefined) {
    lmfLogger.warn('Invalid deep link: missing bookId or cloudId');
    return undefined;
  }
  const place = new URLSearchParams();
  for (const name of PLACE_PARAMETERS) {
    const value = url.searchParams.get(name);
    if (value) place.append(name, value);
  }
  const query = place.toString();
  // Encoded again, so a "/" or "?" inside an id cannot change the route.
  return `/read/${encodeURIComponent(cloudId)}/${encodeURIComponent(bookId)}${query ? `?${query}` : ''}`;
}
