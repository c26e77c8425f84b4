// The assessment service's requests: how a refusal is read the same on both roads, how an answer's result
// is unwrapped, and the library's reads (an assessment's summary, a learner's attempts at it and an
// assessment group with its published members, paged). They go through the transport like the store's
// requests (so they take the proxy road and meet an expired sign-in the same way) but are never queued,
// and offline they fail. Inside the shell a refusal arrives as an HttpError, in a browser as a response;
// `assessmentFetch` makes the first into the second, so every caller gives the same texts either way.
import { isHttpError } from '@lumenleaf/fetch-wrapper';
import { apiRequest, type ApiRequest } from './request';

/** The most reads of one kind that the library has in flight at once. */
export const ASSESSMENT_READS_IN_FLIGHT = 6;
/** Members asked for per page of the group search. */
export const GROUP_PAGE_LIMIT = 200;
export const GROUP_FALLBACK_NAME = 'Assessment group';
export const NOT_AUTHENTICATED = 'Not authenticated';

/**
 * A read the server refused (`refused`) or answered with something unusable (`invalid`). Screens with
 * texts of their own (the class progress view) tell the two apart by `kind`.
 */
export class AssessmentReadError extends Error {
  override readonly name = 'AssessmentReadError';

  constructor(
    message: string,
    readonly kind: 'refused' | 'invalid' | 'signedOut',
    readonly status?: number,
  ) {
    super(message);
  }
}

export interface AssessmentSummary {
  id?: string;
  name?: string | null;
  course?: string | null;
  assessmentCode?: string | null;
  unitCode?: string | null;
  description?: string | null;
  learnerInstructions?: string | null;
  trainerInstructions?: string | null;
  [member: string]: unknown;
}

/** The fields of an attempt the library reads; the rest of the record comes along untouched. */
export interface AttemptSummary {
  id: string;
  assessmentId: string;
  userId?: string;
  studentUserId?: string;
  created?: unknown;
  submitted?: boolean;
  isMarkingComplete?: boolean;
  canRetry?: boolean;
  finalGrade?: number | null;
  passMark?: number | null;
  maxMarks?: number | null;
  [member: string]: unknown;
}

export interface AssessmentGroupMembers {
  name: string;
  assessmentIds: string[];
}

interface Answer {
  ok: boolean;
  status: number;
  body: unknown;
}

const isRecord = (value: unknown): value is Record<string, unknown> => value !== null && typeof value === 'object' && !Array.isArray(value);
const isText = (value: unknown): value is string => typeof value === 'string';

function parsed(text: string): unknown {
  try {
    return text ? (JSON.parse(text) as unknown) : undefined;
  } catch {
    return undefined;
  }
}

// Statuses a Response may not carry a body with.
const NULL_BODY_STATUSES = new Set([101, 204, 205, 304]);

/**
 * A request to the assessment service answered as a response whatever the road: a refusal that the
 * transport raised as `HttpError` comes back as a response with its status and body. Failures without
 * an answer (no network, a cancelled request) pass through as they are.
 */
export async function assessmentFetch(path: string, request: ApiRequest): Promise<Response> {
  try {
    return await apiRequest(path, request);
  } catch (error) {
    if (!isHttpError(error)) throw error;
    return new Response(NULL_BODY_STATUSES.has(error.status) ? null : error.body, { status: error.status });
  }
}

/** A refusal or an unusable answer of the attempt service, with the answer's status. */
export class AttemptApiError extends Error {
  override readonly name = 'AttemptApiError';

  constructor(
    message: string,
    readonly status?: number,
  ) {
    super(message);
  }
}

const isPresent = (value: unknown) => value !== undefined && value !== null && value !== '';

/** The first present value as a text: as it stands when it is one, else written as JSON. */
export function firstDetail(values: readonly unknown[]): string | undefined {
  const found = values.find(isPresent);
  if (found === undefined) return undefined;
  return isText(found) ? found : JSON.stringify(found);
}

