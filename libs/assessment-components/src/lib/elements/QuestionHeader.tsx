// The heading of a numbered question: a badge with its number (a sub-question's letter), "Question n",
// and, where the summary is shown, the marks it asks for.
import { CircleCheck, ChevronDown } from 'lucide-react';
import { cn } from '@lumenleaf/design-system';
import { OutcomeLabels } from '../model';

export interface QuestionHeaderProps {
  questionNumber: string | null;
  maxMarks?: number;
  passMark?: number;
  gradeContribution?: number;
  isAutofilled?: boolean;
  showGradingSummary?: boolean;
  className?: string;
}

/** The badge of a number: its final letter in capitals ("2b" gives "B"), else the whole number. */
export function questionBadge(questionNumber: string): string {
  const letter = /([a-z])$/i.exec(questionNumber);
  return letter ? letter[1]!.toUpperCase() : questionNumber;
}

const localNumber = (value: number) => value.toLocaleString(undefined, { maximumFractionDigits: 2 });

export function QuestionHeader({
  questionNumber,
  maxMarks,
  passMark,
  gradeContribution,
  isAutofilled = false,
  showGradingSummary = OutcomeLabels.showQuestionGradingSummary,
  className,
}: QuestionHeaderProps) {
  if (!questionNumber) return null;
  const summary = showGradingSummary && [maxMarks, passMark, gradeContribution].some((value) => value !== undefined);
  return (
    <div className={cn('lmf-flex lmf-items-center lmf-gap-3', isAutofilled && 'lmf-text-green-700', className)}>
      <span
        aria-hidden="true"
        className={cn(
          'lmf-flex lmf-h-8 lmf-min-w-8 lmf-items-center lmf-justify-center lmf-rounded-full lmf-px-2 lmf-text-sm lmf-font-bold',
          isAutofilled ? 'lmf-bg-green-100' : 'lmf-bg-primary lmf-text-primary-foreground',
        )}
      >
        {questionBadge(questionNumber)}
      </span>
      <h3 className="lmf-text-base lmf-font-semibold">Question {questionNumber}</h3>
      {summary && (
        <span className="lmf-text-sm lmf-text-muted-foreground">
          {passMark !== undefined && maxMarks !== undefined && `${localNumber(passMark)} of ${localNumber(maxMarks)} ${OutcomeLabels.forOutcome}`}
          {gradeContribution !== undefined && ` Weighting ${localNumber(gradeContribution)}`}
        </span>
      )}
      {isAutofilled && (
        <span className="lmf-ml-auto lmf-flex lmf-items-center lmf-gap-1">
          <CircleCheck className="lmf-h-5 lmf-w-5" aria-label="Answer carried over" />
          <ChevronDown className="lmf-h-5 lmf-w-5" aria-hidden="true" />
        </span>
      )}
    </div>
  );
}
