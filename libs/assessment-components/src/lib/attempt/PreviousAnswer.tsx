// Under a question the learner did not pass last time: that answer and the trainer's notes, folded away.
import { Collapsible, CollapsibleContent, CollapsibleTrigger } from '@lumenleaf/design-system';
import { ChevronDown } from 'lucide-react';
import { renderAnswer } from '../elements/renderAnswer';
import { HtmlContent, isNonEmptyHtml } from '../html';
import type { Answer, AnyFormElementInstance, Attempt } from '../model';

const passMarkOf = (element: AnyFormElementInstance) => ('passMark' in element ? element.passMark : undefined) ?? 1;

/** The best attempt's answer to show, when it was marked (null counting as 0) below the pass mark. */
export function previousFailedAnswer(element: AnyFormElementInstance, bestAttempt: Pick<Attempt, 'answers'> | undefined): Answer | undefined {
  const answer = bestAttempt?.answers.find((each) => each.contentId === element.id);
  if (!answer || !('marks' in answer) || answer.marks === undefined) return undefined;
  return Number(answer.marks ?? 0) < passMarkOf(element) ? answer : undefined;
}

export function PreviousAnswer({ element, answer }: { element: AnyFormElementInstance; answer: Answer }) {
  return (
    <Collapsible className="lmf-mt-2">
      <CollapsibleTrigger className="lmf-flex lmf-items-center lmf-gap-1 lmf-text-sm lmf-font-medium lmf-text-muted-foreground">
        <ChevronDown className="lmf-h-4 lmf-w-4" aria-hidden />
        Previous Answer
      </CollapsibleTrigger>
      <CollapsibleContent className="lmf-mt-2 lmf-flex lmf-flex-col lmf-gap-2">
        <div className="lmf-rounded-md lmf-border lmf-border-red-300 lmf-bg-red-50 lmf-p-3">{renderAnswer(element, answer.answer, answer.uploadDocs)}</div>
        {isNonEmptyHtml(answer.notes) && (
          <div className="lmf-rounded-md lmf-border lmf-border-blue-300 lmf-bg-blue-50 lmf-p-3">
            <p className="lmf-text-sm lmf-font-semibold">Notes:</p>
            <HtmlContent html={answer.notes} />
          </div>
        )}
      </CollapsibleContent>
    </Collapsible>
  );
}
