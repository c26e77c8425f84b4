// The card every question is drawn in: its header, its label with the required mark, its criteria, the
// type's own content and the helper text. A question whose answer was carried over starts folded.
import { Badge, cn } from '@lumenleaf/design-system';
import { createContext, useContext, useState, type ReactNode } from 'react';
import { HtmlContent, htmlToPlainText } from '../html';
import type { AnyFormElementInstance } from '../model';
import { CriteriaList } from './CriteriaDisplays';
import { QuestionHeader } from './QuestionHeader';

/** Set by a group around its children when their own headers are not to show. */
export const InGroupContext = createContext(false);

export interface QuestionFrameProps {
  elementInstance: AnyFormElementInstance;
  questionNumber: string | null;
  isInvalid?: boolean;
  isAutofilled?: boolean;
  className?: string;
  hideQuestionHeaders?: boolean;
  showCriteria?: boolean;
  children?: ReactNode;
}

const text = (value: unknown) => (typeof value === 'string' ? value : '');

export function QuestionFrame({
  elementInstance,
  questionNumber,
  isInvalid = false,
  isAutofilled = false,
  className,
  hideQuestionHeaders = false,
  showCriteria = true,
  children,
}: QuestionFrameProps) {
  const inGroup = useContext(InGroupContext);
  const withHeader = !hideQuestionHeaders && !inGroup && Boolean(questionNumber);
  const foldable = withHeader && isAutofilled;
  const [open, setOpen] = useState(!foldable);
  const attributes = elementInstance.extraAttributes ?? {};
  const label = text(attributes.labelHtml);
  const helperText = text(attributes.helperText);
  const marks = 'maxMarks' in elementInstance ? elementInstance : undefined;

  const header = (
    <QuestionHeader
      questionNumber={questionNumber}
      maxMarks={marks?.maxMarks}
      passMark={marks?.passMark}
      gradeContribution={marks?.gradeContribution}
      isAutofilled={isAutofilled}
    />
  );

  return (
    <div data-question-frame={elementInstance.id} className={cn('lmf-rounded-lg lmf-border lmf-border-border lmf-p-4 [overflow-wrap:anywhere]', className)}>
      {withHeader &&
        (foldable ? (
          <button type="button" className="lmf-w-full lmf-text-left" aria-expanded={open} onClick={() => setOpen((wasOpen) => !wasOpen)}>
            {header}
          </button>
        ) : (
          header
        ))}
      {(!foldable || open) && (
        <div className={cn('lmf-flex lmf-flex-col lmf-gap-3', withHeader && 'lmf-mt-3')}>
          {htmlToPlainText(label) !== '' && (
            <div className={cn('lmf-flex lmf-flex-wrap lmf-items-start lmf-gap-2', isInvalid && 'lmf-text-destructive')}>
              <HtmlContent html={label} className="lmf-font-medium" />
              {attributes.required === true && <span aria-label="required">*</span>}
              {isAutofilled && <Badge variant="secondary">Auto-filled</Badge>}
            </div>
          )}
          {showCriteria && <CriteriaList element={elementInstance} />}
          {children}
          {helperText && <p className={cn('lmf-text-xs', isInvalid ? 'lmf-text-destructive' : 'lmf-text-muted-foreground')}>{helperText}</p>}
        </div>
      )}
    </div>
  );
}
