// The attempt page on "/attempt/:attemptId" and on the trainer's form route: it reads the attempt, names
// the page for a learner, and hosts the attempt form with its reads, saves and uploads.
import { useQueryClient } from '@tanstack/react-query';
import { useCallback, useMemo } from 'react';
import { useLocation } from 'react-router-dom';
import { AssessmentPageShell } from './AssessmentPageShell';
import { getAssessment, getAttempt, getAttemptStudentUserId, patchAttempt, searchAttempts, toAssessmentContent, uploadAssessmentFile, OWNER_REQUIRED, type AssessmentContent, type LumenleafAssessment } from './attemptClient';
import type { AttemptFormHost, NavigationOptions } from './hosts';
import { attemptModeOf, knownSaveOwner, studentAttemptLabel } from './pageRules';
import { AttemptFormBody } from './placeholderBodies';
import { READ_ALWAYS, assessmentContentKey, attemptsKey, markAttemptsStale, useAssessmentSession, useAttemptRead } from './queries';
import { useHostNavigate } from './useHostNavigate';

export const ATTEMPT_NOT_LOADED = 'Attempt not loaded';

/** `userId` is the trainer's form route's learner; "/attempt/:attemptId" has none. */
export function AttemptPage({ attemptId, userId: routeUserId }: { attemptId: string; userId?: string }) {
  const location = useLocation();
  const { token, isStudent } = useAssessmentSession();
  const queryClient = useQueryClient();
  const read = useAttemptRead(attemptId);
  const attempt = read.data;
  const assessmentId = attempt?.assessmentId;
  const studentId = routeUserId || attempt?.studentUserId || attempt?.userId;

  const route = useCallback(
    (path: string, options: NavigationOptions) => ({ path: path === '/' && assessmentId ? `/assessment/${encodeURIComponent(assessmentId)}` : path, state: options.state }),
    [assessmentId],
  );
  const navigate = useHostNavigate(route);

  const host = useMemo<AttemptFormHost | undefined>(() => {
    if (!attemptId) return undefined;
    return {
      attemptId,
      showBackButton: false,
      organisationKey: '',
      getContent: () => {
        if (!assessmentId) return Promise.reject(new Error(ATTEMPT_NOT_LOADED));
        // The library keeps its summary of the assessment under the same key; either reads as the slice.
        return queryClient
          .fetchQuery<AssessmentContent | LumenleafAssessment>({ ...READ_ALWAYS, queryKey: assessmentContentKey(assessmentId), queryFn: async () => toAssessmentContent(await getAssessment(token, assessmentId)) })
          .then(toAssessmentContent);
      },
      getAttempts: () => {
        if (!assessmentId) return Promise.reject(new Error(ATTEMPT_NOT_LOADED));
        if (!studentId || studentId.trim() === '') return Promise.reject(new Error(OWNER_REQUIRED));
        return queryClient.fetchQuery({ ...READ_ALWAYS, queryKey: attemptsKey(assessmentId, studentId), queryFn: () => searchAttempts(token, assessmentId, studentId), staleTime: 0 });
      },
      getAttempt: (id) => getAttempt(token, id),
      updateAttempt: async (id, updates, action) => {
        const owner = knownSaveOwner(id, { userId: routeUserId, attemptId }, attempt) ?? getAttemptStudentUserId(await getAttempt(token, id));
        const saved = await patchAttempt(token, id, owner, updates, action);
        // Marked stale; the reads on screen refresh behind the save rather than hold it up.
        void markAttemptsStale(queryClient, id);
        return saved;
      },
      uploadFile: (file) => uploadAssessmentFile(token, file),
      navigate,
    };
  }, [attemptId, assessmentId, studentId, routeUserId, attempt, token, queryClient, navigate]);

  let body;
  if (read.isError) body = <p role="alert">Failed to load attempt: {read.error.message}</p>;
  else if (read.isPending) body = <p>Loading attempt...</p>;
  else if (!attempt || !host) body = <p role="alert">Attempt not found</p>;
  else body = <AttemptFormBody key={attempt.id} host={host} />;

  return (
    <AssessmentPageShell assessmentId={assessmentId} routeUserId={routeUserId} currentAttemptId={attemptId} pageLabel={isStudent ? studentAttemptLabel(attempt, attemptModeOf(location.state)) : undefined}>
      {body}
    </AssessmentPageShell>
  );
}
