// What every page test imports instead of @playwright/test: the same `test` and `expect`, plus
// `servers`, a small client of the control endpoint (scripted answers, request log, reset, quick
// sign-ins, the accounts server's controls, stopping a service).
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
  requests(filter?: { service?: string; path?: string; method?: string; since?: number }): Promise<LoggedRequest[]>;
  /** The number of the last request `service` logged, 0 for none: as `since`, it reads only the later ones. */
  lastSeq(service: string): Promise<number>;
  reset(): Promise<void>;
  tokenFor(email: string): Promise<string>;
  /** A real sign-in of a demo user over HTTP, as the desktop program's client. */
  signIn(email: string): Promise<SignedInTokens>;
  accountsStats(email: string): Promise<{ refreshGrants: number; refreshReuse: number; codeGrants: number }>;
  /** The user's next tokens live this long. */
  setTokenLifetime(email: string, accessTokenSeconds: number): Promise<void>;
  stopService(name: string): Promise<void>;
  startService(name: string): Promise<void>;
  /** Requests of `path` (a trailing * as in scripts) being answered now, and the most at once since the reset. */
  inFlight(path: string): Promise<{ now: number; most: number }>;
  resetInFlight(): Promise<void>;
}

export interface SignedInTokens {
  accessToken: string;
  refreshToken: string;
  idToken: string;
  tokenType: string;
  expiresIn: number;
  scope: string;
  userId: string;
  clientId: string;
  authority: string;
}

/**
 * `url`: where the services run; the global setup's servers unless a test started its own. `requestContext`
 * may be given as a function where the context is made after the client (in a hook).
 */
export function serversClient(
  requestContext: APIRequestContext | (() => APIRequestContext),
  url: (service: string) => string = serviceUrl,
): ServersClient {
  const control = (path: string) => `${url('control')}${path}`;
  const http = () => (typeof requestContext === 'function' ? requestContext() : requestContext);
  const ok = async (answer: Awaited<ReturnType<APIRequestContext['get']>>) => {
    if (!answer.ok()) throw new Error(`control endpoint: ${answer.status()} ${await answer.text()}`);
    return answer;
  };
  const result = async <T>(answer: Awaited<ReturnType<APIRequestContext['get']>>) =>
    ((await (await ok(answer)).json()) as { result: T }).result;
  return {
    url,
    async script(answer) {
      await ok(await http().post(control('/control/scripts'), { data: answer }));
    },
    async requests(filter = {}) {
      const query = new URLSearchParams(Object.entries(filter).filter(([, v]) => v !== undefined).map(([k, v]) => [k, String(v)]));
      return result<LoggedRequest[]>(await http().get(control(`/control/requests?${query}`)));
    },
    async lastSeq(service) {
      return Math.max(0, ...(await this.requests({ service })).map((request) => request.seq));
    },
    async reset() {
      await ok(await http().post(control('/control/reset')));
    },
    async tokenFor(email) {
      return (await this.signIn(email)).accessToken;
    },
    async signIn(email) {
      return result<SignedInTokens>(await http().post(control('/control/tokens'), { data: { email } }));
    },
    async accountsStats(email) {
      return result(await http().get(control(`/control/accounts/stats?email=${encodeURIComponent(email)}`)));
    },
    async setTokenLifetime(email, accessTokenSeconds) {
      await ok(await http().put(control('/control/accounts/lifetimes'), { data: { email, accessTokenSeconds } }));
    },
    async stopService(name) {
      await ok(await http().post(control(`/control/services/${name}/stop`)));
    },
    async startService(name) {
      await ok(await http().post(control(`/control/services/${name}/start`)));
    },
    async inFlight(path) {
      return result(await http().get(control(`/control/in-flight?path=${encodeURIComponent(path)}`)));
    },
    async resetInFlight() {
      await ok(await http().delete(control('/control/in-flight')));
    },
  };
}

export const test = base.extend<{ servers: ServersClient }>({
  servers: async ({ request }, use) => {
    await use(serversClient(request));
  },
});

export { expect };
