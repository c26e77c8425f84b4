// The short-text question: one line, reported only while it holds an accepted value, so emptying a
// required answer leaves the last accepted text in the form.
import { Input, cn } from '@lumenleaf/design-system';
import { useEffect, useState } from 'react';
import type { FormComponentProps, FormElement } from '../formElement';
import { QuestionFrame } from '../QuestionFrame';
import { StandardReviewComponent } from '../StandardReview';
import { textSchema, validateText } from './textRules';
// The grading panel comes with the grader; until then the grader shows the notice with the answer.
import { UnregisteredElement } from '../UnregisteredElement';

const asText = (value: unknown) => (typeof value === 'string' ? value : '');

function TextFieldForm({ elementInstance, questionNumber, submitValue, isInvalid = false, defaultValue, isAutofilled = false }: FormComponentProps) {
  const [value, setValue] = useState(asText(defaultValue));
  const [refused, setRefused] = useState(false);
  useEffect(() => setValue(asText(defaultValue)), [defaultValue]);
  const invalid = isInvalid || refused;
  const placeholder = asText(elementInstance.extraAttributes?.placeholder);
  return (
    <QuestionFrame elementInstance={elementInstance} questionNumber={questionNumber} isInvalid={invalid} isAutofilled={isAutofilled}>
      <Input
        value={value}
        placeholder={placeholder}
        readOnly={isAutofilled}
        aria-invalid={invalid}
        aria-label={placeholder || 'Answer'}
        className={cn(invalid && 'lmf-border-destructive', isAutofilled && 'lmf-bg-green-50 lmf-border-green-300')}
        onKeyDown={(event) => {
          if (event.key === 'Enter') event.preventDefault();
        }}
        onChange={(event) => {
          if (isAutofilled) return;
          const next = event.target.value;
          setValue(next);
          const accepted = validateText(elementInstance, next);
          setRefused(!accepted);
          if (accepted) submitValue(elementInstance.id, next);
        }}
      />
    </QuestionFrame>
  );
}

export const TextFieldElement: FormElement = {
  type: 'TextField',
  formComponent: TextFieldForm,
  gradingComponent: UnregisteredElement,
  reviewComponent: StandardReviewComponent,
  validate: validateText,
  baseSchema: textSchema,
};
