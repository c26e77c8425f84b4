// Sign-out: the offline copy and the change queue are emptied (not dropped), the shared tables and
// every user's.
import { lmfLogger } from '@lumenleaf/common/logger';
import { ensurePendingChangesTableExists } from '../queue/pendingChanges';
import { backgroundSavesSettled } from './collections';
import { checkTableName, getDatabase, quotedTable } from './database';
import { enqueueWrite } from './writeQueue';

// `app_states` holds what older versions wrote for object app-state bodies; no read uses it.
const COLLECTIONS = ['annotations', 'clouds', 'books', 'comments', 'bookmarks', 'users', 'tags', 'schoolClouds', 'appStates', 'app_states'];

export async function clearAllTables(): Promise<void> {
  try {
    await backgroundSavesSettled();
    await ensurePendingChangesTableExists();
    await enqueueWrite(async () => {
      const db = await getDatabase();
      const tables = new Set(
        (await db.select<{ name: string }>("SELECT name FROM sqlite_master WHERE type = 'table'")).map((row) => row.name),
      );
      for (const base of COLLECTIONS) {
        if (tables.has(base)) await db.execute(`DELETE FROM ${quotedTable(base)}`);
        const perUser = await db.select<{ name: string }>(
          "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE ? ESCAPE '\\'",
          [`${base.replace(/_/g, '\\_')}\\_%`],
        );
        for (const { name } of perUser) {
          try {
            await db.execute(`DELETE FROM ${quotedTable(checkTableName(name))}`);
          } catch (error) {
            lmfLogger.error(`Failed to clear table "${name}":`, error);
          }
        }
      }
      await db.execute('DELETE FROM pending_changes');
    });
  } catch (error) {
    lmfLogger.error('Failed to clear the offline cache:', error);
  }
}
