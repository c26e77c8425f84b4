// The library load `/get/all`: the server's answer when it gives a good one (saved behind the
// caller's back for offline use), else the answer rebuilt from the offline copy. It always answers
// 200; `offlineCache` tells a rebuilt answer from the server's. Only sound records reach the copy, and
// an answer whose lists are not lists leaves the copy as it was: the next offline start must still
// find a library it can read.
import { isSet } from '../transport/isSet';
import { lmfLogger } from '@lumenleaf/common/logger';
import { checkLibraryLists } from '@lumenleaf/data';
import { notifyAuthFailure } from '../online/login';
import { isPlainObject, safeParseJson } from '../online/mutations';
import { setOnlineState, verifyOfflineStatus } from '../online/onlineState';
import { syncPendingChanges } from '../queue/replay';
import { adaptiveFetch } from '../transport/adaptiveFetch';
import { requestBody } from '../transport/basicNativeRequest';
import { extractUserIdFromAuthHeader } from '../transport/headers';
import { isNetworkError } from '../transport/networkErrors';
import { releaseBody } from '../transport/releaseBody';
import type { GetAllFetchOptions } from '../transport/options';
import { saveCollectionInBackground } from './collections';
import { offlineAnswerText, requestedCollections } from './offlineAnswer';

interface Answer {
  status: number;
  contentType: string;
  text: string;
}

const inFlight = new Map<string, Promise<Answer>>();

function jsonText(text: string): Answer {
  return { status: 200, contentType: 'application/json', text };
}

/** A refusal dressed as success: a set `error`, a non-empty `errors` list, or a set `result.error`. */
function refusedInBody(answer: unknown): boolean {
  if (!isPlainObject(answer)) return false;
  const result = answer.result;
  return (
    isSet(answer.error) ||
    (Array.isArray(answer.errors) && answer.errors.length > 0) ||
    (isPlainObject(result) && isSet(result.error))
  );
}

class UnusableAnswer extends Error {}

async function fromServer(response: Response, body: unknown, userId: string | null): Promise<Answer> {
  // A content-delivery network may serve an HTML page with 200 in place of the API.
  if (!(response.headers.get('Content-Type') ?? '').includes('application/json')) {
    releaseBody(response);
    throw new UnusableAnswer('The library load was not answered with JSON');
  }
  const text = await response.text();
  const answer = JSON.parse(text) as unknown;
  if (refusedInBody(answer)) throw new UnusableAnswer('The library load was refused');
  setOnlineState(true);
  syncPendingChanges(userId, 50).catch(() => undefined);

  const result = (answer as { result?: unknown }).result;
  const bookIds = isPlainObject(body) && Array.isArray(body.filterBookIds) ? (body.filterBookIds as string[]) : undefined;
  if (isPlainObject(result)) {
    // Comments first: a filtered save finds a book's comments through the book's notes as they stood
    // before this answer, including notes the answer no longer has. A list the answer leaves out is
    // not saved, so the copy keeps it.
    const collections = requestedCollections(body)
      .filter((collection) => result[collection] !== undefined && result[collection] !== null)
      .sort((a, b) => Number(b === 'comments') - Number(a === 'comments'));
    const checked = checkLibraryLists(result, collections, 'empty');
    if (!checked.ok) {
      lmfLogger.warn(`[fetch-wrapper] The library load's answer is unusable (${checked.reason}); the offline copy keeps what it had`);
    } else {
      if (checked.dropped.length) {
        lmfLogger.warn(`[fetch-wrapper] ${checked.dropped.length} unreadable records of the library load left out of the offline copy:`, checked.dropped);
      }
      for (const collection of collections) saveCollectionInBackground(collection, checked.lists[collection]!, userId, { bookIds });
    }
  }
  return jsonText(text);
}

async function load(url: string, options: GetAllFetchOptions, body: unknown): Promise<Answer> {
  const userId = extractUserIdFromAuthHeader(options.headers);
  try {
    const response = await adaptiveFetch(url, {
      ...options,
      method: options.method ?? 'POST',
      body: requestBody(options.body),
    } as RequestInit);
    if (response.status === 200) return await fromServer(response, body, userId);
    releaseBody(response);
    if (response.status === 401) void notifyAuthFailure();
    void verifyOfflineStatus();
  } catch (error) {
    if (error instanceof UnusableAnswer) lmfLogger.warn(`[fetch-wrapper] ${error.message}; answering from the offline copy`);
    if (isNetworkError(error)) void verifyOfflineStatus();
  }
  return jsonText(await offlineAnswerText(body ?? {}, userId));
}

function bodyKey(body: unknown): string {
  if (body === undefined || body === null) return '';
  return typeof body === 'string' ? body : JSON.stringify(body);
}

export async function getAllNativeRequest(url: string, options: GetAllFetchOptions = {}): Promise<Response> {
  const key = `${(options.method ?? 'POST').toUpperCase()}:${url}:${bodyKey(options.body)}`;
  let answer = inFlight.get(key);
  if (!answer) {
    answer = load(url, options, safeParseJson(options.body)).finally(() => inFlight.delete(key));
    inFlight.set(key, answer);
  }
  const { status, contentType, text } = await answer;
  // Every caller gets a response of its own to read.
  return new Response(text, { status, headers: { 'Content-Type': contentType } });
}
