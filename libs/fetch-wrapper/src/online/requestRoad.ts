// The request road of nativeFetch and its failures. A user's change that cannot reach the server is
// queued, mirrored into the offline copy and answered as accepted, so the store does not undo what the
// user just did; a 401 on a change is first retried with a fresh token; a refusal reaches the caller.
// A write answered by something other than the server (a success that is not JSON) did not reach it:
// a change is queued as if unanswered, any other write fails with a text saying so.
import { persistMutationLocally } from '../offline/persistMutation';
import { enqueuePendingChange } from '../queue/pendingChanges';
import { syncPendingChanges } from '../queue/replay';
import { basicNativeRequest } from '../transport/basicNativeRequest';
import { FOREIGN_ANSWER_TEXT, isForeignAnswer } from '../transport/foreignAnswers';
import { authorizationOf, extractUserIdFromAuthHeader, headersToPairs, withAuthorization } from '../transport/headers';
import { HttpError } from '../transport/httpError';
import { isNetworkError } from '../transport/networkErrors';
import type { FetchOptions } from '../transport/options';
import { releaseBody } from '../transport/releaseBody';
import { currentLogin, notifyAuthFailure } from './login';
import {
  classifyMutation,
  isPlainObject,
  queuedAnswer,
  recordIdFromUrl,
  safeParseJson,
  temporaryId,
  type Mutation,
} from './mutations';
import { setOnlineState, verifyOfflineStatus } from './onlineState';

/** The 401 of a change stood after a fresh token was tried (or none was to be had). */
class LoginUnusable extends Error {}

/** A write's success answer that the server did not write. */
class ForeignAnswer extends Error {
  override readonly name = 'ForeignAnswer';
}

const READS = new Set(['GET', 'HEAD']);

/** After acceptance, an add whose body had no id is cached under the id the server gave it. */
async function withServerAssignedId(mutation: Mutation, body: unknown, response: Response): Promise<unknown> {
  if (mutation.action !== 'add' || !isPlainObject(body) || typeof body.id === 'string') return body;
  try {
    const answer = (await response.clone().json()) as { result?: { id?: unknown } };
    const id = answer.result?.id;
    return typeof id === 'string' && id !== '' ? { ...body, id } : body;
  } catch {
    return body;
  }
}

async function accepted(
  url: string,
  mutation: Mutation | null,
  body: unknown,
  userId: string | null,
  response: Response,
): Promise<Response> {
  setOnlineState(true);
  if (mutation) {
    await persistMutationLocally(url, mutation, await withServerAssignedId(mutation, body, response), userId);
    syncPendingChanges(userId, 50).catch(() => undefined);
  }
  return response;
}

/**
 * The record a queued change is about: the body's id; a new temporary id for an add without one;
 * for an edit or delete whose body names nothing, the record its URL names (`id`, or a cloud's
 * `cloudId`), so that the offline copy and later loads know which record waits for replay.
 */
function entityIdOf(url: string, mutation: Mutation, body: unknown): { id: string | null; inBody: boolean } {
  if (isPlainObject(body) && typeof body.id === 'string') return { id: body.id, inBody: true };
  if (Array.isArray(body)) return { id: null, inBody: false };
  if (mutation.action === 'add') return { id: temporaryId(), inBody: true };
  return { id: recordIdFromUrl(url), inBody: false };
}

async function queueChange(
  url: string,
  method: string,
  options: FetchOptions,
  mutation: Mutation,
  body: unknown,
  userId: string | null,
): Promise<Response> {
  const entity = entityIdOf(url, mutation, body);
  const bodyToKeep = isPlainObject(body) && entity.inBody ? { ...body, id: entity.id } : body;
  const storedBody = bodyToKeep === null || bodyToKeep === undefined ? null : JSON.stringify(bodyToKeep);
  await enqueuePendingChange(
    userId,
    url,
    method,
    Object.fromEntries(headersToPairs(options.headers as HeadersInit | undefined)),
    storedBody,
    mutation.entityType,
    entity.id,
    mutation.action,
  );
  await persistMutationLocally(url, mutation, bodyToKeep, userId);
  return queuedAnswer(entity.id);
}

async function retryWithFreshToken(url: string, init: RequestInit, userId: string): Promise<Response> {
  const login = await currentLogin();
  if (!login || login.userId !== userId || login.authorization === authorizationOf(init.headers)) {
    throw new LoginUnusable();
  }
  try {
    return await basicNativeRequest(url, { ...init, headers: withAuthorization(init.headers, login.authorization) }, false);
  } catch (error) {
    if (error instanceof HttpError && error.status === 401) throw new LoginUnusable();
    throw error;
  }
}

export async function requestRoad(url: string, options: FetchOptions): Promise<Response> {
  const method = (options.method ?? 'GET').toUpperCase();
  const mutation = classifyMutation(url, method);
  const userId = extractUserIdFromAuthHeader(options.headers as HeadersInit | undefined);
  const body = mutation ? safeParseJson(options.body) : undefined;
  const handles401 = mutation !== null && userId !== null;
  const init = { ...options, method } as RequestInit;

  try {
    let response: Response;
    try {
      response = await basicNativeRequest(url, init, !handles401);
    } catch (error) {
      if (!(handles401 && error instanceof HttpError && error.status === 401)) throw error;
      setOnlineState(true);
      response = await retryWithFreshToken(url, init, userId!);
    }
    // Only writes: a read may fetch a file of any kind, and a read's caller finds out from the body.
    if (!READS.has(method) && (await isForeignAnswer(response))) {
      releaseBody(response);
      throw new ForeignAnswer(FOREIGN_ANSWER_TEXT);
    }
    return await accepted(url, mutation, body, userId, response);
  } catch (error) {
    if (error instanceof LoginUnusable) {
      void notifyAuthFailure();
      return queueChange(url, method, options, mutation!, body, userId);
    }
    if (error instanceof ForeignAnswer) {
      if (!mutation) throw error;
      return queueChange(url, method, options, mutation, body, userId);
    }
    if (error instanceof HttpError) {
      setOnlineState(true);
      throw error;
    }
    // No answer. Only a network failure is an offline change; anything else (a body the road cannot
    // carry, an abort by the caller) is the caller's to see.
    if (!isNetworkError(error)) throw error;
    void verifyOfflineStatus();
    if (!mutation) throw error;
    return queueChange(url, method, options, mutation, body, userId);
  }
}
