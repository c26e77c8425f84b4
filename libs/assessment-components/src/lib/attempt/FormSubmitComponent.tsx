// The attempt form: every top-level element in its block, autosaved a second after the last change, with
// the status bar and backups, the offline documents tab, and submission online or with offline documents.
// A submitted attempt is shown read-only instead.
import { Button, Tabs, TabsContent, TabsList, TabsTrigger, cn } from '@lumenleaf/design-system';
import { FileText, Laptop, Loader2 } from 'lucide-react';
import { useCallback, useMemo, useState } from 'react';
import { HtmlContent } from '../html';
import { questionNumberOf, type AnyFormElementInstance, type Attempt, type UploadDoc } from '../model';
import { AttemptSaveBar, OrphanedAnswers } from './AttemptSaveBar';
import { attemptToast } from './attemptToasts';
import type { AttemptWriter } from './attemptWriter';
import { FormBlock } from './FormBlock';
import { submissionChange, submitsOfflineOnly } from './formValues';
import { hasOfflineTab } from './offlineDocuments';
import { OfflineDocumentsTab } from './OfflineDocumentsTab';
import { OfflineSubmitDialog } from './OfflineSubmitDialog';
import { showFirstInvalid } from './invalidBlocks';
import { SubmittedAttemptView } from './SubmittedAttemptView';
import { useAttemptForm, type FormValues } from './useAttemptForm';

export interface FormSubmitComponentProps {
  content?: AnyFormElementInstance[];
  updateAttemptMutation?: AttemptWriter;
  attemptId?: string;
  handleFileUpload?: (file: File) => Promise<UploadDoc>;
  currentAttempt?: Attempt;
  bestAttempt?: Attempt;
  isDataLoading?: boolean;
  startingQuestionNumber?: number;
  learnerInstructions?: string;
  userRTO?: string;
  previewMode?: boolean;
  /** The status bar sits 70 px below the top of the window, under the page's bar; at the top otherwise. */
  moodleNavbarOffset?: boolean;
  onNavigate?: (path: string) => void;
}

const SUCCESS_PAUSE_MS = 1000;

