// A trainer tries the attempt form of an assessment: the same form with saving and submitting off, and
// the offline tab shown through a stand-in attempt when the assessment has offline documents.
import { Button } from '@lumenleaf/design-system';
import { ArrowLeft, Eye, Loader2 } from 'lucide-react';
import { useEffect, useMemo, useState, type ReactNode } from 'react';
import { uploadDocSchema, type AnyFormElementInstance, type AssessmentData, type Attempt, type UploadDoc } from '../model';
import { PREVIEW_WRITER } from './attemptWriter';
import { failureText } from './failureText';
import { FormSubmitComponent } from './FormSubmitComponent';

/** What the preview reads of an assessment; hosts may give any member as missing. */
export interface PreviewedAssessment {
  id?: string;
  content?: AnyFormElementInstance[] | null;
  learnerInstructions?: string | null;
  data?: AssessmentData | null;
  uploadDocs?: UploadDoc[] | null;
}

export interface TeacherPreviewFormProps {
  assessmentId: string;
  onGetAssessment: () => Promise<PreviewedAssessment>;
  navigate: (path: string) => void;
  /** Replaces the back button. */
  header?: ReactNode;
  contentClassName?: string;
  showBackButton?: boolean;
  backLabel?: string;
  moodleNavbarOffset?: boolean;
  userRTO?: string;
}

/** The attempt that lets the offline tab show in a preview; nothing of it is ever sent. */
export function previewAttempt(assessment: PreviewedAssessment, assessmentId: string, now = Date.now()): Attempt | undefined {
  if (!assessment.data?.offlineDocument) return undefined;
  return {
    id: 'preview-attempt',
    assessmentId,
    content: [],
    answers: [],
    data: assessment.data,
    submitted: false,
    isMarkingComplete: false,
    canRetry: false,
    moodleUserId: 0,
    created: now,
    uploadDocs: assessment.uploadDocs ?? undefined,
  };
}

/** A preview's upload: described from the file alone, sent nowhere. */
export async function previewUpload(file: File, now = Date.now()): Promise<UploadDoc> {
  const dot = file.name.lastIndexOf('.');
  return uploadDocSchema.parse({
    id: `preview-${now}`,
    fileSize: file.size,
    mimeType: file.type,
    origFileExt: dot >= 0 ? file.name.slice(dot + 1) : '',
    origFileName: file.name,
    deleted: false,
  });
}

const startNumberOf = (assessment: PreviewedAssessment) => assessment.data?.startingQuestionNumber ?? 1;

export function TeacherPreviewForm({
  assessmentId,
  onGetAssessment,
  navigate,
  header,
  contentClassName,
  showBackButton = true,
  backLabel = 'Back to Students',
  moodleNavbarOffset = true,
  userRTO,
}: TeacherPreviewFormProps) {
  const [assessment, setAssessment] = useState<PreviewedAssessment | undefined>();
  const [error, setError] = useState<string | undefined>();
  useEffect(() => {
    let live = true;
    setAssessment(undefined);
    setError(undefined);
    onGetAssessment().then(
      (read) => live && setAssessment(read),
      (failure: unknown) => live && setError(failureText(failure, 'Unknown error')),
    );
    return () => {
      live = false;
    };
    // Read once per assessment.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [assessmentId]);
  const placeholder = useMemo(() => (assessment ? previewAttempt(assessment, assessmentId) : undefined), [assessment, assessmentId]);

  const back = showBackButton && (
    <Button variant="ghost" onClick={() => navigate('/')}>
      <ArrowLeft className="lmf-mr-1 lmf-h-4 lmf-w-4" aria-hidden />
      {backLabel}
    </Button>
  );

  if (error || (assessment && !assessment.content?.length)) {
    return (
      <div role="alert" className="lmf-flex lmf-flex-col lmf-items-start lmf-gap-2 lmf-p-4">
        <p className="lmf-text-destructive">{error ? `Error: ${error}` : 'No assessment content found'}</p>
        {back}
      </div>
    );
  }
  if (!assessment) {
    return (
      <div className="lmf-flex lmf-items-center lmf-justify-center lmf-gap-2 lmf-p-8 lmf-text-muted-foreground">
        <Loader2 className="lmf-h-5 lmf-w-5 lmf-animate-spin" aria-hidden />
        Loading assessment preview...
      </div>
    );
  }
  return (
    <div className={contentClassName ?? 'lmf-mx-auto lmf-flex lmf-max-w-4xl lmf-flex-col lmf-gap-4 lmf-p-4'}>
      {header ?? (back && <div>{back}</div>)}
      <div className="lmf-flex lmf-items-start lmf-gap-3 lmf-rounded-md lmf-border lmf-border-amber-300 lmf-bg-amber-50 lmf-p-4">
        <Eye className="lmf-mt-0.5 lmf-h-5 lmf-w-5 lmf-text-amber-700" aria-hidden />
        <div>
          <p className="lmf-font-semibold">Teacher Preview Mode</p>
          <p className="lmf-text-sm">You can fill out the form to test it, but you cannot submit it. This is for testing purposes only.</p>
        </div>
      </div>
      <FormSubmitComponent
        content={assessment.content ?? []}
        updateAttemptMutation={PREVIEW_WRITER}
        currentAttempt={placeholder}
        startingQuestionNumber={startNumberOf(assessment)}
        learnerInstructions={assessment.learnerInstructions ?? undefined}
        userRTO={userRTO}
        previewMode
        moodleNavbarOffset={moodleNavbarOffset}
        handleFileUpload={(file) => previewUpload(file)}
        onNavigate={navigate}
      />
    </div>
  );
}
