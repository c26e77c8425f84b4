// The ids of the records the page makes itself (notes, comments, bookmarks, drawn items): BSON ObjectIds
// as the server's own records carry them, so a record keeps the id it was made with wherever it goes.
import { ObjectId } from 'bson';

/** A fresh BSON ObjectId as its 24 lower-case hexadecimal digits. */
export function newObjectId(): string {
  return new ObjectId().toHexString();
}

/** Whether a text is an ObjectId's hexadecimal form. */
export function isObjectId(id: string): boolean {
  return /^[0-9a-f]{24}$/.test(id);
}
