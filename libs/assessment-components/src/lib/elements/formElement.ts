// The contract every element type's object keeps: the components each view draws it with, its checks,
// and the properties those components receive. Members only the separate authoring tool uses are not
// part of this program.
import type { z } from '@lumenleaf/data';
import type { ComponentType, ReactNode } from 'react';
import type { AnyFormElementInstance, Answer, Attempt, ElementType, UploadDoc } from '../model';

export interface FormComponentProps<E = AnyFormElementInstance> {
  elementInstance: E;
  questionNumber: string | null;
  /** Reports a value under an element id; the autosave starts unless the flag is false. */
  submitValue: (elementId: string, value: unknown, autosave?: boolean) => void;
  isInvalid?: boolean;
  defaultValue?: unknown;
  /** The question is locked: its answer was carried over from a passed one. */
  isAutofilled?: boolean;
  isFormInitialized?: boolean;
  currentAttempt?: Attempt;
  handleFileUpload?: (file: File) => Promise<UploadDoc>;
  uploadDocs?: UploadDoc[] | null;
  /** The attempt form itself, for setting a field's error. */
  formMethods?: unknown;
  bestAttempt?: Attempt;
  isNestedFieldGroup?: boolean;
}

export interface ReviewComponentProps<E = AnyFormElementInstance> {
  elementInstance: E;
  questionNumber: string | null;
  studentAnswer?: Answer;
  isMarkingComplete?: boolean;
  /** Every answer of the attempt, for groups. */
  answers?: Answer[];
  isAutofilled?: boolean;
  showExpectedAnswer?: boolean;
  isNestedFieldGroup?: boolean;
  hideQuestionHeaders?: boolean;
}

export interface GradingComponentProps<E = AnyFormElementInstance> {
  elementInstance: E;
  questionNumber: string | null;
  studentAnswer?: Answer;
  onGradeChange: (answer: Answer) => void;
  previousAttempts?: Attempt[];
  currentAttempt?: Attempt;
  retryOnly?: boolean;
  handleFileUpload?: (file: File) => Promise<UploadDoc>;
  handleAnnotatePdf?: (uploadDoc: UploadDoc) => void;
  permissions?: readonly string[];
  isNestedFieldGroup?: boolean;
  hideQuestionHeaders?: boolean;
}

export interface ExportComponentProps<E = AnyFormElementInstance> {
  elementInstance: E;
  questionNumber: string | null;
}

export type AnswerRenderer = (value: unknown, element: AnyFormElementInstance, uploadDocs?: UploadDoc[] | null) => ReactNode;

export interface FormElement<E = AnyFormElementInstance> {
  type: ElementType;
  formComponent: ComponentType<FormComponentProps<E>>;
  gradingComponent: ComponentType<GradingComponentProps<E>>;
  /** Reviews of submitted and locked answers, backup previews, the grader once marking is complete. */
  reviewComponent: ComponentType<ReviewComponentProps<E>>;
  /** The student report's PDF block (display elements only). */
  exportComponent?: ComponentType<ExportComponentProps<E>>;
  validate: (element: E, value: unknown) => boolean;
  /** The rule the attempt form checks the value with. */
  baseSchema: (element: E) => z.ZodType;
  answerRenderer?: AnswerRenderer;
}

/** The settings every question type starts from; types add their own and may change these. */
export const BASE_QUESTION_DEFAULTS = {
  labelHtml: '<p><br></p>',
  /** Plain text under the question, at most 200 characters. */
  helperText: '',
  required: false,
  placeholder: 'Type answer here…',
} as const;

export const HELPER_TEXT_MAX_LENGTH = 200;
