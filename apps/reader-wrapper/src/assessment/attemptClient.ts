// The pages' client of the assessment service: the six operations, each with the signed-in user's token,
// through the transport (so inside the shell they take the native road and its proxy), asking for JSON,
// and failing with the service's own words the same way on every road.
import { assessmentFetch, AttemptApiError, errorMemberOf, firstDetail, NOT_AUTHENTICATED, unwrapResult, type ApiRequest } from '@lumenleaf/api-client';
import { attemptOwner, type AnyFormElementInstance, type Answer, type AssessmentData, type Attempt, type UploadDoc } from '@lumenleaf/assessment-components';

export { NOT_AUTHENTICATED };
export const OWNER_REQUIRED = 'Student user ID is required to save an attempt.';

/** An attempt as the pages read it, with its owner ids. */
export type LumenleafAttempt = Attempt & { userId?: string; studentUserId?: string };

/** The assessment as the pages read it; every member may be missing. */
export interface LumenleafAssessment {
  id?: string;
  name?: string | null;
  unitCode?: string | null;
  assessmentCode?: string | null;
  year?: number | null;
  rtos?: Array<{ name?: string }> | null;
  content?: AnyFormElementInstance[] | null;
  learnerInstructions?: string | null;
  trainerInstructions?: string | null;
  data?: AssessmentData | null;
  uploadDocs?: UploadDoc[] | null;
  [member: string]: unknown;
}

/** What the attempt form and the selection read of an assessment. */
export interface AssessmentContent {
  content: AnyFormElementInstance[];
  learnerInstructions?: string | null;
  assessmentType?: string;
}

/** The slice of an assessment the views read; a slice reads as itself. */
export function toAssessmentContent(assessment: LumenleafAssessment | AssessmentContent): AssessmentContent {
  const type = 'assessmentType' in assessment && typeof assessment.assessmentType === 'string' ? assessment.assessmentType : (assessment as LumenleafAssessment).data?.assessmentType;
  return { content: assessment.content ?? [], learnerInstructions: assessment.learnerInstructions, assessmentType: type };
}

/** The owner of an attempt; a blank or missing one fails, as no write can name it. */
export function getAttemptStudentUserId(attempt: Pick<LumenleafAttempt, 'userId' | 'studentUserId'>): string {
  const owner = attemptOwner(attempt);
  if (!owner || owner.trim() === '') throw new Error(OWNER_REQUIRED);
  return owner;
}

type Updates = Record<string, unknown>;

/** The answers without their upload documents, nested answers too; their upload ids stay. */
function answersWithoutDocs(answers: unknown): unknown {
  if (!Array.isArray(answers)) return answers;
  return answers.map((answer) => {
    if (answer === null || typeof answer !== 'object') return answer;
    const { uploadDocs: _docs, ...rest } = answer as Answer;
    return 'answers' in rest ? { ...rest, answers: answersWithoutDocs(rest.answers) } : rest;
  });
}

/** The updates as a write sends them: upload documents are the service's to attach, never the page's. */
export function withoutUploadDocs(updates: Updates): Updates {
  const { uploadDocs: _docs, ...rest } = updates;
  return 'answers' in rest ? { ...rest, answers: answersWithoutDocs(rest.answers) } : rest;
}

const isRecord = (value: unknown): value is Record<string, unknown> => value !== null && typeof value === 'object' && !Array.isArray(value);

function send(path: string, token: string | null | undefined, request: Omit<ApiRequest, 'token'> = {}): Promise<Response> {
  if (!token) return Promise.reject(new Error(NOT_AUTHENTICATED));
  return assessmentFetch(path, { ...request, token, accept: 'application/json' });
}

const attemptPath = (id: string) => `/api/ab/wc/attempt/${encodeURIComponent(id)}`;

/** The answer of a write: its result, or "Failed to update attempt (<status>): <detail>". */
export async function readUpdateAnswer<T>(response: Response): Promise<T | undefined> {
  if (response.status === 204) return undefined;
  const text = await response.text();
  let body: unknown;
  let json = true;
  if (text !== '') {
    try {
      body = JSON.parse(text) as unknown;
    } catch {
      json = false;
    }
  }
  if (response.ok && !json) throw new AttemptApiError('Invalid attempt update response', response.status);
  const error = errorMemberOf(body);
  if (!response.ok || error !== undefined) {
    const record = isRecord(body) ? body : {};
    const result = isRecord(record.result) ? record.result : {};
    const detail = firstDetail([result.error_description, record.error_description, record.message, error, record.errors, text]);
    throw new AttemptApiError(`Failed to update attempt (${response.status})${detail === undefined ? '' : `: ${detail}`}`, response.status);
  }
  return (isRecord(body) ? body.result : undefined) as T | undefined;
}

