// A trainer's preview of the whole assessment on ".../grade/preview/form".
import { LoadingIcon } from '@lumenleaf/component-library';
import { useCallback, useMemo } from 'react';
import { AssessmentPageShell } from './AssessmentPageShell';
import { getAssessment } from './attemptClient';
import type { NavigationOptions, TeacherPreviewHost } from './hosts';
import { TeacherPreviewBody } from './placeholderBodies';
import { useAssessmentSession } from './queries';
import { useHostNavigate } from './useHostNavigate';

export const CONTENT_MISSING = 'Assessment content is missing.';

export function AssessmentPreviewPage({ assessmentId }: { assessmentId: string }) {
  const { token, userId } = useAssessmentSession();
  const route = useCallback((path: string, options: NavigationOptions) => ({ path: path === '/' ? `/assessment/${encodeURIComponent(assessmentId)}` : path, state: options.state }), [assessmentId]);
  const navigate = useHostNavigate(route);
  const host = useMemo<TeacherPreviewHost>(
    () => ({
      assessmentId,
      showBackButton: false,
      backLabel: 'Back to attempts',
      getAssessment: async () => {
        const assessment = await getAssessment(token, assessmentId);
        if (!assessment?.content) throw new Error(CONTENT_MISSING);
        return assessment;
      },
      navigate,
    }),
    [assessmentId, token, navigate],
  );
  return (
    <AssessmentPageShell assessmentId={assessmentId}>
      {token && userId ? <TeacherPreviewBody key={assessmentId} host={host} /> : <LoadingIcon loading position="relative" />}
    </AssessmentPageShell>
  );
}
