// For tests: the page inside the shell double, whose SQL bridge runs on real SQLite in a temporary
// folder and whose HTTP bridge sends through the given function (none: every request fails as a
// dropped connection does). Other commands a test answers itself.
import { httpBridgeAnswers } from '@lumenleaf/shell-bridge/double/http';
import type { CallBytes } from '@lumenleaf/shell-bridge';
import { installShellDouble, removeShellDouble, type ShellDoubleCall } from '@lumenleaf/shell-bridge/double';
import { SqlBridge, sqlBridgeAnswers } from '@lumenleaf/servers/sqlBridge';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const DATABASE = 'sqlite:lumenleaf.sqlite';

export type CommandAnswer = (args: Record<string, unknown>, bytes?: CallBytes) => unknown;
type Send = (url: string, init: RequestInit) => Promise<Response>;

export interface OfflineShell {
  sql: SqlBridge;
  folder: string;
  /** Every command called, in order. */
  calls: ShellDoubleCall[];
  answer(command: string, answer: CommandAnswer): void;
  /** Reads the page's database directly, as a look at the file would. */
  query(query: string, values?: unknown[]): Record<string, unknown>[];
  /** Runs a statement on the page's database directly. */
  run(query: string, values?: unknown[]): void;
  remove(): void;
}

export function installOfflineShell({
  send = () => Promise.reject(new TypeError('fetch failed')),
  folder = mkdtempSync(join(tmpdir(), 'lumenleaf-offline-')),
}: { send?: Send; folder?: string } = {}): OfflineShell {
  const sql = new SqlBridge(folder);
  const answers: Record<string, unknown> = {
    should_use_proxy_fetch: false,
    ...httpBridgeAnswers(send),
    ...sqlBridgeAnswers(sql),
  };
  const double = installShellDouble({ answers });
  return {
    sql,
    folder,
    calls: double.calls,
    answer: (command, answer) => {
      answers[command] = answer;
    },
    query: (query, values) => sql.select(sql.load(DATABASE), query, values),
    run: (query, values) => void sql.execute(sql.load(DATABASE), query, values),
    remove() {
      removeShellDouble();
      sql.close();
      rmSync(folder, { recursive: true, force: true });
    },
  };
}
