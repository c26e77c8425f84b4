// Which book and cloud a reader link opens, from what the server listed for the user.
import { cloudHasBook, type CloudBookLists } from '@lumenleaf/data';

export interface ReaderBook {
  id: string;
  owner?: string | null;
}

export interface ReaderCloud extends CloudBookLists {
  id: string;
  name: string;
  admins?: string[];
}

/** The user's own upload opened outside any cloud: notes made there can only be private. */
export function noCloud(id: string): ReaderCloud {
  return { id, name: 'My Content', admins: [], books: [] };
}

export function readerCloud<B extends ReaderBook, C extends ReaderCloud>(
  bookId: string,
  cloudId: string,
  books: readonly B[],
  cloudsById: Readonly<Record<string, C>>,
  userId: string | undefined,
): { book?: B; cloud?: C | ReaderCloud } {
  const book = books.find((candidate) => candidate.id === bookId);
  if (!book) return {};
  const linked = cloudsById[cloudId];
  if (linked && cloudHasBook(linked, bookId)) return { book, cloud: linked };
  const holding = Object.values(cloudsById).find((cloud) => cloudHasBook(cloud, bookId));
  if (holding) return { book, cloud: holding };
  if (userId && book.owner === userId) return { book, cloud: noCloud(cloudId) };
  return { book };
}
