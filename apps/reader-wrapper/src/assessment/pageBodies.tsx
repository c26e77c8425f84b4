// The assessment library's views inside the assessment pages, each given its page's host: the learner's
// attempt selection, the attempt form and the trainer's preview.
import { AssessmentFormContent, AttemptSelection, TeacherPreviewForm } from '@lumenleaf/assessment-components';
import type { AttemptFormHost, AttemptSelectionHost, TeacherPreviewHost } from './hosts';

export function AttemptSelectionBody({ host }: { host: AttemptSelectionHost }) {
  return (
    <div data-testid="attempt-selection">
      <AttemptSelection
        assessmentId={host.assessmentId}
        cmid={host.cmid}
        userid={host.userid}
        onGetAttempts={host.getAttempts}
        onCreateAttempt={host.createAttempt}
        onGetAssessmentContent={host.getContent}
        navigate={host.navigate}
      />
    </div>
  );
}

export function AttemptFormBody({ host }: { host: AttemptFormHost }) {
  return (
    <div data-testid="attempt-form" data-attempt-id={host.attemptId}>
      <AssessmentFormContent
        attemptId={host.attemptId}
        userRTO={host.organisationKey}
        showBackButton={host.showBackButton}
        navigate={host.navigate}
        onGetAssessmentContent={host.getContent}
        onGetAttempts={host.getAttempts}
        onGetAttempt={host.getAttempt}
        onUpdateAttempt={host.updateAttempt}
        onUploadFile={host.uploadFile}
      />
    </div>
  );
}

export function TeacherPreviewBody({ host }: { host: TeacherPreviewHost }) {
  return (
    <div data-testid="teacher-preview">
      <TeacherPreviewForm
        assessmentId={host.assessmentId}
        onGetAssessment={host.getAssessment}
        navigate={host.navigate}
        showBackButton={host.showBackButton}
        backLabel={host.backLabel}
        // The page's bar is above the preview, not beside it.
        moodleNavbarOffset={false}
      />
    </div>
  );
}
