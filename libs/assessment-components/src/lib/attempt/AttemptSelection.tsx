// The learner's attempts at an assessment: the card that leads (continue, waiting, completed, start or
// why not), the other attempts, the instructions, and a new attempt made with what carries over.
import { Button, CardContent, CardDescription, CardHeader, CardTitle, cn } from '@lumenleaf/design-system';
import { AlertCircle, Loader2, Plus } from 'lucide-react';
import { useCallback, useEffect, useMemo, useState } from 'react';
import { HtmlContent } from '../html';
import { ASSESSMENT_TYPES, type AnyFormElementInstance, type Attempt, type AttemptRequest } from '../model';
import { AttemptChip, AttemptRow, questionCount, REVISED_GRADE_NOTE, SelectableCard } from './AttemptCards';
import { AttemptCelebration, ConfettiToggle, useConfettiChoice } from './Celebration';
import { failureText } from './failureText';
import { buildInitialAnswers } from './initialAnswers';
import {
  attemptDateText,
  attemptNumber,
  bestSubmittedAttempt,
  hasPassed,
  mainCardOf,
  marksPercent,
  newestFirst,
  visibleAttempts,
  type AssessmentKind,
  type MainCard,
} from './selectionRules';

export interface AssessmentContentRead {
  content?: AnyFormElementInstance[];
  learnerInstructions?: string | null;
  assessmentType?: string;
}

export interface AttemptSelectionProps {
  assessmentId: string;
  cmid?: string | number;
  /** The host's id of the learner, sent as the request's `moodleUserId`. */
  userid?: string | number;
  onGetAttempts: () => Promise<Attempt[]>;
  onCreateAttempt: (request: AttemptRequest) => Promise<Pick<Attempt, 'id'>[] | undefined>;
  onGetAssessmentContent: () => Promise<AssessmentContentRead>;
  contentClassName?: string;
  containerWidth?: number;
  containerHeight?: number;
  navigate: (path: string) => void;
}

