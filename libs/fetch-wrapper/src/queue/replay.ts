// Replay of the change queue: oldest first, each change under a login that is valid at the moment of
// sending and only under its own user's; an edit never overtakes the creation or the earlier edit it
// builds on; records created offline get their server id in every later change and in the copy.
import { shellFetch } from '@lumenleaf/shell-bridge';
import { currentLogin, type ReplayLogin } from '../online/login';
import { isTemporaryId, recordIdFromUrl } from '../online/mutations';
import { replaceEntityId } from '../offline/collections';
import { collectionOfEntityType } from '../offline/tableNames';
import { adaptiveFetch } from '../transport/adaptiveFetch';
import { readTextOrEmpty } from '../transport/basicNativeRequest';
import { finishBeforeClose } from '../transport/closeWork';
import { FOREIGN_ANSWER_TEXT, isForeignAnswer } from '../transport/foreignAnswers';
import { releaseBody } from '../transport/releaseBody';
import { extractApiErrorMessage } from '../transport/httpError';
import { failureText } from '../transport/networkErrors';
import { replayBackoffMs } from './backoff';
import {
  listPendingChanges,
  markPendingChangeBackoff,
  markPendingChangeFailed,
  markPendingChangeSynced,
  markPendingCreationSynced,
  recordPendingChangeError,
  type PendingChange,
} from './pendingChanges';
import { reportRefusedChanges } from './refusedChanges';

export interface ReplayCounts {
  attempted: number;
  synced: number;
  failed: number;
}

export type SendFunction = (url: string, init: RequestInit) => Promise<Response>;
export type LoginFunction = () => Promise<ReplayLogin | null>;

export interface ReplayOptions {
  /** Whose changes: absent for everyone's, null for those queued without a user. */
  userId?: string | null;
  /** Requests sent at most in this run. */
  limit?: number;
  send?: SendFunction;
  login?: LoginFunction;
}

export const DEFAULT_REPLAY_LIMIT = 50;
export const NOT_SENT_TEXT = 'Not sent: depends on a record the server refused to create';

// The login or the server as a whole cannot take changes now: the run ends and nothing is counted.
const RUN_ENDING_STATUSES = new Set([401, 408, 429, 502, 503, 504]);

let clock: () => number = () => Date.now();

export function setReplayClock(next: (() => number) | null): void {
  clock = next ?? (() => Date.now());
}

interface Hold {
  records: Set<string>;
  everything: boolean;
}

function mentions(change: PendingChange, id: string): boolean {
  return change.entityId === id || change.url.includes(id) || (change.body?.includes(id) ?? false);
}

function mentionsAny(change: PendingChange, ids: Iterable<string>): boolean {
  for (const id of ids) if (mentions(change, id)) return true;
  return false;
}

function withSwaps(change: PendingChange, swaps: readonly [string, string][]): PendingChange {
  let { url, body, entityId } = change;
  for (const [temporary, server] of swaps) {
    url = url.split(temporary).join(encodeURIComponent(server));
    body = body === null ? null : body.split(temporary).join(server);
    if (entityId === temporary) entityId = server;
  }
  return { ...change, url, body, entityId };
}

function hold(holds: Map<string | null, Hold>, change: PendingChange): void {
  let entry = holds.get(change.userId);
  if (!entry) holds.set(change.userId, (entry = { records: new Set(), everything: false }));
  const record = change.entityId ?? recordIdFromUrl(change.url);
  if (record) entry.records.add(record);
  else entry.everything = true;
}

function isHeld(holds: Map<string | null, Hold>, change: PendingChange): boolean {
  const entry = holds.get(change.userId);
  return !!entry && (entry.everything || mentionsAny(change, entry.records));
}

async function askLogin(login: LoginFunction): Promise<ReplayLogin | null> {
  try {
    return await login();
  } catch {
    return null;
  }
}

type Outcome = { response: Response } | { failure: string };

async function sendChange(send: SendFunction, change: PendingChange, authorization: string): Promise<Outcome> {
  const headers = Object.fromEntries(Object.entries(change.headers).filter(([name]) => name.toLowerCase() !== 'authorization'));
  try {
    const response = await send(change.url, {
      method: change.method,
      headers: { ...headers, Authorization: authorization },
      ...(change.body !== null ? { body: change.body } : {}),
    });
    // A success that the server did not write (a Wi-Fi sign-in page) means the change never reached it.
    if (await isForeignAnswer(response)) {
      releaseBody(response);
      return { failure: FOREIGN_ANSWER_TEXT };
    }
    return { response };
  } catch (error) {
    return { failure: failureText(error) || 'Unknown error' };
  }
}

/** The server's id for a record created offline, from the answer to its creation; null when it gives none. */
async function serverIdOf(change: PendingChange, response: Response): Promise<string | null> {
  if (change.action !== 'add' || !isTemporaryId(change.entityId) || !change.entityType) return null;
  try {
    const answer = (await response.json()) as { result?: { id?: unknown } };
    const serverId = answer.result?.id;
    return typeof serverId === 'string' && serverId !== '' ? serverId : null;
  } catch {
    return null;
  }
}

