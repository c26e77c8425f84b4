// The device's side of going offline inside the shell (its double here): the network switched off
// under the shell's HTTP roads, and what the offline copy in the shell's SQL bridge holds.
import type { Page } from '@playwright/test';

const NO_ANSWER = 'Failed to send request: error sending request for url (connection refused)';

/**
 * From the next load of the page on (or from its first with `downFromStart`), every request of the
 * shell gets no answer, as with the cable out. Answers the switch for the next load.
 */
export async function withNetworkSwitch(page: Page, { downFromStart = false } = {}): Promise<() => Promise<void>> {
  if (downFromStart) await page.addInitScript(() => sessionStorage.setItem('test-network-down', '1'));
  await page.addInitScript((noAnswer) => {
    if (sessionStorage.getItem('test-network-down') !== '1') return;
    const double = window.__LMF_SHELL_DOUBLE__!;
    const answer = double.invoke.bind(double);
    double.invoke = async (command, args, bytes) => {
      if (command === 'app_fetch' || command.startsWith('plugin:http|')) throw noAnswer;
      return answer(command, args, bytes);
    };
  }, NO_ANSWER);
  return () => page.evaluate(() => sessionStorage.setItem('test-network-down', '1'));
}

/** A query of the page's offline database through the shell's SQL bridge. */
export function offlineSql(page: Page, query: string): Promise<Record<string, unknown>[]> {
  return page.evaluate(
    (query) => window.__LMF_SHELL__!.invoke('plugin:sql|select', { db: 'sqlite:lumenleaf.sqlite', query, values: [] }),
    query,
  ) as Promise<Record<string, unknown>[]>;
}

/** How many rows the signed-in user's copy of a collection holds (0 before its table exists). */
export async function offlineCopyCount(page: Page, collection: string): Promise<number> {
  const [table] = await offlineSql(page, `SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE '${collection}\\_%' ESCAPE '\\'`);
  if (!table) return 0;
  return (await offlineSql(page, `SELECT count(*) AS n FROM "${table.name as string}"`))[0]!.n as number;
}
