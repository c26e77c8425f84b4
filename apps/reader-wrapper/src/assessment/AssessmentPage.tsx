// The assessment page on "/assessment/:assessmentId": a learner's attempt selection with its reads and the
// start of a new attempt; staff see the grading overview's stand-in until grading arrives.
import { useQueryClient } from '@tanstack/react-query';
import { useCallback, useMemo, useRef } from 'react';
import { PendingPage } from '../routes/pendingPages';
import { AssessmentPageShell } from './AssessmentPageShell';
import { createAttempt, getAssessment, searchAttempts, toAssessmentContent, type LumenleafAttempt } from './attemptClient';
import type { AttemptSelectionHost, NavigationOptions } from './hosts';
import { AttemptSelectionBody } from './placeholderBodies';
import { READ_ALWAYS, assessmentShellKey, attemptsKey, useAssessmentSession } from './queries';
import { useHostNavigate } from './useHostNavigate';

export function AssessmentPage({ assessmentId }: { assessmentId: string }) {
  const { token, userId, isStudent } = useAssessmentSession();
  const queryClient = useQueryClient();
  // The attempt just started, so that opening it names the page "New Attempt".
  const created = useRef<string | undefined>(undefined);

  const route = useCallback((path: string, options: NavigationOptions) => {
    const isNew = created.current !== undefined && path === `/attempt/${encodeURIComponent(created.current)}`;
    created.current = undefined;
    const given = options.state !== null && typeof options.state === 'object' ? options.state : {};
    return { path, state: { ...given, assessmentAttemptMode: isNew ? 'new' : 'edit' } };
  }, []);
  const navigate = useHostNavigate(route);

  const host = useMemo<AttemptSelectionHost>(
    () => ({
      assessmentId,
      cmid: assessmentId,
      userid: userId ?? '',
      getAttempts: async () => {
        if (!token || !userId) return [];
        return queryClient.fetchQuery({ ...READ_ALWAYS, queryKey: attemptsKey(assessmentId, userId), queryFn: () => searchAttempts(token, assessmentId, userId) });
      },
      createAttempt: async () => {
        const attempt = await createAttempt(token, assessmentId, userId ?? '', [], false);
        if (!attempt) return [];
        queryClient.setQueryData<LumenleafAttempt[]>(attemptsKey(assessmentId, userId ?? ''), (list) => [...(list ?? []), attempt]);
        created.current = attempt.id;
        return [attempt];
      },
      getContent: async () => toAssessmentContent(await queryClient.fetchQuery({ ...READ_ALWAYS, queryKey: assessmentShellKey(assessmentId), queryFn: () => getAssessment(token, assessmentId) })),
      navigate,
    }),
    [assessmentId, userId, token, queryClient, navigate],
  );

  if (!isStudent) {
    return (
      <AssessmentPageShell assessmentId={assessmentId}>
        <PendingPage name="gradingOverview" params={{ assessmentId }} />
      </AssessmentPageShell>
    );
  }
  return (
    <AssessmentPageShell assessmentId={assessmentId} pageLabel="Attempts">
      <AttemptSelectionBody key={assessmentId} host={host} />
    </AssessmentPageShell>
  );
}
