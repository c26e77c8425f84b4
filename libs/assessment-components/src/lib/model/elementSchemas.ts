// One element of an assessment's content, a union by `type`: a field group (which holds elements), a
// display element or a question; and the marking criteria of a question.
import { z } from '@lumenleaf/data';
import { DISPLAY_ELEMENT_TYPES, PRACTICAL_ELEMENT_TYPES, type DisplayElementType, type PracticalElementType } from './elementTypes';
import { uploadDocSchema, type UploadDoc } from './uploadSchemas';

export const criterionSchema = z.object({
  id: z.string(),
  criteria: z.string(),
  // A decision is stored as the marks it awarded, so a criterion worth 0 could never read back as met.
  marks: z.number().min(1),
});
export type Criterion = z.output<typeof criterionSchema>;

export const criterionResultSchema = z.object({
  criterionId: z.string(),
  marks: z.number().min(0),
});
export type CriterionResult = z.output<typeof criterionResultSchema>;

interface ElementBase {
  id: string;
  extraAttributes?: Record<string, unknown>;
}

interface ElementMarks {
  passMark: number;
  maxMarks: number;
  gradeContribution: number;
}

export interface FieldGroupInstance extends ElementBase, ElementMarks {
  type: 'FieldGroup';
  correctAnswer?: unknown;
  content: AnyFormElementInstance[];
}

export interface DisplayElementInstance extends ElementBase {
  type: DisplayElementType;
  uploadIds?: string[] | null;
  uploadDocs?: UploadDoc[] | null;
}

export interface QuestionInstance extends ElementBase, ElementMarks {
  type: PracticalElementType;
  correctAnswer?: unknown;
  uploadIds?: string[] | null;
  uploadDocs?: UploadDoc[] | null;
}

export type AnyFormElementInstance = FieldGroupInstance | DisplayElementInstance | QuestionInstance;

/** Elements as records hold them, or (`withUploadDocs` false) as requests send them, without documents. */
function elementSchema(withUploadDocs: boolean): z.ZodType<AnyFormElementInstance> {
  const common = { id: z.string(), extraAttributes: z.record(z.string(), z.unknown()).optional() };
  const marks = { passMark: z.number().default(1), maxMarks: z.number().default(1), gradeContribution: z.number().default(1) };
  const uploads = {
    uploadIds: z.array(z.string()).nullable().optional(),
    ...(withUploadDocs ? { uploadDocs: z.array(uploadDocSchema).nullable().optional() } : {}),
  };
  const element: z.ZodType<AnyFormElementInstance> = z.discriminatedUnion('type', [
    z.object({
      ...common,
      type: z.literal('FieldGroup'),
      correctAnswer: z.unknown().optional(),
      ...marks,
      get content() {
        return z.array(element).default([]);
      },
    }),
    z.object({ ...common, type: z.enum(DISPLAY_ELEMENT_TYPES), ...uploads }),
    z.object({ ...common, type: z.enum(PRACTICAL_ELEMENT_TYPES), correctAnswer: z.unknown().optional(), ...uploads, ...marks }),
  ]) as z.ZodType<AnyFormElementInstance>;
  return element;
}

export const anyFormElementInstanceSchema = elementSchema(true);
export const requestFormElementInstanceSchema = elementSchema(false);
