// Local servers a test file or a test starts for itself, where what its tests write, script or stop
// would otherwise reach other files' tests on the global setup's servers.
import { startServers, type LocalServers } from '@lumenleaf/servers';
import type { APIRequestContext } from '@playwright/test';
import { serversClient, test as base, type ServersClient } from './fixtures';
import { pageDir } from './globalSetup';

/** A client of the control endpoint of servers a test started. */
export function controlOf(request: APIRequestContext | (() => APIRequestContext), local: LocalServers): ServersClient {
  return serversClient(request, (name) => local.urls[name]!);
}

export interface SharedServers {
  /** Their addresses and database, from the first hook or test on. */
  readonly urls: LocalServers['urls'];
  readonly db: LocalServers['db'];
  /** A client of their control endpoint, for the tests and hooks of the file or block. */
  readonly control: ServersClient;
}

/**
 * Servers shared by the tests of the file, or of the describe block this is called in: started before
 * the first of them (in each worker that runs some), stopped after the last. With `resetEach` their
 * scripts, request log and in-flight counts are cleared before each test.
 */
export function serversOfTheirOwn({ resetEach = false }: { resetEach?: boolean } = {}): SharedServers {
  let local: LocalServers | undefined;
  let request: APIRequestContext | undefined;
  base.beforeAll(async ({ playwright }) => {
    local = await startServers({ pageDir });
    request = await playwright.request.newContext();
  });
  base.afterAll(async () => {
    await request?.dispose();
    await local?.stop();
  });
  const started = () => {
    if (!local || !request) throw new Error('The servers of their own start with the first hook or test');
    return { local, request };
  };
  const control = serversClient(() => started().request, (name) => started().local.urls[name]!);
  if (resetEach) base.beforeEach(() => control.reset());
  return {
    get urls() {
      return started().local.urls;
    },
    get db() {
      return started().local.db;
    },
    control,
  };
}

/**
 * `test` with `own`, servers started for each test alone, and `control`, their client. `timeout`: how
 * long each test may take, the servers' start included, where the config's limit is too short.
 */
export function testOnServersOfItsOwn(timeout?: number) {
  return base.extend<{ own: LocalServers; control: ServersClient }>({
    // eslint-disable-next-line no-empty-pattern
    own: async ({}, use, testInfo) => {
      if (timeout !== undefined) testInfo.setTimeout(timeout);
      const own = await startServers({ pageDir });
      try {
        await use(own);
      } finally {
        await own.stop();
      }
    },
    control: async ({ request, own }, use) => {
      await use(controlOf(request, own));
    },
  });
}
