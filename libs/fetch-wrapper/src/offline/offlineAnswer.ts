// The library load's answer rebuilt from the offline copy, in the server's shape.
import { lmfLogger } from '@lumenleaf/common/logger';
import { isPlainObject } from '../online/mutations';
import { backgroundSavesSettled, retrieveCollectionText } from './collections';
import { buildUserTableName, collectionOfOptions } from './tableNames';

export interface OfflineLibraryAnswer {
  /** One list per requested collection, possibly empty, under the collection's name. */
  result: Record<string, unknown[]>;
  /** `empty`: every requested collection was empty or unreadable; the store takes that as a failed load. */
  offlineCache: { empty: boolean };
}

/** The members of a library-load body that ask for a collection (`get` true), in the body's order. */
export function requestedCollections(body: unknown): string[] {
  if (!isPlainObject(body)) return [];
  return Object.entries(body)
    .filter(([, options]) => isPlainObject(options) && options.get === true)
    .map(([member]) => collectionOfOptions(member));
}

/** Each requested collection's cached list as JSON text; an unreadable one is logged and left out. */
async function cachedLists(body: unknown, userId: string | null | undefined): Promise<Map<string, string>> {
  await backgroundSavesSettled();
  const lists = new Map<string, string>();
  if (!isPlainObject(body)) {
    lmfLogger.warn('Invalid request body format. Expected an object.');
    return lists;
  }
  // Read side by side: while the page handles one collection, the bridge reads the next.
  const collections = requestedCollections(body);
  const bookIds = Array.isArray(body.filterBookIds) ? body.filterBookIds.map(String) : undefined;
  const reads = await Promise.allSettled(collections.map((collection) => retrieveCollectionText(collection, userId, bookIds)));
  reads.forEach((read, i) => {
    const collection = collections[i]!;
    if (read.status === 'fulfilled') {
      lists.set(collection, read.value);
      return;
    }
    let table = collection;
    try {
      table = buildUserTableName(collection, userId);
    } catch {
      // The name of the table is only for the log line.
    }
    lmfLogger.error(`Failed to retrieve data for table "${table}":`, read.reason);
  });
  return lists;
}

/**
 * A load filtered to books (`filterBookIds`) gets those books' books, notes, comments and bookmarks, as
 * from the server; other filters (offsets, orders, a user's e-mail) are not applied: each list is what
 * was last saved.
 */
export async function reconstructResponse(body: unknown, userId?: string | null): Promise<OfflineLibraryAnswer> {
  return JSON.parse(await offlineAnswerText(body, userId)) as OfflineLibraryAnswer;
}

/**
 * The offline answer as the JSON text of a response, put together from the cached lists' texts: the
 * library load hands it on without parsing what the store parses anyway.
 */
export async function offlineAnswerText(body: unknown, userId?: string | null): Promise<string> {
  const lists = await cachedLists(body, userId);
  const members = [...lists].map(([collection, list]) => `${JSON.stringify(collection)}:${list}`);
  const empty = [...lists.values()].every((list) => list === '[]');
  return `{"result":{${members.join(',')}},"offlineCache":{"empty":${empty}}}`;
}
