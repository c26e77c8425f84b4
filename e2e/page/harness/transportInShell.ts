// Page tests of the request transport inside the shell double: the double's HTTP bridge is the
// browser's fetch, its SQL bridge real SQLite in the servers' sql service, and the transport itself
// is the library as the app bundles it, put into a blank page. Each test runs against local servers
// of its own, so the faults it scripts and the services it stops touch no other test.
import { test as base, type Page } from '@playwright/test';
import { startServers, type LocalServers } from '@lumenleaf/servers';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { transportBundle } from '../../support/transportBundle.mjs';
import { serversClient, type ServersClient } from './fixtures';
import { BLANK_PAGE, shellDoubleScript } from './shellDoubleScript';

export interface ShellPages {
  servers: ServersClient;
  local: LocalServers;
  /** A page of the app inside the shell double, with the transport loaded; pages of one test share the database. */
  open(): Promise<Page>;
}

export const test = base.extend<{ shell: ShellPages }>({
  shell: async ({ context, request }, use, testInfo) => {
    const folder = await mkdtemp(join(tmpdir(), 'lmf-transport-'));
    await writeFile(join(folder, 'index.html'), BLANK_PAGE);
    const local = await startServers({ pageDir: folder, sqlFolder: join(folder, 'sql') });
    const space = `t${testInfo.workerIndex}-${testInfo.testId}`.replace(/[^A-Za-z0-9_-]/g, '_').slice(0, 64);
    await context.addInitScript({ content: shellDoubleScript(`${local.urls.sql}/sql/${space}`) });
    // A script file of the page's origin, as its script policy lets only those run.
    await writeFile(join(folder, 'transport.js'), await transportBundle());
    try {
      await use({
        servers: serversClient(request, (service) => local.urls[service]!),
        local,
        async open() {
          const page = await context.newPage();
          await page.goto(local.urls.page!);
          await page.addScriptTag({ url: '/transport.js' });
          return page;
        },
      });
    } finally {
      await local.stop();
      await rm(folder, { recursive: true, force: true });
    }
  },
});

export { expect } from '@playwright/test';
