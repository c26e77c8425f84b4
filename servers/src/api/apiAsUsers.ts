// The API of running local servers as the seed's users, for the API's tests: each user's token comes
// from the control endpoint once and is kept; bodies go as JSON (a string as it is).
import type { LocalServers } from '../start';

export interface Answer<B> {
  status: number;
  body: B;
}

export type ApiBody = { result?: Record<string, unknown> | null; error?: string; error_description?: string };

/** `servers` is asked at each request, so a file can set up the helpers before its servers start. */
export function apiAsUsers(servers: () => LocalServers) {
  const tokens = new Map<string, string>();

  async function tokenFor(email: string): Promise<string> {
    const cached = tokens.get(email);
    if (cached) return cached;
    const answer = await fetch(`${servers().urls.control}/control/tokens`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ email }),
    });
    const token = ((await answer.json()) as { result: { accessToken: string } }).result.accessToken;
    tokens.set(email, token);
    return token;
  }

  async function api<B = ApiBody>(email: string, method: string, path: string, body?: unknown): Promise<Answer<B>> {
    const response = await fetch(`${servers().urls.api}${path}`, {
      method,
      headers: { Authorization: `Bearer ${await tokenFor(email)}`, ...(body === undefined ? {} : { 'Content-Type': 'application/json' }) },
      body: body === undefined ? undefined : typeof body === 'string' ? body : JSON.stringify(body),
    });
    return { status: response.status, body: (await response.json()) as B };
  }

  return { tokenFor, api };
}