/** The change is done; a record it created offline takes its server id in later changes and the copy. */
async function synced(change: PendingChange, response: Response, swaps: [string, string][]): Promise<void> {
  const serverId = await serverIdOf(change, response);
  if (serverId === null) return markPendingChangeSynced(change.id);
  const temporary = change.entityId!;
  await markPendingCreationSynced(change.id, temporary, serverId);
  swaps.push([temporary, serverId]);
  // The next library load puts the copy right if this fails.
  await replaceEntityId(collectionOfEntityType(change.entityType!), temporary, serverId, change.userId).catch(() => false);
}

interface RunState {
  counts: ReplayCounts;
  holds: Map<string | null, Hold>;
  neverCreated: Set<string>;
  swaps: [string, string][];
}

/** What the server's answer makes of the change, and whether the run goes on. */
async function settle(change: PendingChange, response: Response, state: RunState): Promise<'next' | 'end'> {
  const { counts, holds, neverCreated, swaps } = state;
  if (response.status >= 200 && response.status <= 299) {
    await synced(change, response, swaps);
    counts.synced += 1;
    return 'next';
  }
  const error = `HTTP ${response.status} ${response.statusText}`.trim();
  counts.failed += 1;
  if (RUN_ENDING_STATUSES.has(response.status)) {
    await recordPendingChangeError(change.id, error);
    return 'end';
  }
  if (response.status >= 500) {
    await markPendingChangeBackoff(change.id, error, clock() + replayBackoffMs(change.attempts + 1));
    hold(holds, change);
    return 'next';
  }
  // A refusal. A refused edit of an existing record does not stop later changes to it: the server
  // decides each on its own. A refused creation makes its temporary id mean nothing there. The
  // server's reason goes with it, since the user is told of it.
  const reason = extractApiErrorMessage(await readTextOrEmpty(response));
  await markPendingChangeFailed(change.id, reason ? `${error}: ${reason}` : error);
  if (change.action === 'add' && isTemporaryId(change.entityId)) neverCreated.add(change.entityId);
  return 'next';
}

async function run({ userId, limit = DEFAULT_REPLAY_LIMIT, send = shellFetch, login = currentLogin }: ReplayOptions): Promise<ReplayCounts> {
  const counts: ReplayCounts = { attempted: 0, synced: 0, failed: 0 };
  // Every pending row, unlimited: the limit counts requests sent, so rows that are held or backing off
  // never hide sendable rows behind them.
  const rows = await listPendingChanges(userId, 'pending');
  const swaps: [string, string][] = [];
  const holds = new Map<string | null, Hold>();
  const neverCreated = new Set<string>();

  for (const stored of rows) {
    if (counts.attempted >= limit) break;
    const change = withSwaps(stored, swaps);

    if (mentionsAny(change, neverCreated)) {
      await markPendingChangeFailed(change.id, NOT_SENT_TEXT, false);
      counts.failed += 1;
      if (change.action === 'add' && change.entityId) neverCreated.add(change.entityId);
      continue;
    }
    if (isHeld(holds, change) || change.nextAttemptAt > clock()) {
      hold(holds, change);
      continue;
    }
    const first = await askLogin(login);
    if (!first) break;
    if (change.userId !== first.userId) continue;

    counts.attempted += 1;
    let outcome = await sendChange(send, change, first.authorization);
    if ('response' in outcome && outcome.response.status === 401) {
      const fresh = await askLogin(login);
      if (fresh && fresh.userId === change.userId && fresh.authorization !== first.authorization) {
        releaseBody(outcome.response);
        outcome = await sendChange(send, change, fresh.authorization);
      }
    }
    if ('failure' in outcome) {
      await recordPendingChangeError(change.id, outcome.failure);
      counts.failed += 1;
      break;
    }
    const next = await settle(change, outcome.response, { counts, holds, neverCreated, swaps });
    releaseBody(outcome.response);
    if (next === 'end') break;
  }
  return counts;
}

let running: Promise<unknown> | undefined;

/** One run; a call while one is running returns zeros at once. */
export async function processPendingChanges(options: ReplayOptions = {}): Promise<ReplayCounts> {
  if (running) return { attempted: 0, synced: 0, failed: 0 };
  // A change the server took but the queue does not yet know as sent would go again at the next run.
  const current = finishBeforeClose(run(options));
  running = current;
  try {
    const counts = await current;
    if (counts.failed > 0) void reportRefusedChanges();
    return counts;
  } finally {
    running = undefined;
  }
}

/** Resolves when the run in progress, if any, has ended (however it ended). */
export async function replayInProgress(): Promise<void> {
  await running?.catch(() => undefined);
}

/** A run through the network road ordinary requests take, under the sign-in layer's current login. */
export function syncPendingChanges(userId?: string | null, limit?: number): Promise<ReplayCounts> {
  return processPendingChanges({ userId, limit, send: adaptiveFetch, login: currentLogin });
}