export function AttemptSelection({
  assessmentId,
  userid,
  onGetAttempts,
  onCreateAttempt,
  onGetAssessmentContent,
  contentClassName,
  containerWidth = 800,
  containerHeight = 600,
  navigate,
}: AttemptSelectionProps) {
  const [attempts, setAttempts] = useState<Attempt[]>([]);
  const [read, setRead] = useState<AssessmentContentRead | undefined>();
  const [kind, setKind] = useState<AssessmentKind>('unknown');
  const [loading, setLoading] = useState(true);
  const [loadError, setLoadError] = useState<string | undefined>();
  const [creating, setCreating] = useState(false);
  const [createError, setCreateError] = useState<string | undefined>();
  const [confettiEnabled, setConfettiEnabled] = useConfettiChoice();

  useEffect(() => {
    let current = true;
    setLoading(true);
    setLoadError(undefined);
    void Promise.allSettled([onGetAttempts(), onGetAssessmentContent()]).then(([attemptRead, contentRead]) => {
      if (!current) return;
      if (attemptRead.status === 'fulfilled') setAttempts(newestFirst(attemptRead.value ?? []));
      else setLoadError(failureText(attemptRead.reason, 'An error occurred'));
      if (contentRead.status === 'fulfilled') {
        setRead(contentRead.value);
        setKind(contentRead.value?.assessmentType || ASSESSMENT_TYPES.traditional);
      } else {
        setKind('unknown');
      }
      setLoading(false);
    });
    return () => {
      current = false;
    };
    // The reads are the host's; a new assessment reads again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [assessmentId]);

  const visible = useMemo(() => visibleAttempts(attempts, kind), [attempts, kind]);
  const anyPassed = visible.some(hasPassed);
  const main = mainCardOf(visible, kind);
  const open = useCallback((attempt: Attempt) => navigate(`/attempt/${attempt.id}`), [navigate]);

  const create = async () => {
    setCreating(true);
    try {
      const fresh = newestFirst((await onGetAttempts()) ?? []);
      const best = bestSubmittedAttempt(fresh);
      let content = read?.content;
      if (!content) {
        content = await onGetAssessmentContent().then(
          (again) => again?.content,
          (error: unknown) => {
            console.error('Could not read the assessment content for the new attempt', error);
            return undefined;
          },
        );
      }
      const request: AttemptRequest = {
        assessmentId,
        moodleUserId: userid === undefined ? '' : String(userid),
        answers: buildInitialAnswers(content ?? [], best),
        submitted: false,
      };
      const created = await onCreateAttempt(request);
      const id = created?.[0]?.id;
      if (!id) throw new Error('Failed to create attempt - no ID returned');
      navigate(`/attempt/${id}`);
    } catch (error) {
      setCreateError(failureText(error, 'Failed to create new attempt'));
    } finally {
      setCreating(false);
    }
  };

  if (loading) {
    return (
      <div className="lmf-flex lmf-items-center lmf-justify-center lmf-gap-2 lmf-p-8 lmf-text-muted-foreground">
        <Loader2 className="lmf-h-5 lmf-w-5 lmf-animate-spin" aria-hidden />
        Loading attempts...
      </div>
    );
  }
  if (loadError || createError) {
    return (
      <div role="alert" className="lmf-flex lmf-flex-col lmf-items-center lmf-gap-3 lmf-p-8 lmf-text-center">
        <AlertCircle className="lmf-h-6 lmf-w-6 lmf-text-destructive" aria-hidden />
        <p className="lmf-text-destructive">Error: {loadError ?? createError}</p>
        <Button variant="outline" onClick={() => window.location.reload()}>
          Retry
        </Button>
      </div>
    );
  }

  const mainAttemptId = 'attempt' in main ? main.attempt.id : undefined;
  const others = visible.filter((attempt) => attempt.id !== mainAttemptId);
  const isChecklist = kind === ASSESSMENT_TYPES.checklist;
  const celebrate = confettiEnabled && anyPassed;

  return (
    <div className="lmf-relative">
      {celebrate && <AttemptCelebration width={containerWidth} height={containerHeight} />}
      <div className={cn('lmf-mx-auto lmf-flex lmf-max-w-3xl lmf-flex-col lmf-gap-6 lmf-p-4', contentClassName)}>
        <div className="lmf-flex lmf-items-start lmf-justify-between lmf-gap-4">
          <div>
            <h2 className="lmf-text-2xl lmf-font-semibold">Assessment Attempts</h2>
            <p className="lmf-text-muted-foreground">
              {isChecklist ? 'Your trainer completes this checklist while observing you' : 'Choose to continue an existing attempt or start a new one'}
            </p>
          </div>
          {anyPassed && <ConfettiToggle enabled={confettiEnabled} onChange={setConfettiEnabled} />}
        </div>

        {read?.learnerInstructions && (
          <section aria-label="Learner Instructions" className="lmf-rounded-md lmf-border lmf-p-4">
            <h3 className="lmf-mb-2 lmf-font-semibold">Learner Instructions</h3>
            <HtmlContent html={read.learnerInstructions} />
          </section>
        )}

        <MainAttemptCard main={main} visible={visible} anyPassed={anyPassed} creating={creating} onOpen={open} onCreate={() => void create()} />

        <section className="lmf-flex lmf-flex-col lmf-gap-3">
          <h3 className="lmf-text-lg lmf-font-semibold">{mainAttemptId ? 'Previous Attempts' : 'All Attempts'}</h3>
          {visible.length === 0 && <p className="lmf-text-muted-foreground">No previous attempts found</p>}
          {others.map((attempt) => {
            const blocked = !attempt.submitted && anyPassed;
            return <AttemptRow key={attempt.id} attempt={attempt} number={attemptNumber(visible, attempt)} blockedNote={blocked} onOpen={blocked ? undefined : () => open(attempt)} />;
          })}
        </section>
      </div>
    </div>
  );
}

interface MainAttemptCardProps {
  main: MainCard;
  visible: Attempt[];
  anyPassed: boolean;
  creating: boolean;
  onOpen: (attempt: Attempt) => void;
  onCreate: () => void;
}

function MainAttemptCard({ main, visible, anyPassed, creating, onOpen, onCreate }: MainAttemptCardProps) {
  switch (main.kind) {
    case 'continue': {
      const attempt = main.attempt as Attempt;
      return (
        <SelectableCard testId="main-attempt" onOpen={anyPassed ? undefined : () => onOpen(attempt)}>
          <CardHeader>
            <div className="lmf-flex lmf-items-center lmf-justify-between lmf-gap-2">
              <CardTitle>Attempt {attemptNumber(visible, attempt)} - Continue Attempt</CardTitle>
              <AttemptChip label="Draft" />
            </div>
            <CardDescription>Created: {attemptDateText(attempt.created)}</CardDescription>
          </CardHeader>
          <CardContent className="lmf-text-sm">
            <p>Questions: {questionCount(attempt)}</p>
            {anyPassed ? <p className="lmf-text-amber-700">{REVISED_GRADE_NOTE}</p> : <p className="lmf-text-primary">Click to continue this attempt</p>}
          </CardContent>
        </SelectableCard>
      );
    }
    case 'waiting': {
      const attempt = main.attempt as Attempt;
      return (
        <SelectableCard testId="main-attempt" onOpen={() => onOpen(attempt)}>
          <CardHeader>
            <div className="lmf-flex lmf-items-center lmf-justify-between lmf-gap-2">
              <CardTitle>Attempt {attemptNumber(visible, attempt)} - Waiting to be Graded</CardTitle>
              <AttemptChip label="Submitted" />
            </div>
            <CardDescription>Submitted: {attemptDateText(attempt.submittedAt)}</CardDescription>
          </CardHeader>
          <CardContent className="lmf-text-sm lmf-text-primary">Click to view your submission</CardContent>
        </SelectableCard>
      );
    }
    case 'completed': {
      const attempt = main.attempt as Attempt;
      const grade = attempt.finalGrade ?? 0;
      return (
        <SelectableCard testId="main-attempt" onOpen={() => onOpen(attempt)} className="lmf-border-green-300">
          <CardHeader>
            <div className="lmf-flex lmf-items-center lmf-justify-between lmf-gap-2">
              <CardTitle>Attempt {attemptNumber(visible, attempt)} - Assessment Completed</CardTitle>
              <AttemptChip label="Passed" />
            </div>
            <CardDescription>Submitted: {attemptDateText(attempt.submittedAt)}</CardDescription>
          </CardHeader>
          <CardContent className="lmf-text-sm">
            {grade} / {attempt.maxMarks ?? 0} marks ({marksPercent(grade, attempt.maxMarks)}%)
          </CardContent>
        </SelectableCard>
      );
    }
    case 'unavailable':
      return (
        <SelectableCard testId="main-attempt">
          <CardHeader>
            <CardTitle>Assessment unavailable</CardTitle>
            <CardDescription>We couldn't load this assessment's details. Refresh the page to try again.</CardDescription>
          </CardHeader>
        </SelectableCard>
      );
    case 'checklist':
      return (
        <SelectableCard testId="main-attempt">
          <CardHeader>
            <CardTitle>Observation Checklist</CardTitle>
            <CardDescription>Your trainer will complete this checklist while observing you. Your results will appear here once they have finished.</CardDescription>
          </CardHeader>
        </SelectableCard>
      );
    case 'start':
      return main.allowed ? (
        <SelectableCard testId="main-attempt" onOpen={creating ? undefined : onCreate} className="lmf-border-dashed">
          <CardHeader>
            <CardTitle className="lmf-flex lmf-items-center lmf-gap-2">
              {creating ? <Loader2 className="lmf-h-5 lmf-w-5 lmf-animate-spin" aria-hidden /> : <Plus className="lmf-h-5 lmf-w-5" aria-hidden />}
              Start New Attempt
            </CardTitle>
            <CardDescription>Begin a fresh assessment attempt</CardDescription>
          </CardHeader>
        </SelectableCard>
      ) : (
        <SelectableCard testId="main-attempt">
          <CardHeader>
            <CardTitle>Attempt limit has been reached.</CardTitle>
          </CardHeader>
        </SelectableCard>
      );
  }
}
