// One top-level element of the attempt form in its block: the locked answer's review, the element's form
// once the form is ready (a grey placeholder before), the previous answer that did not pass, its error.
import { memo } from 'react';
import { elementComponentOf } from '../elements/UnregisteredElement';
import { formElementOf } from '../elements/registry';
import type { FormComponentProps } from '../elements/formElement';
import { isPassMarkGroup, type Answer, type AnyFormElementInstance, type Attempt, type UploadDoc } from '../model';
import { PreviousAnswer, previousFailedAnswer } from './PreviousAnswer';

export interface FormBlockProps {
  element: AnyFormElementInstance;
  questionNumber: string | null;
  ready: boolean;
  locked: boolean;
  storedAnswer?: Answer;
  defaultValue: unknown;
  submitValue: FormComponentProps['submitValue'];
  isInvalid: boolean;
  errorMessage?: string;
  submitted: boolean;
  currentAttempt?: Attempt;
  bestAttempt?: Attempt;
  handleFileUpload?: (file: File) => Promise<UploadDoc>;
  formMethods: unknown;
}

export const FormBlock = memo(function FormBlock({
  element,
  questionNumber,
  ready,
  locked,
  storedAnswer,
  defaultValue,
  submitValue,
  isInvalid,
  errorMessage,
  submitted,
  currentAttempt,
  bestAttempt,
  handleFileUpload,
  formMethods,
}: FormBlockProps) {
  const review = formElementOf(element.type)?.reviewComponent;
  const previous = previousFailedAnswer(element, bestAttempt);
  // A section's message would only alarm before the learner has tried to submit.
  const showError = errorMessage && (submitted || !isPassMarkGroup(element));
  let body;
  if (locked && storedAnswer && review) {
    const Review = review;
    body = <Review elementInstance={element} questionNumber={questionNumber} studentAnswer={storedAnswer} isAutofilled answers={currentAttempt?.answers} />;
  } else if (ready) {
    const Form = elementComponentOf(element.type, 'formComponent') as React.ComponentType<FormComponentProps>;
    body = (
      <Form
        elementInstance={element}
        questionNumber={questionNumber}
        defaultValue={defaultValue}
        submitValue={submitValue}
        isInvalid={isInvalid}
        isFormInitialized={ready}
        isAutofilled={locked}
        currentAttempt={currentAttempt}
        handleFileUpload={handleFileUpload}
        uploadDocs={storedAnswer?.uploadDocs}
        formMethods={formMethods}
        bestAttempt={bestAttempt}
      />
    );
  } else {
    body = <div aria-hidden className="lmf-h-24 lmf-animate-pulse lmf-rounded-md lmf-bg-gray-200" />;
  }
  return (
    <div data-content-id={element.id} className="lmf-rounded-md lmf-transition-shadow">
      {body}
      {previous && <PreviousAnswer element={element} answer={previous} />}
      {showError && (
        <p role="alert" className="lmf-mt-1 lmf-text-sm lmf-text-destructive">
          {errorMessage}
        </p>
      )}
    </div>
  );
});
