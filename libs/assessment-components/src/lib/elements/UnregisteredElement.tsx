// What stands where an element type has no object yet: a notice naming the type, never a crash, and the
// stored answer as it is, so nothing of it is lost from view.
import type { ComponentType } from 'react';
import type { Answer, AnyFormElementInstance } from '../model';
import type { FormElement } from './formElement';
import { formElementOf } from './registry';
import { renderAnswer } from './renderAnswer';

export interface UnregisteredElementProps {
  elementInstance: AnyFormElementInstance;
  studentAnswer?: Answer;
}

export function UnregisteredElement({ elementInstance, studentAnswer }: UnregisteredElementProps) {
  return (
    <div role="note" data-element-type={elementInstance.type} className="lmf-rounded-md lmf-border lmf-border-dashed lmf-border-border lmf-p-4 lmf-text-sm">
      <p className="lmf-font-semibold">This element cannot be shown here: {elementInstance.type}</p>
      {studentAnswer?.answer !== undefined && <div className="lmf-mt-2">{renderAnswer(elementInstance, studentAnswer.answer, studentAnswer.uploadDocs)}</div>}
    </div>
  );
}

type ComponentKind = 'formComponent' | 'reviewComponent' | 'gradingComponent';

/**
 * The component a view draws an element with: its type's, else the notice. A form drawn with the notice
 * reports nothing, so the answer stored for it stays as it was.
 */
export function elementComponentOf<K extends ComponentKind>(type: string, kind: K): FormElement[K] | ComponentType<UnregisteredElementProps> {
  return formElementOf(type)?.[kind] ?? UnregisteredElement;
}
