// The assessment pages' reads in the page's query cache. Every attempt list and attempt entry lies under
// a key beginning with "attempts" or "attempt", so that a write can mark them all stale at once.
import { useLumenleafAuth } from '@lumenleaf/common';
import { authSelectors, useAppSelector } from '@lumenleaf/state';
import { useQuery, useQueryClient, type QueryClient } from '@tanstack/react-query';
import { getAssessment, getAttempt, searchAttempts, type LumenleafAssessment, type LumenleafAttempt } from './attemptClient';

export const attemptsKey = (assessmentId: string, studentId: string) => ['attempts', assessmentId, studentId] as const;
export const assessmentShellKey = (assessmentId: string) => ['assessment-shell', assessmentId] as const;
export const assessmentContentKey = (assessmentId: string) => ['assessment', assessmentId] as const;
export const attemptKey = (attemptId: string) => ['attempt', attemptId] as const;

/**
 * Reads go out whatever the browser's online flag says (WebKitGTK reports offline without a default
 * route); offline they fail with the transport's error rather than wait.
 */
export const READ_ALWAYS = { networkMode: 'always' } as const;

/** After a write: the attempt and every attempt list are read again when next used. */
export function markAttemptsStale(queryClient: QueryClient, attemptId: string): Promise<void> {
  return Promise.all([queryClient.invalidateQueries({ queryKey: attemptKey(attemptId) }), queryClient.invalidateQueries({ queryKey: ['attempts'] })]).then(() => undefined);
}

/** The signed-in user as the pages need them: the token and id from the store, the role from the session. */
export function useAssessmentSession() {
  const token = useAppSelector(authSelectors.getAccessToken);
  const userId = useAppSelector(authSelectors.getUser).id ?? undefined;
  const { user } = useLumenleafAuth();
  return { token, userId, isStudent: user?.role === 'Student', role: user?.role as string | undefined };
}

export function useAssessmentShell(assessmentId: string | undefined) {
  const { token } = useAssessmentSession();
  return useQuery<LumenleafAssessment>({
    queryKey: assessmentShellKey(assessmentId ?? ''),
    queryFn: () => getAssessment(token, assessmentId!),
    enabled: !!token && !!assessmentId,
    ...READ_ALWAYS,
  });
}

export function useStudentAttempts(assessmentId: string | undefined, studentId: string | undefined) {
  const { token } = useAssessmentSession();
  return useQuery<LumenleafAttempt[]>({
    queryKey: attemptsKey(assessmentId ?? '', studentId ?? ''),
    queryFn: () => searchAttempts(token, assessmentId!, studentId),
    enabled: !!token && !!assessmentId && !!studentId,
    ...READ_ALWAYS,
  });
}

export function useAttemptRead(attemptId: string | undefined) {
  const { token } = useAssessmentSession();
  return useQuery<LumenleafAttempt>({
    queryKey: attemptKey(attemptId ?? ''),
    queryFn: async () => {
      const attempt = await getAttempt(token, attemptId!);
      if (!attempt?.id) throw new Error('Attempt not found');
      return attempt;
    },
    enabled: !!token && !!attemptId,
    ...READ_ALWAYS,
  });
}

export { useQueryClient };