/** The answer's error member: its result's `error`, else its own. */
export function errorMemberOf(body: unknown): unknown {
  if (!isRecord(body)) return undefined;
  const result = body.result;
  if (isRecord(result) && isPresent(result.error)) return result.error;
  return isPresent(body.error) ? body.error : undefined;
}

/**
 * The `result` of an attempt service answer, or the service's words for a refusal:
 * "Attempt API request failed (<status>): <detail>". An empty body has no result.
 */
export async function unwrapResult<T = unknown>(response: Response): Promise<T> {
  const text = await response.text();
  let body: unknown;
  if (text !== '') {
    try {
      body = JSON.parse(text) as unknown;
    } catch {
      throw new AttemptApiError(`Attempt API request failed (${response.status}): ${response.statusText || 'unexpected response'}`, response.status);
    }
  }
  const error = errorMemberOf(body);
  if (!response.ok || error !== undefined) {
    const record = isRecord(body) ? body : {};
    const result = isRecord(record.result) ? record.result : {};
    const detail = firstDetail([result.error_description, record.error_description, record.detail, record.message, error, response.statusText]);
    throw new AttemptApiError(`Attempt API request failed (${response.status})${detail === undefined ? '' : `: ${detail}`}`, response.status);
  }
  return (isRecord(body) ? body.result : undefined) as T;
}

/** The answer's status and JSON body, whichever way the transport handed over a refusal. */
async function readAnswer(path: string, request: ApiRequest): Promise<Answer> {
  if (!request.token) throw new AssessmentReadError(NOT_AUTHENTICATED, 'signedOut');
  const response = await assessmentFetch(path, request);
  let text = '';
  try {
    text = await response.text();
  } catch (error) {
    if (request.signal?.aborted) throw error;
  }
  return { ok: response.ok, status: response.status, body: parsed(text) };
}

/** The refusal's own words: an `error` of the answer or of its result. */
function errorIn(body: unknown): string | undefined {
  if (!isRecord(body)) return undefined;
  const own = body.error;
  if (own !== undefined && own !== null && own !== '') return isText(own) ? own : JSON.stringify(own);
  const result = body.result;
  if (isRecord(result) && result.error !== undefined && result.error !== null && result.error !== '') {
    return isText(result.error) ? result.error : JSON.stringify(result.error);
  }
  return undefined;
}

export async function getAssessment(id: string, token: string | null | undefined, signal?: AbortSignal): Promise<AssessmentSummary> {
  const answer = await readAnswer(`/api/ab/wc/assessment/${encodeURIComponent(id)}`, { token, signal });
  if (!answer.ok) throw new AssessmentReadError(`Failed to load assessment (${answer.status})`, 'refused', answer.status);
  const error = errorIn(answer.body);
  if (error) throw new AssessmentReadError(error, 'refused', answer.status);
  const result = isRecord(answer.body) ? answer.body.result : undefined;
  if (!isRecord(result)) throw new AssessmentReadError('Invalid assessment response', 'invalid');
  return result as AssessmentSummary;
}

/** A learner's attempts at an assessment, in the server's order; none when the server has none. */
export async function searchAttempts(assessmentId: string, userId: string, token: string | null | undefined, signal?: AbortSignal): Promise<AttemptSummary[]> {
  const answer = await readAnswer('/api/ab/wc/attempt/search', {
    token,
    signal,
    query: [
      ['assessmentId', assessmentId],
      ['userId', userId],
    ],
  });
  if (!answer.ok || errorIn(answer.body)) throw new AssessmentReadError('Failed to load assessment attempts', 'refused', answer.status);
  const result = isRecord(answer.body) ? answer.body.result : undefined;
  if (result === null || result === undefined) return [];
  if (!Array.isArray(result) || !result.every(isRecord)) throw new AssessmentReadError('Invalid assessment attempts response', 'invalid');
  return result as AttemptSummary[];
}

/** The search body of one page of a group's published members. */
export function groupSearchBody(groupId: string, offset: number) {
  return {
    collection: 'assessments',
    limit: GROUP_PAGE_LIMIT,
    offset,
    order: 'id',
    root: {
      joinMethod: 'and',
      children: [
        { key: 'deleted', valueType: 'Boolean', op: 'Equals', value: false },
        { key: 'assessmentGroupId', valueType: 'ObjectId', op: 'Equals', value: groupId },
        { key: 'lifecycleStatus', valueType: 'String', op: 'Equals', value: 'published' },
      ],
    },
  };
}

