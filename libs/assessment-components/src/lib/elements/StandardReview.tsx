// The review of an answer most question types use: the answer in a box coloured by its outcome, the
// expected answer where asked, and once marking is complete the grade, the criteria met and the feedback.
import { Badge, cn } from '@lumenleaf/design-system';
import type { ReactNode } from 'react';
import { HtmlContent, isNonEmptyHtml } from '../html';
import { formatMarks, OutcomeLabels, type Answer, type AnyFormElementInstance } from '../model';
import { CriteriaBreakdown } from './CriteriaDisplays';
import type { ReviewComponentProps } from './formElement';
import { QuestionFrame } from './QuestionFrame';
import { renderAnswer } from './renderAnswer';

export interface StandardReviewProps {
  elementInstance: AnyFormElementInstance;
  questionNumber: string | null;
  studentAnswer?: Answer;
  expectedAnswer?: unknown;
  isAutofilled?: boolean;
  isMarkingComplete?: boolean;
  showExpectedAnswer?: boolean;
  /** Shown after the feedback. */
  afterNotes?: ReactNode;
  hideQuestionHeaders?: boolean;
}

const hasContent = (value: unknown) =>
  value !== undefined && value !== null && !(typeof value === 'string' && value.trim() === '') && !(Array.isArray(value) && value.length === 0);

const marksOf = (element: AnyFormElementInstance, member: 'passMark' | 'maxMarks') => ('maxMarks' in element ? element[member] : undefined) ?? 1;

export function StandardReview({
  elementInstance,
  questionNumber,
  studentAnswer,
  expectedAnswer,
  isAutofilled = false,
  isMarkingComplete = false,
  showExpectedAnswer = false,
  afterNotes,
  hideQuestionHeaders,
}: StandardReviewProps) {
  const marks = studentAnswer?.marks;
  const marked = marks !== undefined && marks !== null;
  const passes = marked && marks >= marksOf(elementInstance, 'passMark');
  const notes = isNonEmptyHtml(studentAnswer?.notes) ? studentAnswer.notes : undefined;
  const value = studentAnswer?.answer;
  const expected = showExpectedAnswer && isMarkingComplete ? (expectedAnswer ?? ('correctAnswer' in elementInstance ? elementInstance.correctAnswer : undefined)) : undefined;
  const showExpected = expected !== undefined && expected !== null && expected !== '';
  const documents = studentAnswer?.uploadDocs ?? ('uploadDocs' in elementInstance ? elementInstance.uploadDocs : undefined);
  const outcomeColour = !isMarkingComplete || !marked ? 'lmf-border-gray-200 lmf-bg-gray-50' : passes ? 'lmf-border-green-300 lmf-bg-green-50' : 'lmf-border-red-300 lmf-bg-red-50';

  return (
    <QuestionFrame
      elementInstance={elementInstance}
      questionNumber={questionNumber}
      isAutofilled={isAutofilled}
      hideQuestionHeaders={hideQuestionHeaders}
      showCriteria={!isMarkingComplete}
    >
      <div className={cn('lmf-grid lmf-gap-3', showExpected && 'md:lmf-grid-cols-2')}>
        <div>
          <p className="lmf-mb-1 lmf-text-sm lmf-font-semibold">Your Answer:</p>
          <div data-answer-box className={cn('lmf-rounded-md lmf-border lmf-p-3', outcomeColour)}>
            {hasContent(value) ? renderAnswer(elementInstance, value, documents, studentAnswer?.annotations) : 'No answer provided'}
          </div>
        </div>
        {showExpected && (
          <div>
            <p className="lmf-mb-1 lmf-text-sm lmf-font-semibold">Expected Answer</p>
            <div className="lmf-rounded-md lmf-border lmf-border-gray-200 lmf-p-3">
              {renderAnswer(elementInstance, expected, 'uploadDocs' in elementInstance ? elementInstance.uploadDocs : undefined)}
            </div>
          </div>
        )}
      </div>
      {isMarkingComplete && (
        <div className="lmf-flex lmf-flex-col lmf-gap-2">
          {marked && (
            <>
              <div className="lmf-flex lmf-items-center lmf-gap-2 lmf-text-sm">
                <span className="lmf-font-semibold">Grade:</span>
                <Badge variant={passes ? 'default' : 'destructive'}>
                  {`${formatMarks(marks)} / ${formatMarks(marksOf(elementInstance, 'maxMarks'))}${passes ? OutcomeLabels.gradeBadgePass : OutcomeLabels.gradeBadgeFail}`}
                </Badge>
              </div>
              <CriteriaBreakdown element={elementInstance} answer={studentAnswer} />
            </>
          )}
          {notes && (
            <div className="lmf-text-sm">
              <p className="lmf-font-semibold">Feedback:</p>
              <HtmlContent html={notes} />
            </div>
          )}
          {!marked && !notes && <p className="lmf-text-sm lmf-text-muted-foreground">This question has not been graded yet.</p>}
          {afterNotes}
        </div>
      )}
    </QuestionFrame>
  );
}

/** The review component of most question types. */
export function StandardReviewComponent(props: ReviewComponentProps & Pick<StandardReviewProps, 'expectedAnswer' | 'afterNotes'>) {
  return <StandardReview {...props} />;
}
