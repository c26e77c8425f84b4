// Which rows of the copy belong to given books. A load of one book's notes (`filterBookIds`) answers
// only for those books: its save may replace only their rows, and the copy, which holds every
// book's, answers such a load offline with only theirs, as the server does.
import { createTableInWriteJob, ensureTableExists } from './collectionTables';
import { quotedTable, type SqlDatabase } from './database';
import { buildUserTableName } from './tableNames';

const IN_BOOKS = 'IN (SELECT value FROM json_each(?))';
const ANNOTATION_BOOK = "coalesce(json_extract(data, '$.book'), json_extract(data, '$.bookID'), json_extract(data, '$.bookId'))";

// How a row of each collection names its book.
const BOOK_OF_ROW: Record<string, string> = {
  annotations: ANNOTATION_BOOK,
  bookmarks: "json_extract(data, '$.bookId')",
  appStates: "json_extract(data, '$.tags.bookId')",
};

/**
 * A condition on the rows of a collection's table: the row belongs to one of the books, whose JSON
 * list is bound to every "?" of it. A comment is about a note of the book (the notes are in the
 * user's table) or about the book itself. Null for collections whose rows name no book.
 */
function bookCondition(collection: string, userId: string | null): string | null {
  const bookOfRow = BOOK_OF_ROW[collection];
  if (bookOfRow) return `${bookOfRow} ${IN_BOOKS}`;
  if (collection !== 'comments') return null;
  const notes = quotedTable(buildUserTableName('annotations', userId));
  return (
    `(json_extract(data, '$.subjectId') ${IN_BOOKS} OR ` +
    `json_extract(data, '$.subjectId') IN (SELECT id FROM ${notes} WHERE ${ANNOTATION_BOOK} ${IN_BOOKS}))`
  );
}

function bound(condition: string, bookIds: readonly string[]): string[] {
  return Array.from(condition.matchAll(/\?/g), () => JSON.stringify(bookIds));
}

/** Keys of the stored rows that belong to the books, inside a write job; collections whose rows name no book are only added to. */
export async function rowsOfBooks(
  db: SqlDatabase,
  collection: string,
  table: string,
  userId: string | null,
  bookIds: readonly string[],
): Promise<string[]> {
  const condition = bookCondition(collection, userId);
  if (!condition) return [];
  if (collection === 'comments') await createTableInWriteJob(db, buildUserTableName('annotations', userId));
  const rows = await db.select<{ id: string }>(`SELECT id FROM ${quotedTable(table)} WHERE ${condition}`, bound(condition, bookIds));
  return rows.map((row) => row.id);
}

// What the server's load filters by book; app states it answers whole.
const FILTERED_BY_BOOK = new Set(['annotations', 'comments', 'bookmarks']);

/**
 * For an offline read of the collection for a load filtered to the books: the condition on its rows
 * and its bound values; null when the load names no books or the collection is not filtered.
 */
export async function offlineBookFilter(
  collection: string,
  userId: string | null,
  bookIds: readonly string[] | undefined,
): Promise<{ where: string; values: string[] } | null> {
  if (!bookIds) return null;
  if (collection === 'books') return { where: `id ${IN_BOOKS}`, values: [JSON.stringify(bookIds)] };
  const condition = FILTERED_BY_BOOK.has(collection) ? bookCondition(collection, userId) : null;
  if (!condition) return null;
  if (collection === 'comments') await ensureTableExists(buildUserTableName('annotations', userId));
  return { where: condition, values: bound(condition, bookIds) };
}