export function FormSubmitComponent({
  content,
  updateAttemptMutation,
  attemptId,
  handleFileUpload,
  currentAttempt,
  bestAttempt,
  isDataLoading = false,
  startingQuestionNumber = 1,
  learnerInstructions,
  userRTO = 'default',
  previewMode = false,
  moodleNavbarOffset = true,
  onNavigate,
}: FormSubmitComponentProps) {
  const [submittedElsewhere, setSubmittedElsewhere] = useState<Attempt | undefined>();
  const { form, state, locked, shownValues, restores, submitValue, setValues, autosave, currentAnswers } = useAttemptForm({
    content,
    currentAttempt,
    attemptId,
    writer: updateAttemptMutation,
    previewMode,
    isDataLoading,
    onFoundSubmitted: setSubmittedElsewhere,
  });
  const { errors, isSubmitted, isValid } = form.formState;
  const [submitting, setSubmitting] = useState(false);
  const [justSubmitted, setJustSubmitted] = useState(false);
  const [banner, setBanner] = useState<string | undefined>();
  const [confirmingOffline, setConfirmingOffline] = useState(false);
  const [keptValues, setKeptValues] = useState<FormValues | undefined>();
  const elements = useMemo(() => content ?? [], [content]);
  const shownAttempt = submittedElsewhere ?? currentAttempt;
  const hasOfflineDocuments = (shownAttempt?.completedOfflineDocuments ?? []).length > 0;
  const ready = state === 'ready';

  const submitValues = useCallback(
    async (values: FormValues) => {
      if (previewMode) {
        attemptToast.failure('Submission is disabled in preview mode');
        return;
      }
      setBanner(undefined);
      setSubmitting(true);
      try {
        autosave.cancelPending();
        await autosave.idle();
        if (!attemptId || !updateAttemptMutation) throw new Error('No attempt ID available for submission');
        const answers = currentAnswers();
        const submittedAt = Date.now();
        await updateAttemptMutation.mutateAsync({
          action: 'submitted',
          buildUpdates: (fresh) => submissionChange(fresh, answers, submitsOfflineOnly(fresh, values, elements), submittedAt),
        });
        setJustSubmitted(true);
        attemptToast.success('Attempt submitted successfully!', SUCCESS_PAUSE_MS);
        setTimeout(() => onNavigate?.('/'), SUCCESS_PAUSE_MS);
      } catch (error) {
        console.error('The attempt was not submitted', error);
        setBanner('Something went wrong during submission');
        attemptToast.failure('Failed to submit form');
      } finally {
        setSubmitting(false);
      }
    },
    [previewMode, autosave, attemptId, updateAttemptMutation, currentAnswers, elements, onNavigate],
  );

  const onSubmit = () => {
    if (hasOfflineDocuments) {
      setKeptValues(form.getValues());
      setConfirmingOffline(true);
      return;
    }
    void form.handleSubmit(
      (values) => submitValues(values),
      (invalid) => {
        showFirstInvalid(new Set(Object.keys(invalid)));
        attemptToast.failure('Please fix the validation errors before submitting');
      },
    )();
  };

  if (shownAttempt?.submitted && !justSubmitted) {
    return <SubmittedAttemptView attempt={shownAttempt} content={elements} startingQuestionNumber={startingQuestionNumber} />;
  }

  const offlineTab = hasOfflineTab(shownAttempt, userRTO);
  const buttonLabel = previewMode
    ? 'Submit Disabled (Preview Mode)'
    : !attemptId
      ? 'Loading...'
      : hasOfflineDocuments
        ? 'Submit Offline Assessment'
        : 'Submit Online Assessment';
  // Until the first submission the form counts as valid: its errors arise with it.
  const blockedByErrors = isSubmitted && !isValid && !hasOfflineDocuments;
  const disabled = previewMode || submitting || !attemptId || blockedByErrors;

  const questions = (
    <div className="lmf-flex lmf-flex-col lmf-gap-4">
      {elements.map((element) => (
        <FormBlock
          // A restore draws the questions again, so that each starts from its restored value.
          key={`${element.id}:${restores}`}
          element={element}
          questionNumber={questionNumberOf(elements, element.id, startingQuestionNumber)}
          ready={ready}
          locked={locked.has(element.id)}
          storedAnswer={currentAttempt?.answers.find((answer) => answer.contentId === element.id)}
          defaultValue={shownValues[element.id]}
          submitValue={submitValue}
          isInvalid={isSubmitted && !!errors[element.id]}
          errorMessage={errors[element.id]?.message as string | undefined}
          submitted={isSubmitted}
          currentAttempt={currentAttempt}
          bestAttempt={bestAttempt}
          handleFileUpload={handleFileUpload}
          formMethods={form}
        />
      ))}
      <OrphanedAnswers attempt={currentAttempt} content={elements} />
    </div>
  );

  return (
    <div className="lmf-relative lmf-flex lmf-flex-col lmf-gap-4" data-answer-loaded={ready ? 'true' : undefined} data-form-state={state}>
      <div className={cn('lmf-sticky lmf-z-20 lmf-flex lmf-justify-end', moodleNavbarOffset ? 'lmf-top-[70px]' : 'lmf-top-0')}>
        <AttemptSaveBar
          writer={updateAttemptMutation}
          content={elements}
          attempt={currentAttempt}
          startingQuestionNumber={startingQuestionNumber}
          values={() => form.getValues()}
          onRestore={(values) => setValues(values, !!attemptId && !!updateAttemptMutation && ready)}
          onRetry={() => void autosave.saveNow()}
        />
      </div>
      {banner && (
        <div role="alert" className="lmf-rounded-md lmf-border lmf-border-red-300 lmf-bg-red-50 lmf-p-3 lmf-text-red-800">
          {banner}
        </div>
      )}
      {learnerInstructions && (
        <section className="lmf-rounded-md lmf-border lmf-p-4">
          <h2 className="lmf-mb-2 lmf-font-semibold">Learner Instructions</h2>
          <HtmlContent html={learnerInstructions} />
        </section>
      )}
      {offlineTab && shownAttempt ? (
        <Tabs defaultValue="online">
          <TabsList>
            <TabsTrigger value="online" aria-label="Online form">
              <Laptop className="lmf-h-4 lmf-w-4" aria-hidden />
            </TabsTrigger>
            <TabsTrigger value="offline" aria-label="Offline document">
              <FileText className="lmf-h-4 lmf-w-4" aria-hidden />
            </TabsTrigger>
          </TabsList>
          <TabsContent value="online">{questions}</TabsContent>
          <TabsContent value="offline">
            <OfflineDocumentsTab attempt={shownAttempt} userRTO={userRTO} writer={updateAttemptMutation ?? { mutateAsync: async () => undefined, status: 'idle' }} handleFileUpload={handleFileUpload} />
          </TabsContent>
        </Tabs>
      ) : (
        questions
      )}
      {/* Under both tabs: an attempt may go in with offline documents alone. */}
      <div className="lmf-flex lmf-justify-end">
        <Button type="button" disabled={disabled} onClick={onSubmit}>
          {submitting ? <Loader2 aria-label="Submitting" className="lmf-h-4 lmf-w-4 lmf-animate-spin" /> : buttonLabel}
        </Button>
      </div>
      {(!ready || submitting) && (
        <div className="lmf-absolute lmf-inset-0 lmf-z-30 lmf-flex lmf-items-start lmf-justify-center lmf-bg-white/70 lmf-pt-24">
          <span className="lmf-flex lmf-items-center lmf-gap-2">
            <Loader2 className="lmf-h-5 lmf-w-5 lmf-animate-spin" aria-hidden />
            {submitting ? 'Submitting attempt...' : 'Loading form data...'}
          </span>
        </div>
      )}
      <OfflineSubmitDialog open={confirmingOffline} onOpenChange={setConfirmingOffline} onConfirm={() => void submitValues(keptValues ?? form.getValues())} />
    </div>
  );
}
