// The frame of every assessment page: the bar (the reader's bar frame, always out) with the way back to
// the clouds, the title and the actions; the heading with the unit and the cloud the assessment was
// opened from; the page's body in a panel; and the instructions, attempts and trainer feedback dialogs.
import { HtmlContent } from '@lumenleaf/assessment-components';
import { Badge, Button, Card, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Tooltip, TooltipContent, TooltipTrigger } from '@lumenleaf/design-system';
import { ToolbarContainer } from '@lumenleaf/new-reader';
import { cloudsAndContentActions, useAppDispatch } from '@lumenleaf/state';
import { ArrowLeft, History, Info, MessageSquareText } from 'lucide-react';
import { useMemo, useState, type ReactNode } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import type { LumenleafAttempt } from './attemptClient';
import {
  attemptActionText,
  attemptModeOf,
  attemptsCountLine,
  attemptsNewestFirst,
  attemptStatusOf,
  barTitle,
  creationTimeMs,
  framePageLabel,
  latestGradedAttempt,
  readAssessmentOrigin,
  sessionStorageOrNone,
} from './pageRules';
import { useAssessmentSession, useAssessmentShell, useStudentAttempts } from './queries';

export const BAR_MIN_HEIGHT = 52;
const ACTION_SIZE = 44;

export interface AssessmentPageShellProps {
  assessmentId: string | undefined;
  /** The learner a trainer's route names. */
  routeUserId?: string;
  pageLabel?: string;
  /** Whether the page itself has shown the instructions, so the bar need not offer them. */
  instructionsShown?: boolean;
  /** The attempt this page shows, named "Current attempt" among the attempts. */
  currentAttemptId?: string;
  children?: ReactNode;
}

type DialogName = 'instructions' | 'attempts' | 'feedback';

interface BarAction {
  name: string;
  icon: ReactNode;
  onPress(): void;
}

function ActionButton({ action }: { action: BarAction }) {
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <Button variant="ghost" size="icon" aria-label={action.name} onClick={action.onPress} style={{ width: ACTION_SIZE, height: ACTION_SIZE }}>
          {action.icon}
        </Button>
      </TooltipTrigger>
      <TooltipContent>{action.name}</TooltipContent>
    </Tooltip>
  );
}

function shownDate(attempt: LumenleafAttempt): string {
  const submitted = attempt.submittedAt !== undefined && attempt.submittedAt !== null;
  const when = new Date(creationTimeMs(submitted ? attempt.submittedAt : attempt.created));
  return `${submitted ? 'Submitted' : 'Created'} ${when.toLocaleDateString(undefined, { day: 'numeric', month: 'short', year: 'numeric' })}`;
}

