// Names of the offline tables: one per collection and user.
import { checkTableName } from './database';

/**
 * A user id as a table-name suffix: every character other than A-Z, a-z, 0-9 and "_" becomes "_",
 * runs of "_" become one, "_" at either end goes; a leading digit gets "u_" in front.
 */
export function sanitizeTableSuffix(id: string): string {
  const suffix = id.replace(/[^A-Za-z0-9_]/g, '_').replace(/_+/g, '_').replace(/^_|_$/g, '');
  if (suffix === '') throw new Error(`Table suffix "${id}" resulted in empty string after normalization`);
  return /^[0-9]/.test(suffix) ? `u_${suffix}` : suffix;
}

/** The table of a collection for a user, or the shared one when the request named nobody. */
export function buildUserTableName(collection: string, userId?: string | null): string {
  return checkTableName(userId ? `${collection}_${sanitizeTableSuffix(userId)}` : collection);
}

/** The collection a library-load member names: its first "Opts" becomes "s" (`bookOpts` → `books`). */
export function collectionOfOptions(member: string): string {
  return member.replace('Opts', 's');
}

/** The collection of an entity type's records: `annotation` → `annotations`. */
export function collectionOfEntityType(entityType: string): string {
  return `${entityType}s`;
}
