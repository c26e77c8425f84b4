// A question's marking criteria: the list a learner sees before marking, and the breakdown of what a
// marked answer met.
import { Check, Circle, X } from 'lucide-react';
import { cn } from '@lumenleaf/design-system';
import { elementCriteria, formatMarks, OutcomeLabels, type Answer, type AnyFormElementInstance } from '../model';

export interface CriteriaBreakdownProps {
  element: AnyFormElementInstance;
  answer?: Pick<Answer, 'criterionResults'>;
  className?: string;
}

export function CriteriaBreakdown({ element, answer, className }: CriteriaBreakdownProps) {
  const criteria = elementCriteria(element);
  if (!criteria.length) return null;
  return (
    <ul className={cn('lmf-flex lmf-flex-col lmf-gap-1 lmf-text-sm', className)}>
      {criteria.map((criterion) => {
        const result = answer?.criterionResults?.find((candidate) => candidate.criterionId === criterion.id);
        const met = result !== undefined && result.marks > 0;
        const icon = !result ? (
          <Circle className="lmf-h-4 lmf-w-4 lmf-text-gray-400" aria-label="Criterion not marked" />
        ) : met ? (
          <Check className="lmf-h-4 lmf-w-4 lmf-text-green-600" aria-label="Criterion met" />
        ) : (
          <X className="lmf-h-4 lmf-w-4 lmf-text-red-600" aria-label="Criterion not met" />
        );
        const outcome =
          criterion.marks !== 1
            ? `${result ? formatMarks(result.marks) : '–'} / ${formatMarks(criterion.marks)}`
            : !result
              ? OutcomeLabels.notMarked
              : met
                ? OutcomeLabels.met
                : OutcomeLabels.notMet;
        return (
          <li key={criterion.id} className="lmf-flex lmf-items-center lmf-gap-2">
            {icon}
            <span className="lmf-flex-1">{criterion.criteria}</span>
            <span className="lmf-font-medium">{outcome}</span>
          </li>
        );
      })}
    </ul>
  );
}

export interface CriteriaListProps {
  element: AnyFormElementInstance;
  className?: string;
}

export function CriteriaList({ element, className }: CriteriaListProps) {
  const criteria = elementCriteria(element);
  if (!criteria.length) return null;
  return (
    <div className={cn('lmf-text-sm', className)}>
      <p className="lmf-font-semibold">Marking Criteria:</p>
      <ul className="lmf-ml-6 lmf-list-disc">
        {criteria.map((criterion) => (
          <li key={criterion.id}>
            {criterion.criteria}
            {criterion.marks !== 1 && ` (${formatMarks(criterion.marks)})`}
          </li>
        ))}
      </ul>
    </div>
  );
}
