// What every page test imports instead of @playwright/test: the same `test` and `expect`, plus
// `servers`, a small client of the control endpoint (scripted answers, request log, reset, tokens).
import { test as base, expect, type APIRequestContext } from '@playwright/test';
import type { LoggedRequest, ScriptedAnswer } from '@lumenleaf/servers';

export function serviceUrl(service: string): string {
  const url = process.env[`LMF_URL_${service.toUpperCase()}`];
  if (!url) throw new Error(`No running service "${service}": is the global setup in the config?`);
  return url;
}

export interface ServersClient {
  url(service: string): string;
  script(answer: ScriptedAnswer): Promise<void>;
  requests(filter?: { service?: string; path?: string; method?: string }): Promise<LoggedRequest[]>;
  reset(): Promise<void>;
  tokenFor(email: string): Promise<string>;
}

function client(request: APIRequestContext): ServersClient {
  const control = (path: string) => `${serviceUrl('control')}${path}`;
  const ok = async (answer: Awaited<ReturnType<APIRequestContext['get']>>) => {
    if (!answer.ok()) throw new Error(`control endpoint: ${answer.status()} ${await answer.text()}`);
    return answer;
  };
  const result = async <T>(answer: Awaited<ReturnType<APIRequestContext['get']>>) =>
    ((await (await ok(answer)).json()) as { result: T }).result;
  return {
    url: serviceUrl,
    async script(answer) {
      await ok(await request.post(control('/control/scripts'), { data: answer }));
    },
    async requests(filter = {}) {
      const query = new URLSearchParams(Object.entries(filter).filter(([, v]) => v !== undefined) as [string, string][]);
      return result<LoggedRequest[]>(await request.get(control(`/control/requests?${query}`)));
    },
    async reset() {
      await ok(await request.post(control('/control/reset')));
    },
    async tokenFor(email) {
      return (await result<{ accessToken: string }>(await request.post(control('/control/tokens'), { data: { email } }))).accessToken;
    },
  };
}

export const test = base.extend<{ servers: ServersClient }>({
  servers: async ({ request }, use) => {
    await use(client(request));
  },
});

export { expect };
