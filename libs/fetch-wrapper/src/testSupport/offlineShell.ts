// For tests: the page inside a stand-in shell whose SQL bridge runs on real SQLite in a temporary
// folder, and whose other commands a test answers itself.
import { SqlBridge, failureText } from '@lumenleaf/servers/sqlBridge';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const DATABASE = 'sqlite:lumenleaf.sqlite';

export type CommandAnswer = (args: Record<string, unknown>) => unknown;

export interface OfflineShell {
  sql: SqlBridge;
  folder: string;
  /** Every command called, in order. */
  calls: { command: string; args: Record<string, unknown> }[];
  answer(command: string, answer: CommandAnswer): void;
  /** Reads the page's database directly, as a look at the file would. */
  query(query: string, values?: unknown[]): Record<string, unknown>[];
  /** Runs a statement on the page's database directly. */
  run(query: string, values?: unknown[]): void;
  remove(): void;
}

export function installOfflineShell(folder = mkdtempSync(join(tmpdir(), 'lumenleaf-offline-'))): OfflineShell {
  const sql = new SqlBridge(folder);
  const answers = new Map<string, CommandAnswer>([['should_use_proxy_fetch', () => false]]);
  const calls: OfflineShell['calls'] = [];
  window.__LMF_SHELL__ = {
    async invoke(command, args = {}) {
      calls.push({ command, args });
      if (command.startsWith('plugin:sql|')) {
        try {
          return sql.command(command.slice('plugin:sql|'.length), args);
        } catch (error) {
          throw failureText(error);
        }
      }
      const answer = answers.get(command);
      if (!answer) throw `Command ${command} not found`;
      return answer(args);
    },
    listen: async () => () => {},
  };
  return {
    sql,
    folder,
    calls,
    answer: (command, answer) => answers.set(command, answer),
    query: (query, values) => sql.select(sql.load(DATABASE), query, values),
    run: (query, values) => void sql.execute(sql.load(DATABASE), query, values),
    remove() {
      delete window.__LMF_SHELL__;
      sql.close();
      rmSync(folder, { recursive: true, force: true });
    },
  };
}
