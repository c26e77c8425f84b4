// The attempt page's body: the attempt through the attempt updater, the content and the learner's other
// attempts, then the trainer's general feedback and the attempt form.
import { Button } from '@lumenleaf/design-system';
import { ArrowLeft, Loader2 } from 'lucide-react';
import { useCallback, useEffect, useMemo, useState } from 'react';
import { useParams } from 'react-router-dom';
import { HtmlContent, isNonEmptyHtml } from '../html';
import type { AnyFormElementInstance, Attempt, UploadDoc } from '../model';
import { useAttemptUpdate } from '../saving';
import type { AssessmentContentRead } from './AttemptSelection';
import type { AttemptWriter } from './attemptWriter';
import { failureText } from './failureText';
import { FormSubmitComponent } from './FormSubmitComponent';
import { bestMarkedAttempt } from './selectionRules';

export const ATTEMPT_ID_MISSING = 'attemptId is required but not found in URL params or props';

export interface AssessmentFormContentProps {
  attemptId?: string;
  /** The organisation whose offline documents apply. */
  userRTO?: string;
  navigate: (path: string) => void;
  onGetAssessmentContent: () => Promise<AssessmentContentRead>;
  onGetAttempts: () => Promise<Attempt[]>;
  onGetAttempt: (id: string) => Promise<Attempt | null | undefined>;
  onUpdateAttempt: (id: string, updates: Record<string, unknown>, action?: string) => Promise<unknown>;
  onUploadFile: (file: File) => Promise<UploadDoc>;
  className?: string;
  showBackButton?: boolean;
}


function startNumberOf(attempt: Attempt | undefined): number {
  const start = (attempt?.data as { startingQuestionNumber?: unknown } | undefined)?.startingQuestionNumber;
  return typeof start === 'number' ? start : 1;
}

export function AssessmentFormContent(props: AssessmentFormContentProps) {
  const params = useParams();
  const attemptId = params.attemptId || props.attemptId;
  if (!attemptId) {
    return (
      <p role="alert" className="lmf-p-4 lmf-text-destructive">
        {ATTEMPT_ID_MISSING}
      </p>
    );
  }
  return <AttemptFormLoaded {...props} attemptId={attemptId} />;
}

function AttemptFormLoaded({
  attemptId,
  userRTO,
  navigate,
  onGetAssessmentContent,
  onGetAttempts,
  onGetAttempt,
  onUpdateAttempt,
  onUploadFile,
  className,
  showBackButton = true,
}: AssessmentFormContentProps & { attemptId: string }) {
  const baseKey = useMemo(() => ['attempts', attemptId], [attemptId]);
  const updateFn = useCallback((updates: Record<string, unknown>, action?: string) => onUpdateAttempt(attemptId, updates, action), [onUpdateAttempt, attemptId]);
  const singleAttemptQueryFn = useCallback((id: string) => onGetAttempt(id), [onGetAttempt]);
  const updater = useAttemptUpdate<Attempt>({ baseKey, singleAttemptQueryFn, currentAttemptId: attemptId, updateFn });
  const currentAttempt = updater.currentAttempt;

  const [content, setContent] = useState<AnyFormElementInstance[] | undefined>();
  const [contentError, setContentError] = useState<string | undefined>();
  useEffect(() => {
    let live = true;
    onGetAssessmentContent().then(
      (read) => {
        if (!live) return;
        if (!read?.content) setContentError('Invalid response format - missing content');
        else setContent(read.content);
      },
      (error: unknown) => live && setContentError(failureText(error, 'Unknown error')),
    );
    return () => {
      live = false;
    };
    // The content is read once.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const [attempts, setAttempts] = useState<Attempt[] | undefined>();
  const currentId = currentAttempt?.id;
  useEffect(() => {
    if (!currentId) return;
    let live = true;
    onGetAttempts().then(
      (list) => live && setAttempts(list ?? []),
      (error: unknown) => {
        console.error('The other attempts could not be read', error);
        if (live) setAttempts([]);
      },
    );
    return () => {
      live = false;
    };
    // Read again whenever another attempt is shown.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [currentId]);

  const bestAttempt = useMemo(() => bestMarkedAttempt(attempts ?? [], currentId), [attempts, currentId]);
  const back = showBackButton && (
    <Button variant="ghost" onClick={() => navigate('/')}>
      <ArrowLeft className="lmf-mr-1 lmf-h-4 lmf-w-4" aria-hidden />
      {updater.error && !currentAttempt ? 'Back to Attempts' : 'Back'}
    </Button>
  );

  if (!currentAttempt && !updater.isLoading && updater.error) {
    return (
      <div role="alert" className="lmf-flex lmf-flex-col lmf-items-start lmf-gap-2 lmf-p-4">
        <p className="lmf-text-destructive">Error loading attempt: {failureText(updater.error, 'Unknown error')}</p>
        {back}
      </div>
    );
  }
  if (contentError) {
    return (
      <p role="alert" className="lmf-p-4 lmf-text-destructive">
        Error: {contentError}
      </p>
    );
  }
  if (!content || !currentAttempt || !attempts) {
    return (
      <div className="lmf-flex lmf-items-center lmf-justify-center lmf-gap-2 lmf-p-8 lmf-text-muted-foreground">
        <Loader2 className="lmf-h-5 lmf-w-5 lmf-animate-spin" aria-hidden />
        Loading form data...
      </div>
    );
  }

  return (
    <div className={className ?? 'lmf-mx-auto lmf-flex lmf-max-w-4xl lmf-flex-col lmf-gap-4 lmf-p-4'}>
      {back && <div>{back}</div>}
      {currentAttempt.isMarkingComplete && isNonEmptyHtml(currentAttempt.notes) && (
        <section className="lmf-rounded-md lmf-border lmf-border-blue-300 lmf-bg-blue-50 lmf-p-4">
          <h2 className="lmf-mb-2 lmf-font-semibold">General Feedback</h2>
          <HtmlContent html={currentAttempt.notes} />
        </section>
      )}
      <FormSubmitComponent
        content={content}
        updateAttemptMutation={updater.updateAttemptMutation as unknown as AttemptWriter}
        attemptId={attemptId}
        handleFileUpload={onUploadFile}
        currentAttempt={currentAttempt}
        bestAttempt={bestAttempt}
        startingQuestionNumber={startNumberOf(currentAttempt)}
        learnerInstructions={bestAttempt?.learnerInstructions}
        userRTO={userRTO}
        onNavigate={navigate}
      />
    </div>
  );
}
