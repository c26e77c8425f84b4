import type { TokenAuthority } from '../auth/tokens';
import { Collection, type WireRecord } from '../db/collections';
import type { Db } from '../db/database';
import type { DemoUser } from '../db/seed';

/** What the API's route modules get: the database and its collections, and the token authority. */
export interface ApiContext {
  db: Db;
  tokens: TokenAuthority;
  users: Collection<DemoUser & { userScopeParams?: unknown }>;
  books: Collection<WireRecord>;
  clouds: Collection<WireRecord>;
}

export function apiContext(db: Db, tokens: TokenAuthority): ApiContext {
  return {
    db,
    tokens,
    users: new Collection(db, 'users'),
    books: new Collection(db, 'books'),
    clouds: new Collection(db, 'clouds'),
  };
}
