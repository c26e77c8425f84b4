// The class progress view's load, stage by stage with at most six reads in flight in each: the groups'
// members, then each assessment's name, then every learner's attempts at every assessment, each checked
// to be that learner's own. Results are placed by position, never by which answer came first.
import {
  AssessmentReadError,
  getAssessment,
  loadAssessmentGroup,
  mapWithConcurrency,
  searchAttempts,
  type AttemptSummary,
} from '@lumenleaf/api-client';
import { latestAttempt } from './attempts';
import { ownedAttempts, type ProgressColumn } from './progress';

export const CLASS_PROGRESS_FAILED = 'Unable to load class progress';

export interface ProgressResource {
  type: string;
  id: string;
}

/** A refusal reads as the view's own failure; an unusable answer keeps what was wrong with it. */
function asViewFailure(error: unknown, invalid: string): never {
  if (error instanceof AssessmentReadError) throw new Error(error.kind === 'invalid' ? invalid : CLASS_PROGRESS_FAILED);
  throw error;
}

const nameOf = (assessment: Record<string, unknown>) => (typeof assessment.name === 'string' && assessment.name.trim() !== '' ? assessment.name : 'Assessment');

export async function loadClassProgress(resources: readonly ProgressResource[], studentIds: readonly string[], token: string, signal?: AbortSignal): Promise<ProgressColumn[]> {
  const lists = await mapWithConcurrency(resources, async (resource) => {
    if (resource.type !== 'AssessmentGroup') return [resource.id];
    try {
      return (await loadAssessmentGroup(resource.id, token, signal)).assessmentIds;
    } catch (error) {
      if (error instanceof AssessmentReadError && error.kind === 'invalid') throw new Error(error.message);
      return asViewFailure(error, CLASS_PROGRESS_FAILED);
    }
  });
  const ids = [...new Set(lists.flat())];

  const names = await mapWithConcurrency(ids, async (id) => {
    try {
      return nameOf(await getAssessment(id, token, signal));
    } catch (error) {
      return asViewFailure(error, 'Invalid assessment response');
    }
  });

  const pairs = ids.flatMap((id, column) => studentIds.map((studentId) => ({ column, id, studentId })));
  const latest = await mapWithConcurrency(pairs, async ({ id, studentId }) => {
    let attempts: AttemptSummary[];
    try {
      attempts = await searchAttempts(id, studentId, token, signal);
    } catch (error) {
      return asViewFailure(error, 'Invalid attempts response');
    }
    if (!ownedAttempts(attempts, id, studentId)) throw new Error('Invalid attempt ownership');
    return latestAttempt(attempts);
  });

  const columns = ids.map((id, index) => ({ id, name: names[index]!, attempts: new Map<string, AttemptSummary>() }));
  pairs.forEach(({ column, studentId }, index) => {
    const attempt = latest[index];
    if (attempt) columns[column]!.attempts.set(studentId, attempt);
  });
  return columns;
}
