// The assessment reads of the library in the page's query cache: a summary and a group stay fresh for
// the cache's five minutes, a learner's attempts are read again each time their tile is shown. They run
// whatever the browser thinks of the network, so that offline they fail (and say so) rather than wait.
import { getAssessment, loadAssessmentGroup, searchAttempts } from '@lumenleaf/api-client';
import { useQuery } from '@tanstack/react-query';
import { latestAttempt } from './attempts';
import type { AttemptsState } from './tileStatus';
import { useAssessmentViewer } from './viewer';

export function useAssessmentSummary(id: string) {
  const { token } = useAssessmentViewer();
  return useQuery({ queryKey: ['assessment', id], queryFn: ({ signal }) => getAssessment(id, token, signal), enabled: !!token, networkMode: 'always' });
}

/** A learner's attempts at the assessment; teachers and others read none. */
export function useAttemptsState(id: string): AttemptsState {
  const { token, userId, role } = useAssessmentViewer();
  const attempts = useQuery({
    queryKey: ['attempts', id, userId],
    queryFn: ({ signal }) => searchAttempts(id, userId, token, signal),
    enabled: role === 'Student' && !!token,
    refetchOnMount: 'always',
    networkMode: 'always',
  });
  if (attempts.isError || (role === 'Student' && !token)) return { state: 'failed' };
  if (attempts.isPending) return { state: 'loading' };
  return { state: 'loaded', latest: latestAttempt(attempts.data) };
}

export function useAssessmentGroup(id: string) {
  const { token } = useAssessmentViewer();
  return useQuery({ queryKey: ['assessment-group', id], queryFn: ({ signal }) => loadAssessmentGroup(id, token, signal), networkMode: 'always' });
}
