// The ids of the records the page makes itself (notes, comments, bookmarks, drawn items): BSON ObjectIds
// as the server's own records carry them, so a record keeps the id it was made with wherever it goes.
// The generator is a small one of its own: the full BSON library compiles WebAssembly as it loads, which
// the page's script policy refuses (and reports) in every window that imports it.
import ObjectID from 'bson-objectid';

/** A fresh BSON ObjectId as its 24 lower-case hexadecimal digits. */
export function newObjectId(): string {
  return new ObjectID().toHexString();
}

/** Whether a text is an ObjectId's hexadecimal form. */
export function isObjectId(id: string): boolean {
  return /^[0-9a-f]{24}$/.test(id);
}
