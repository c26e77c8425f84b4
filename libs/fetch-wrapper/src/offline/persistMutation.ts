// A change mirrored into the offline copy, after the server accepted it or when it was queued, so
// that an offline reload shows what the user did. Every failure is ignored: the next good library
// load corrects the copy.
import { lmfLogger } from '@lumenleaf/common/logger';
import { isPlainObject, recordIdFromUrl, type Mutation } from '../online/mutations';
import { deleteItem, mergeItem, upsertAppStateBatch, upsertItem } from './collections';
import { ownId } from './rowKeys';
import { collectionOfEntityType } from './tableNames';

async function mirror(url: string, mutation: Mutation, body: unknown, userId: string | null): Promise<void> {
  const collection = collectionOfEntityType(mutation.entityType);
  if (mutation.action === 'delete') {
    const id = (isPlainObject(body) && typeof body.id === 'string' ? body.id : null) ?? recordIdFromUrl(url);
    if (id) await deleteItem(collection, id, userId);
    return;
  }
  if (Array.isArray(body)) {
    if (mutation.entityType === 'app_state') await upsertAppStateBatch(body, userId);
    return;
  }
  if (!isPlainObject(body)) return;
  const namedInUrl = recordIdFromUrl(url);
  // A body without its own id that names its record in the URL (a cloud update) holds only the
  // fields that change: they go over the stored record, never into a new one.
  if (ownId(body) === null && namedInUrl) await mergeItem(collection, namedInUrl, body, userId);
  else await upsertItem(collection, body, userId);
}

export async function persistMutationLocally(
  url: string,
  mutation: Mutation,
  body: unknown,
  userId?: string | null,
): Promise<void> {
  try {
    await mirror(url, mutation, body, userId ?? null);
  } catch (error) {
    lmfLogger.warn('[fetch-wrapper] Could not mirror a change into the offline copy:', error);
  }
}
