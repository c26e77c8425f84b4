// The library load's answer rebuilt from the offline copy, in the server's shape.
import { lmfLogger } from '@lumenleaf/common/logger';
import { isPlainObject } from '../online/mutations';
import { backgroundSavesSettled, retrieveCollection } from './collections';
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

/** Filters of the request (books, offsets, orders) are not applied: each list is what was last saved. */
export async function reconstructResponse(body: unknown, userId?: string | null): Promise<OfflineLibraryAnswer> {
  await backgroundSavesSettled();
  const answer: OfflineLibraryAnswer = { result: {}, offlineCache: { empty: true } };
  if (!isPlainObject(body)) {
    lmfLogger.warn('Invalid request body format. Expected an object.');
    return answer;
  }
  // Read side by side: while the page parses one collection, the bridge reads the next.
  const collections = requestedCollections(body);
  const reads = await Promise.allSettled(collections.map((collection) => retrieveCollection(collection, userId)));
  reads.forEach((read, i) => {
    const collection = collections[i]!;
    if (read.status === 'fulfilled') {
      answer.result[collection] = read.value;
      if (read.value.length > 0) answer.offlineCache.empty = false;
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
  return answer;
}