export function AssessmentPageShell({ assessmentId, routeUserId, pageLabel, instructionsShown = true, currentAttemptId, children }: AssessmentPageShellProps) {
  const { isStudent, userId } = useAssessmentSession();
  const location = useLocation();
  const navigate = useNavigate();
  const dispatch = useAppDispatch();
  const [dialog, setDialog] = useState<DialogName | undefined>();

  const studentId = isStudent ? userId : routeUserId;
  const assessment = useAssessmentShell(assessmentId).data;
  const attemptsRead = useStudentAttempts(assessmentId, studentId).data;
  const attempts = useMemo(() => attemptsNewestFirst(attemptsRead ?? []), [attemptsRead]);
  const graded = latestGradedAttempt(attempts);
  const instructions = (isStudent ? assessment?.learnerInstructions : assessment?.trainerInstructions) ?? '';
  // Read once per assessment: the library wrote it just before it opened this page.
  const origin = useMemo(() => readAssessmentOrigin(sessionStorageOrNone(), assessmentId), [assessmentId]);

  const label = pageLabel ?? framePageLabel(location.pathname, attemptModeOf(location.state));
  const title = barTitle(assessment?.name, label);
  const name = assessment?.name || 'Assessment';
  const assessmentPath = assessmentId ? `/assessment/${encodeURIComponent(assessmentId)}` : undefined;

  const actions: BarAction[] = [];
  if (!instructionsShown && instructions.trim() !== '') actions.push({ name: 'Instructions', icon: <Info />, onPress: () => setDialog('instructions') });
  if (attempts.length > 0) actions.push({ name: 'Attempts', icon: <History />, onPress: () => setDialog('attempts') });
  else if (!isStudent && assessmentPath && location.pathname !== assessmentPath) actions.push({ name: 'Attempts', icon: <History />, onPress: () => navigate(assessmentPath) });
  if (graded?.notes) actions.push({ name: 'Trainer feedback', icon: <MessageSquareText />, onPress: () => setDialog('feedback') });
  const side = `${Math.max(1, actions.length) * ACTION_SIZE}px`;

  const goBack = () => {
    if (!origin) {
      navigate('/');
      return;
    }
    dispatch(
      cloudsAndContentActions.updateScrollPosition({
        cloudId: origin.cloudId,
        cloudName: origin.cloudName,
        containerPosition: origin.containerPosition,
        cloudPosition: origin.cloudPosition,
        selectedCloudId: origin.selectedCloudId,
      }),
    );
    navigate('/', { state: { selectedCloudId: origin.selectedCloudId, restoreAssessmentScroll: true } });
  };

  const openAttempt = (attempt: LumenleafAttempt) => {
    setDialog(undefined);
    if (attempt.id === currentAttemptId || !assessmentId) return;
    navigate(
      isStudent
        ? `/attempt/${encodeURIComponent(attempt.id)}`
        : `/assessment/${encodeURIComponent(assessmentId)}/grade/users/${encodeURIComponent(studentId ?? '')}/attempts/${encodeURIComponent(attempt.id)}`,
    );
  };

  const unitLine = [assessment?.unitCode, origin?.cloudName].filter((part): part is string => !!part).join(' · ');
  const close = (open: boolean) => {
    if (!open) setDialog(undefined);
  };

  return (
    <div className="lumenleaf-ui lmf-min-h-full lmf-bg-muted/40" data-testid="assessment-frame">
      <ToolbarContainer position="top" open>
        <div
          className="lmf-grid lmf-items-center lmf-gap-2 lmf-px-2"
          style={{ minHeight: BAR_MIN_HEIGHT, gridTemplateColumns: `minmax(${side}, max-content) minmax(0, 1fr) minmax(${side}, max-content)` }}
          data-testid="assessment-bar"
        >
          <div className="lmf-flex lmf-justify-start">
            <ActionButton action={{ name: 'Back to clouds', icon: <ArrowLeft />, onPress: goBack }} />
          </div>
          <div className="lmf-truncate lmf-text-center lmf-font-semibold" title={title} data-testid="assessment-bar-title">
            {title}
          </div>
          <div className="lmf-flex lmf-justify-end" role="toolbar" aria-label="Assessment actions">
            {actions.map((action) => (
              <ActionButton key={action.name} action={action} />
            ))}
          </div>
        </div>
      </ToolbarContainer>
      <div style={{ height: BAR_MIN_HEIGHT }} aria-hidden />
      <main className="lmf-mx-auto lmf-w-full lmf-py-6 lg:lmf-w-4/5 lmf-px-4 lg:lmf-px-0">
        <header className="lmf-mb-4">
          {unitLine && (
            <p className="lmf-text-sm lmf-text-muted-foreground" data-testid="assessment-unit-line">
              {unitLine}
            </p>
          )}
          <h1 className="lmf-text-2xl lmf-font-bold">{name}</h1>
        </header>
        <section className="lmf-rounded-lg lmf-border lmf-bg-white lmf-p-4">{children}</section>
      </main>

      <Dialog open={dialog === 'instructions'} onOpenChange={close}>
        <DialogContent>
          <DialogHeader>
            <DialogTitle>Instructions</DialogTitle>
          </DialogHeader>
          <HtmlContent html={instructions} />
        </DialogContent>
      </Dialog>
      <Dialog open={dialog === 'feedback'} onOpenChange={close}>
        <DialogContent>
          <DialogHeader>
            <DialogTitle>Trainer feedback</DialogTitle>
          </DialogHeader>
          <div data-testid="trainer-feedback">
            <HtmlContent html={graded?.notes ?? ''} />
          </div>
        </DialogContent>
      </Dialog>
      <Dialog open={dialog === 'attempts'} onOpenChange={close}>
        <DialogContent>
          <DialogHeader>
            <DialogTitle>Attempts</DialogTitle>
            <DialogDescription>{attemptsCountLine(attempts.length)}</DialogDescription>
          </DialogHeader>
          <ul className="lmf-flex lmf-max-h-[60vh] lmf-flex-col lmf-gap-2 lmf-overflow-y-auto">
            {attempts.map((attempt, index) => (
              <li key={attempt.id}>
                <Card className="lmf-p-3 hover:lmf-bg-muted" data-testid="attempt-card">
                  <button type="button" onClick={() => openAttempt(attempt)} className="lmf-flex lmf-w-full lmf-items-center lmf-justify-between lmf-gap-2 lmf-text-left">
                    <span className="lmf-flex lmf-flex-col">
                      <span className="lmf-font-semibold">Attempt {attempts.length - index}</span>
                      <span className="lmf-text-sm lmf-text-muted-foreground">{shownDate(attempt)}</span>
                    </span>
                    <span className="lmf-flex lmf-flex-col lmf-items-end lmf-gap-1">
                      <Badge variant="secondary">{attemptStatusOf(attempt)}</Badge>
                      <span className="lmf-text-sm">{attemptActionText(attempt, currentAttemptId, isStudent)}</span>
                    </span>
                  </button>
                </Card>
              </li>
            ))}
          </ul>
        </DialogContent>
      </Dialog>
    </div>
  );
}