/** Members by `sortOrder` (those without one last), ties by id in text order. */
export function orderGroupMembers(members: ReadonlyArray<{ id: string; sortOrder?: number }>): string[] {
  return [...members]
    .sort((a, b) => {
      const byPlace = (a.sortOrder ?? Infinity) - (b.sortOrder ?? Infinity);
      if (byPlace !== 0 && !Number.isNaN(byPlace)) return byPlace;
      return a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
    })
    .map((member) => member.id);
}

export async function loadAssessmentGroup(groupId: string, token: string | null | undefined, signal?: AbortSignal): Promise<AssessmentGroupMembers> {
  if (!token) throw new AssessmentReadError(NOT_AUTHENTICATED, 'signedOut');
  const record = await readAnswer(`/api/lmf/v14/assessment_group/${encodeURIComponent(groupId)}`, { token, signal });
  if (!record.ok) throw new AssessmentReadError(`Failed to load assessment group (${record.status})`, 'refused', record.status);
  if (errorIn(record.body)) throw new AssessmentReadError('Failed to load assessment group', 'refused', record.status);
  const group = isRecord(record.body) ? record.body.result : undefined;
  if (!isRecord(group)) throw new AssessmentReadError('Invalid assessment group response', 'invalid');
  const name = isText(group.name) && group.name.trim() !== '' ? group.name : GROUP_FALLBACK_NAME;

  // An id seen again replaces its earlier entry where that one stood, so the order is of first sight.
  const members = new Map<string, { id: string; sortOrder?: number }>();
  let offset = 0;
  for (;;) {
    const page = await readAnswer('/api/lmf/v14/search/advanced/assessment', { method: 'POST', token, signal, body: groupSearchBody(groupId, offset) });
    if (!page.ok || errorIn(page.body)) throw new AssessmentReadError('Failed to load group assessments', 'refused', page.status);
    const result = isRecord(page.body) ? page.body.result : undefined;
    if (!isRecord(result) || !Array.isArray(result.items) || typeof result.moreAvailable !== 'boolean') {
      throw new AssessmentReadError('Invalid assessment search response', 'invalid');
    }
    for (const item of result.items as unknown[]) {
      if (!isRecord(item) || !isText(item.id) || item.id.trim() === '') throw new AssessmentReadError('Invalid assessment group member', 'invalid');
      if (item.assessmentGroupId !== groupId || item.deleted === true || item.lifecycleStatus !== 'published') continue;
      const sortOrder = typeof item.sortOrder === 'number' && Number.isFinite(item.sortOrder) ? item.sortOrder : undefined;
      members.set(item.id, { id: item.id, ...(sortOrder === undefined ? {} : { sortOrder }) });
    }
    if (!result.moreAvailable) break;
    const next = result.nextOffset;
    if (typeof next !== 'number' || !Number.isInteger(next) || next <= offset) throw new AssessmentReadError('Invalid assessment search pagination', 'invalid');
    offset = next;
  }
  return { name, assessmentIds: orderGroupMembers([...members.values()]) };
}

/**
 * Runs `load` over the items with at most `limit` in flight, each worker taking the next item as soon
 * as its last load ends. The results keep the items' order; the first failure fails the whole, and no
 * further item is started after it.
 */
export async function mapWithConcurrency<T, R>(items: readonly T[], load: (item: T, index: number) => Promise<R>, limit = ASSESSMENT_READS_IN_FLIGHT): Promise<R[]> {
  const results = new Array<R>(items.length);
  let next = 0;
  let failed = false;
  const worker = async () => {
    while (!failed && next < items.length) {
      const index = next++;
      try {
        results[index] = await load(items[index]!, index);
      } catch (error) {
        failed = true;
        throw error;
      }
    }
  };
  await Promise.all(Array.from({ length: Math.min(Math.max(1, limit), items.length) }, worker));
  return results;
}
