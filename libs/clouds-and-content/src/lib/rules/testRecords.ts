// Small records for the rules' tests.
import type { Book, Cloud } from '@lumenleaf/state';

export function book(id: string, fields: Partial<Book> = {}): Book {
  return { id, title: `Book ${id}`, downloadURI: `https://content.example/${id}.pdf`, ...fields };
}

export function cloud(id: string, fields: Partial<Cloud> = {}): Cloud {
  return { id, name: `Cloud ${id}`, members: [], admins: [], books: [], ...fields };
}
