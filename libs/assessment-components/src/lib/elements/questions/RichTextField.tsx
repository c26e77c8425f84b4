// The rich-text question (and the older text-area question, which is the same): the editor, every
// change reported, and a template the learner can go back to.
import { EditorRefPlugin } from '@lexical/react/LexicalEditorRefPlugin';
import { cn } from '@lumenleaf/design-system';
import type { LexicalEditor } from 'lexical';
import { useRef, useState } from 'react';
import { AssessmentEditor } from '../../editor/AssessmentEditor';
import { $loadHtml, editorHtml } from '../../editor/editorHtml';
import type { FormComponentProps, FormElement } from '../formElement';
import { QuestionFrame } from '../QuestionFrame';
import { StandardReviewComponent } from '../StandardReview';
import { richTextSchema, templateOf, validateRichText } from './textRules';
// The grading panel comes with the grader; until then the grader shows the notice with the answer.
import { UnregisteredElement } from '../UnregisteredElement';

function RichTextFieldForm({ elementInstance, questionNumber, submitValue, isInvalid = false, defaultValue, isAutofilled = false }: FormComponentProps) {
  const editor = useRef<LexicalEditor | null>(null);
  const [refused, setRefused] = useState(false);
  const attributes = elementInstance.extraAttributes ?? {};
  const template = templateOf(elementInstance);
  const invalid = isInvalid || refused;
  const report = (html: string) => {
    setRefused(!validateRichText(elementInstance, html));
    submitValue(elementInstance.id, html);
  };
  return (
    <QuestionFrame elementInstance={elementInstance} questionNumber={questionNumber} isInvalid={invalid} isAutofilled={isAutofilled}>
      <div className={cn(invalid && 'lmf-rounded-md lmf-ring-1 lmf-ring-destructive', isAutofilled && 'lmf-rounded-md lmf-bg-green-50 lmf-p-2')}>
        <AssessmentEditor
          namespace={`RichTextField-${elementInstance.id}`}
          defaultValue={typeof defaultValue === 'string' ? defaultValue : undefined}
          placeholder={typeof attributes.placeholder === 'string' && attributes.placeholder ? attributes.placeholder : undefined}
          readOnly={isAutofilled}
          // An attempt may hold many of these; only those in view are built.
          lazyInit
          disableCopyPaste={attributes.copyPaste === true}
          onChange={(_state, changed) => report(editorHtml(changed))}
          onReset={
            template && !isAutofilled
              ? () => editor.current?.update(() => $loadHtml(editor.current!, template))
              : undefined
          }
        >
          <EditorRefPlugin editorRef={editor} />
        </AssessmentEditor>
      </div>
    </QuestionFrame>
  );
}

export const RichTextFieldElement: FormElement = {
  type: 'RichTextField',
  formComponent: RichTextFieldForm,
  gradingComponent: UnregisteredElement,
  reviewComponent: StandardReviewComponent,
  validate: validateRichText,
  baseSchema: richTextSchema,
};
