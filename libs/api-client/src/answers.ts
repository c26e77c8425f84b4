// Reading the API's answers. A failed load must never read as an empty library, and a refusal must never
// read as success: several endpoints refuse with status 200 and an `error` (or `result.error`) member.
import { lmfLogger } from '@lumenleaf/common/logger';
import { checkLibraryLists, type MissingLists } from '@lumenleaf/data';
import { extractApiErrorMessage } from './transport';
import type { Envelope, OfflineCacheMark } from './wire';

export const CONFLICT = 'conflict';
export const REFUSED = 'refused';
export type FailureCode = typeof CONFLICT | typeof REFUSED;

/**
 * A request the server did not accept. A rejected store action keeps only the name, message, code and
 * stack of its error, so callers that unwrap a rejection test `code`, never `status`.
 */
export class RequestFailure extends Error {
  override readonly name = 'RequestFailure';

  constructor(
    message: string,
    readonly status: number | undefined,
    readonly code?: FailureCode,
  ) {
    super(message);
  }
}

function isRefusalStatus(status: unknown): boolean {
  return typeof status === 'number' && status >= 400 && status <= 499 && status !== 408 && status !== 429;
}

function codeForStatus(status: number | undefined): FailureCode | undefined {
  if (status === 409) return CONFLICT;
  return isRefusalStatus(status) ? REFUSED : undefined;
}

function isSuccess(status: number): boolean {
  return status >= 200 && status <= 299;
}

async function jsonOf(response: Response): Promise<unknown> {
  try {
    return JSON.parse(await response.text()) as unknown;
  } catch {
    return undefined;
  }
}

function asRecord(value: unknown): Record<string, unknown> | undefined {
  return value !== null && typeof value === 'object' ? (value as Record<string, unknown>) : undefined;
}

function textOf(value: unknown): string | undefined {
  if (value === undefined || value === null || value === '') return undefined;
  return typeof value === 'string' ? value : JSON.stringify(value);
}

/** The code of a load that failed offline because this device holds no copy of what it asked for. */
export const NOTHING_SAVED = 'nothingSaved';
/** How the page says so. */
export const NOTHING_SAVED_TEXT = '(offline, and nothing saved on this device)';

/** A load that did not give what it asked for. A rejected store action keeps its `code`. */
export class LoadFailure extends Error {
  override readonly name = 'LoadFailure';

  constructor(
    message: string,
    readonly code?: typeof NOTHING_SAVED,
  ) {
    super(message);
  }
}

/**
 * The asked lists of a load's or a delta's `result`, each with only the records that are sound (the
 * others are dropped and logged), over the rest of the result; a member that is not a list, or a list
 * missing where it may not be, fails the load. Nothing unsound reaches the store.
 */
export function checkedLists<T>(result: unknown, what: string, lists: readonly string[], missing: MissingLists): T {
  const checked = checkLibraryLists(result, lists, missing);
  if (!checked.ok) throw new LoadFailure(`${what} couldn't be loaded: ${checked.reason}`);
  if (checked.dropped.length) lmfLogger.warn(`[api] ${what}: dropped ${checked.dropped.length} unreadable records:`, checked.dropped);
  return { ...(result as object), ...checked.lists } as T;
}

/**
 * The `result` of a bulk answer, or an error whose message names `what` ("Your books couldn't be loaded
 * (503)"). With `lists`, the names of the lists the load asked for, those lists are checked
 * (`checkedLists`).
 */
export async function getAllResult<T>(response: Response, what: string, lists?: readonly string[]): Promise<T> {
  const body = asRecord(await jsonOf(response)) as (Envelope<T> & OfflineCacheMark) | undefined;
  const error = textOf(body?.error);
  if (!isSuccess(response.status) || !body || error || body.result === undefined || body.result === null) {
    throw new LoadFailure(error ? `${what} couldn't be loaded: ${error}` : `${what} couldn't be loaded (${response.status})`);
  }
  if (body.offlineCache?.empty) throw new LoadFailure(`${what} couldn't be loaded ${NOTHING_SAVED_TEXT}`, NOTHING_SAVED);
  return lists ? checkedLists<T>(body.result, what, lists, 'empty-if-stamped') : body.result;
}

/**
 * The `result` of a delta answer with its lists checked (`checkedLists`; a list it leaves out had no
 * changes) and the server's time stamp the next delta starts from; else an error.
 */
export async function getDeltaResult<T>(response: Response, what: string, lists: readonly string[]): Promise<T> {
  if (!isSuccess(response.status)) throw new LoadFailure(`${what} couldn't be loaded (${response.status})`);
  const body = asRecord(await jsonOf(response)) as Envelope<unknown> | undefined;
  const result = asRecord(body?.result);
  const stamp = result?.serverMillisec;
  if (typeof stamp !== 'number' || !Number.isFinite(stamp)) throw new LoadFailure(`${what} couldn't be loaded: the answer has no time stamp`);
  return checkedLists<T>(result, what, lists, 'empty');
}

/** The refusal text a success answer carries in `error` or `result.error`, or nothing. Leaves the body unread. */
export async function apiRefusal(response: Response): Promise<string | undefined> {
  const body = asRecord(await jsonOf(response.clone()));
  return textOf(body?.error) ?? textOf(asRecord(body?.result)?.error);
}

/** The same answer, unread, when the server accepted the request; else a RequestFailure. */
export async function ensureOkResponse(response: Response): Promise<Response> {
  if (!isSuccess(response.status)) {
    const text = await response.text().catch(() => '');
    throw new RequestFailure(
      extractApiErrorMessage(text) ?? `Request failed with status ${response.status}`,
      response.status,
      codeForStatus(response.status),
    );
  }
  const refusal = await apiRefusal(response);
  if (refusal) throw new RequestFailure(refusal, response.status, response.status === 409 ? CONFLICT : REFUSED);
  return response;
}

/** The same error, with `code` "conflict" when it is an error object answered 409. */
export function markConflict<E>(error: E): E {
  const record = asRecord(error);
  if (record && record.status === 409 && record.code === undefined) {
    Object.defineProperty(record, 'code', { value: CONFLICT, enumerable: true, configurable: true });
  }
  return error;
}

/**
 * The same error with the code its status calls for. The transport's own error for a refused request
 * carries only a status, which a rejected action would drop.
 */
export function markRefusal<E>(error: E): E {
  const record = asRecord(error);
  const code = codeForStatus(typeof record?.status === 'number' ? record.status : undefined);
  if (record && code && record.code === undefined) {
    Object.defineProperty(record, 'code', { value: code, enumerable: true, configurable: true });
  }
  return error;
}

export function isConflict(error: unknown): boolean {
  const record = asRecord(error);
  return record?.code === CONFLICT || record?.status === 409;
}

export function isRefusal(error: unknown): boolean {
  const record = asRecord(error);
  return record?.code === REFUSED || record?.code === CONFLICT || isRefusalStatus(record?.status);
}

/** The payload of an own-content answer, or an error that starts with `phrase` ("Uploading the file"). */
export async function ownContentResult<T>(response: Response, phrase: string): Promise<T> {
  const body = asRecord(await jsonOf(response)) as Envelope<T> | undefined;
  const error = textOf(body?.error) ?? textOf(asRecord(body?.result)?.error);
  if (!isSuccess(response.status) || !body || error) {
    throw new Error(error ? `${phrase}: ${error}` : `${phrase} failed. Please try again.`);
  }
  return (body.result ?? {}) as T;
}
