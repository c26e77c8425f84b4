// The cards of the attempt list: the one that leads it and one per other attempt, with their chips.
import { Badge, Card, CardContent, CardDescription, CardHeader, CardTitle, cn } from '@lumenleaf/design-system';
import type { ReactNode } from 'react';
import { practicalElements, type Attempt } from '../model';
import { attemptDateText, marksPercent, statusChip, type StatusChip } from './selectionRules';

export const REVISED_GRADE_NOTE =
  "Your trainer has revised a previous attempt's grade to a Satisfactory. There is no need to continue with newer attempts.";

const CHIP_LOOKS: Record<StatusChip | 'Passed', string> = {
  Satisfactory: 'lmf-bg-green-100 lmf-text-green-800',
  Passed: 'lmf-bg-green-100 lmf-text-green-800',
  'Not Yet Satisfactory': 'lmf-bg-red-100 lmf-text-red-800',
  Submitted: 'lmf-bg-blue-100 lmf-text-blue-800',
  Draft: 'lmf-bg-gray-100 lmf-text-gray-800',
};

export function AttemptChip({ label }: { label: StatusChip | 'Passed' }) {
  return (
    <Badge variant="secondary" className={CHIP_LOOKS[label]}>
      {label}
    </Badge>
  );
}

interface SelectableCardProps {
  onOpen?: () => void;
  className?: string;
  testId: string;
  children: ReactNode;
}

/** A card that opens something when it may, and is plain (not a button) when it may not. */
export function SelectableCard({ onOpen, className, testId, children }: SelectableCardProps) {
  const selectable = onOpen !== undefined;
  return (
    <Card
      data-testid={testId}
      role={selectable ? 'button' : undefined}
      tabIndex={selectable ? 0 : undefined}
      aria-disabled={selectable ? undefined : true}
      onClick={onOpen}
      onKeyDown={(event) => {
        if (selectable && (event.key === 'Enter' || event.key === ' ')) {
          event.preventDefault();
          onOpen();
        }
      }}
      className={cn(selectable ? 'lmf-cursor-pointer hover:lmf-border-primary' : 'lmf-cursor-default lmf-opacity-90', className)}
    >
      {children}
    </Card>
  );
}

export const questionCount = (attempt: Pick<Attempt, 'content'>) => practicalElements(attempt.content ?? []).length;

interface AttemptRowProps {
  attempt: Attempt;
  number: number;
  /** Opening is allowed: not a draft while another attempt has passed. */
  onOpen?: () => void;
  blockedNote?: boolean;
}

/** One of the other attempts, under "Previous Attempts" or "All Attempts". */
export function AttemptRow({ attempt, number, onOpen, blockedNote }: AttemptRowProps) {
  const hasMarks = attempt.finalGrade !== undefined && attempt.maxMarks !== undefined;
  return (
    <SelectableCard testId="attempt-row" onOpen={onOpen}>
      <CardHeader className="lmf-pb-2">
        <div className="lmf-flex lmf-items-center lmf-justify-between lmf-gap-2">
          <CardTitle className="lmf-text-base">Attempt {number}</CardTitle>
          <AttemptChip label={statusChip(attempt)} />
        </div>
        <CardDescription>{attempt.submitted ? `Submitted: ${attemptDateText(attempt.submittedAt)}` : `Created: ${attemptDateText(attempt.created)}`}</CardDescription>
      </CardHeader>
      <CardContent className="lmf-flex lmf-flex-wrap lmf-gap-x-4 lmf-text-sm lmf-text-muted-foreground">
        <span>Questions: {questionCount(attempt)}</span>
        {hasMarks && (
          <span>
            {attempt.finalGrade} / {attempt.maxMarks} marks <span>({marksPercent(attempt.finalGrade!, attempt.maxMarks)}%)</span>
          </span>
        )}
        {blockedNote && <p className="lmf-w-full lmf-text-amber-700">{REVISED_GRADE_NOTE}</p>}
      </CardContent>
    </SelectableCard>
  );
}