/** The answer of an upload: the upload's record, or the upload's own texts. */
export async function readUploadAnswer(response: Response): Promise<UploadDoc> {
  const text = await response.text();
  let body: unknown;
  let json = true;
  try {
    body = JSON.parse(text) as unknown;
  } catch {
    json = false;
  }
  if (response.ok && !json) throw new AttemptApiError('Invalid file upload response', response.status);
  const error = errorMemberOf(body);
  if (!response.ok || error !== undefined) {
    const record = isRecord(body) ? body : {};
    const detail = firstDetail([error, record.detail, record.message, text]);
    throw new AttemptApiError(`Failed to upload file (${response.status})${detail === undefined ? '' : `: ${detail}`}`, response.status);
  }
  const result = isRecord(body) ? body.result : undefined;
  if (!isRecord(result) || typeof result.id !== 'string' || result.id.trim() === '') throw new AttemptApiError('Invalid file upload response: missing upload ID', response.status);
  return result as UploadDoc;
}

export async function searchAttempts(token: string | null | undefined, assessmentId: string, userId?: string): Promise<LumenleafAttempt[]> {
  const query: ApiRequest['query'] = userId === undefined ? [['assessmentId', assessmentId]] : [['assessmentId', assessmentId], ['userId', userId]];
  const result = await unwrapResult<LumenleafAttempt[] | null | undefined>(await send('/api/ab/wc/attempt/search', token, { query }));
  return result ?? [];
}

export async function getAssessment(token: string | null | undefined, assessmentId: string): Promise<LumenleafAssessment> {
  return unwrapResult<LumenleafAssessment>(await send(`/api/ab/wc/assessment/${encodeURIComponent(assessmentId)}`, token));
}

export async function getAttempt(token: string | null | undefined, id: string): Promise<LumenleafAttempt> {
  return unwrapResult<LumenleafAttempt>(await send(attemptPath(id), token));
}

export async function createAttempt(
  token: string | null | undefined,
  assessmentId: string,
  userId: string,
  answers: Answer[],
  submitted: boolean,
): Promise<LumenleafAttempt | undefined> {
  if (!token) throw new Error(NOT_AUTHENTICATED);
  if (!userId || userId.trim() === '') throw new Error(OWNER_REQUIRED);
  const body = [{ entity: 'Attempt', assessmentId, userId, studentUserId: userId, answers: answersWithoutDocs(answers), submitted }];
  const result = await unwrapResult<LumenleafAttempt[] | null | undefined>(await send('/api/ab/wc/attempt', token, { method: 'POST', body }));
  return result?.[0];
}

/** Writes the updates to the attempt; the action word ("submitted") goes along when given. */
export async function patchAttempt(
  token: string | null | undefined,
  id: string,
  studentUserId: string,
  updates: Updates,
  action?: string,
): Promise<LumenleafAttempt | undefined> {
  if (!token) throw new Error(NOT_AUTHENTICATED);
  if (!studentUserId || studentUserId.trim() === '') throw new Error(OWNER_REQUIRED);
  const body = { ...withoutUploadDocs(updates), entity: 'Attempt', id, ...(action ? { action } : {}), studentUserId };
  return readUpdateAnswer<LumenleafAttempt>(await send(attemptPath(id), token, { method: 'PATCH', body }));
}

/** The text after the name's last point, or the whole name when it has none. */
export function fileExtensionOf(name: string): string {
  const point = name.lastIndexOf('.');
  return point < 0 ? name : name.slice(point + 1);
}

export async function uploadAssessmentFile(token: string | null | undefined, file: File): Promise<UploadDoc> {
  if (!token) throw new Error(NOT_AUTHENTICATED);
  const body = new FormData();
  body.append('file', file);
  const query: ApiRequest['query'] = [
    ['fileName', file.name],
    ['fileExt', fileExtensionOf(file.name)],
    ['mimeType', file.type],
  ];
  return readUploadAnswer(await send('/api/v14/vet_upload/upload', token, { method: 'POST', body, query }));
}
