import type { TokenAuthority } from '../auth/tokens';
import { Collection, type WireRecord } from '../db/collections';
import type { Db } from '../db/database';
import type { DemoUser } from '../db/seed';

/** What the API's route modules get: the database and its collections, and the token authority. */
export interface ApiContext {
  db: Db;
  tokens: TokenAuthority;
  /** The API's own origin, for the addresses of uploaded files. */
  origin: string;
  users: Collection<DemoUser & { userScopeParams?: unknown }>;
  books: Collection<WireRecord>;
  clouds: Collection<WireRecord>;
  annotations: Collection<WireRecord>;
  comments: Collection<WireRecord>;
  bookmarks: Collection<WireRecord>;
  tags: Collection<WireRecord>;
  appStates: Collection<WireRecord>;
}

export function apiContext(db: Db, tokens: TokenAuthority, origin = ''): ApiContext {
  return {
    db,
    tokens,
    origin,
    users: new Collection(db, 'users'),
    books: new Collection(db, 'books'),
    clouds: new Collection(db, 'clouds'),
    annotations: new Collection(db, 'annotations'),
    comments: new Collection(db, 'comments'),
    bookmarks: new Collection(db, 'bookmarks'),
    tags: new Collection(db, 'tags'),
    appStates: new Collection(db, 'app_states'),
  };
}
