// A load of one book's notes (`filterBookIds`) answers only for those books, so its save may replace
// only their rows: this finds them. Collections whose rows name no book are only added to.
import { createTableInWriteJob } from './collectionTables';
import { quotedTable, type SqlDatabase } from './database';
import { buildUserTableName } from './tableNames';

const IN_LIST = 'IN (SELECT value FROM json_each(?))';
const ANNOTATION_BOOK = "coalesce(json_extract(data, '$.book'), json_extract(data, '$.bookID'), json_extract(data, '$.bookId'))";

// How a row of each collection names its book.
const BOOK_OF_ROW: Record<string, string> = {
  annotations: ANNOTATION_BOOK,
  bookmarks: "json_extract(data, '$.bookId')",
  appStates: "json_extract(data, '$.tags.bookId')",
};

async function ids(db: SqlDatabase, query: string, values: string[]): Promise<string[]> {
  return (await db.select<{ id: string }>(query, values)).map((row) => row.id);
}

/** Keys of the stored rows that belong to the books, inside a write job. */
export async function rowsOfBooks(
  db: SqlDatabase,
  collection: string,
  table: string,
  userId: string | null,
  bookIds: readonly string[],
): Promise<string[]> {
  const books = JSON.stringify(bookIds);
  const bookOfRow = BOOK_OF_ROW[collection];
  if (bookOfRow) return ids(db, `SELECT id FROM ${quotedTable(table)} WHERE ${bookOfRow} ${IN_LIST}`, [books]);
  if (collection === 'comments') {
    // A comment is about a note of the book (or the book itself); the notes are in the user's table.
    const notes = buildUserTableName('annotations', userId);
    await createTableInWriteJob(db, notes);
    const noteIds = await ids(db, `SELECT id FROM ${quotedTable(notes)} WHERE ${ANNOTATION_BOOK} ${IN_LIST}`, [books]);
    return ids(db, `SELECT id FROM ${quotedTable(table)} WHERE json_extract(data, '$.subjectId') ${IN_LIST}`, [
      JSON.stringify([...bookIds, ...noteIds]),
    ]);
  }
  return [];
}
