// What makes a request a user's change (a save of a note, bookmark, comment, cloud, tag or app state),
// and the answer a change gets when it was queued instead of sent.

export type MutationAction = 'add' | 'update' | 'delete';

export interface Mutation {
  action: MutationAction;
  /** As written in the URL: `annotation`, `bookmark`, `comment`, `cloud`, `tag`, `app_state`, ... */
  entityType: string;
}

const MUTATION_PATH = /\/api\/v14\/(add|update|delete)\/([^/?#]+)/i;
const MUTATION_METHODS = new Set(['POST', 'PUT', 'DELETE']);

/** Paths under /api/lmf/v14/ never match: the pattern wants "/api/v14/" itself. */
export function classifyMutation(url: string, method: string): Mutation | null {
  if (!MUTATION_METHODS.has(method.toUpperCase())) return null;
  const match = MUTATION_PATH.exec(url);
  if (!match) return null;
  return { action: match[1]!.toLowerCase() as MutationAction, entityType: match[2]! };
}

/** "temp-", the time in milliseconds, "-", and up to 9 base-36 characters. */
export function temporaryId(): string {
  return `temp-${Date.now()}-${Math.random().toString(36).slice(2, 11)}`;
}

export function isTemporaryId(id: unknown): id is string {
  return typeof id === 'string' && id.startsWith('temp-');
}

/** A text body as JSON (null when it does not parse); an object body as it is. */
export function safeParseJson(body: unknown): unknown {
  if (typeof body !== 'string') return body ?? null;
  try {
    return JSON.parse(body) as unknown;
  } catch {
    return null;
  }
}

export function isPlainObject(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

/** A query parameter of the URL, or null (also for a URL that does not parse). */
export function queryParameter(url: string, name: string): string | null {
  try {
    return new URL(url).searchParams.get(name);
  } catch {
    return null;
  }
}

/**
 * The record a change is about when its body does not name it: the URL's `id`, or for clouds, whose
 * update and delete carry the id only as `cloudId` in the query, that.
 */
export function recordIdFromUrl(url: string): string | null {
  return queryParameter(url, 'id') ?? queryParameter(url, 'cloudId');
}

/** The answer of a change that was queued: the store takes it as accepted. */
export function queuedAnswer(entityId: string | null): Response {
  return new Response(JSON.stringify({ queued: true, result: { id: entityId } }), {
    status: 200,
    headers: { 'Content-Type': 'application/json' },
  });
}
