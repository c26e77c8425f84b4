// The assessment, its open settings, its group (a unit's set of assessments), the guides stored for a
// group and the resellers list.
import { z } from '@lumenleaf/data';
import { anyFormElementInstanceSchema, requestFormElementInstanceSchema } from './elementSchemas';
import { INVALID_DATE, isIsoDateString } from './ids';
import { withoutDefaults } from './partialBodies';
import { fileRefSchema, uploadDocSchema } from './uploadSchemas';

const isoDate = () => z.string().refine(isIsoDateString, { message: INVALID_DATE });
const nowIso = () => new Date().toISOString();

const documentTemplatesSchema = z.object({
  pdf: fileRefSchema.optional(),
  docx: fileRefSchema.optional(),
  html: fileRefSchema.optional(),
  wordHtml: fileRefSchema.optional(),
});

export const ASSESSMENT_TYPES = { traditional: 'traditional', checklist: 'checklist' } as const;

// The service drops keys it does not know (which is why the pass mark lives on the assessment), but a
// record read here keeps them.
export const assessmentDataSchema = z.looseObject({
  startingQuestionNumber: z.number().min(1).max(999).default(1),
  requiredDefault: z.boolean().default(true),
  offlineDocumentReseller: z.string().optional(),
  /** Keyed by reseller, and by "default" and "all". */
  offlineDocument: z.record(z.string(), z.array(fileRefSchema)).optional(),
  resellerTemplates: z.record(z.string(), documentTemplatesSchema).optional(),
  rtoBranding: z.looseObject({ default: documentTemplatesSchema.optional() }).optional(),
  uploadIds: z.array(z.string()).optional(),
  assessmentType: z.string().default(ASSESSMENT_TYPES.traditional),
});
export type AssessmentData = z.output<typeof assessmentDataSchema>;

const assessmentGroupSummarySchema = z.object({
  id: z.string(),
  name: z.string().optional(),
  code: z.string().nullable().optional(),
  unitName: z.string().optional(),
  unitCode: z.string().optional(),
});

const assessmentShape = {
  id: z.string(),
  course: z.string().default(''),
  assessmentCode: z.string().default(''),
  rtos: z.array(z.object({ id: z.string(), name: z.string() })).optional(),
  reseller: z.string().nullable().optional(),
  unitCode: z.string().default(''),
  unitName: z.string().default(''),
  assessmentGroupId: z.string().nullable().optional(),
  lifecycleStatus: z.enum(['draft', 'published', 'archived']).optional(),
  sortOrder: z.number().optional(),
  /** Derived by the service for `expand=assessmentGroup`, never stored. */
  assessmentGroup: assessmentGroupSummarySchema.optional(),
  name: z.string(),
  description: z.string().default(''),
  content: z.array(anyFormElementInstanceSchema).default([]),
  trainerInstructions: z.string().optional(),
  learnerInstructions: z.string().optional(),
  assessmentRespondeeText: z.string().optional(),
  assessmentAssessorText: z.string().optional(),
  allowedAttempts: z.number().min(1).max(10).default(1),
  /** In marks; absent or null lets the service derive it from the questions. */
  passMark: z.number().min(0).nullable().optional(),
  year: z.number(),
  created: isoDate().default(nowIso),
  updated: isoDate().default(nowIso),
  deleted: z.boolean().default(false),
  copyOf: z.string().optional(),
  versionKey: z.string().default(''),
  uploadIds: z.array(z.string()).optional(),
  uploadDocs: z.array(uploadDocSchema).optional(),
  data: assessmentDataSchema.optional(),
};

export const assessmentSchema = z.object(assessmentShape);
export type Assessment = z.output<typeof assessmentSchema>;

const { id: _id, assessmentGroup: _summary, uploadDocs: _docs, ...assessmentBodyShape } = assessmentShape;
const assessmentRequestShape = { ...assessmentBodyShape, content: z.array(requestFormElementInstanceSchema).default([]) };
const assessmentEntity = { entity: z.literal('Assessment') };

export const assessmentCreateBodySchema = z.object({ ...assessmentRequestShape, ...assessmentEntity });
export const assessmentUpdateBodySchema = withoutDefaults(assessmentRequestShape).extend(assessmentEntity);

export const tagDocumentSchema = fileRefSchema.extend({
  format: z.enum(['pdf', 'word']).optional(),
  generatedAt: z.string().optional(),
  /** Assessment id to the revision the guide was made from. */
  sourceAssessments: z.record(z.string(), z.string().nullable()).optional(),
  attachments: z.array(fileRefSchema).optional(),
  package: fileRefSchema.optional(),
});
export type TagDocument = z.output<typeof tagDocumentSchema>;

const nullableText = () => z.string().nullable().default(null);

const assessmentGroupShape = {
  id: z.string(),
  copyOf: z.string().nullable().optional(),
  year: z.number().int().nullable().optional(),
  resellers: z.array(z.string()).nullable().optional(),
  /** The group's id in the legacy back end, kept for the transition. */
  marlowAssessmentId: z.number().nullable().default(null),
  code: nullableText(),
  name: z.string(),
  unitName: z.string().optional(),
  unitCode: z.string().optional(),
  description: nullableText(),
  lmsDescription: nullableText(),
  matrixDescription: nullableText(),
  respondeeText: nullableText(),
  assessorText: nullableText(),
  conditionDescription: nullableText(),
  copyrightDescription: nullableText(),
  resourcesDescription: nullableText(),
  internalNotes: nullableText(),
  footerDescription: nullableText(),
  version: z
    .object({ major: z.number().default(1), minor: z.number().default(0), global: z.number().nullable().default(null) })
    .default({ major: 1, minor: 0, global: null }),
  rtos: z.array(z.object({ id: z.string().optional(), name: z.string().optional() })).default([]),
  /** The files the group owns; the service presigns only ids listed here. */
  uploadIds: z.array(z.string()).optional(),
  uploadDocs: z
    .array(
      z.object({
        id: z.string(),
        created: z.string().nullable().optional(),
        mimeType: z.string().optional(),
        origFileName: z.string().optional(),
        deleted: z.boolean().optional(),
      }),
    )
    .nullable()
    .optional(),
  /** Reseller id (older records: an organisation key) to its guides, newest last. */
  tagIds: z.record(z.string(), z.array(tagDocumentSchema)).optional(),
  reseller: z.string().nullable().optional(),
  created: z.string().optional(),
  updated: z.string().optional(),
  deleted: z.boolean().default(false),
};

export const assessmentGroupSchema = z.object(assessmentGroupShape);
export type AssessmentGroup = z.output<typeof assessmentGroupSchema>;

const { uploadDocs: _groupDocs, ...groupBodyShape } = assessmentGroupShape;
const { id: _groupId, created: _created, updated: _updated, deleted: _deleted, ...groupCreateShape } = groupBodyShape;
const groupEntity = { entity: z.literal('AssessmentGroup') };

export const assessmentGroupCreateBodySchema = z.object({ ...groupCreateShape, ...groupEntity });
export const assessmentGroupReplaceBodySchema = z.object({ ...groupBodyShape, ...groupEntity });
export const assessmentGroupUpdateBodySchema = withoutDefaults(groupBodyShape).extend(groupEntity);

export const resellerSchema = z.object({
  id: z.string(),
  name: z.string().nullable().optional(),
  rto: z.object({ name: z.string().nullable().optional(), number: z.string().nullable().optional() }).optional(),
});
export type Reseller = z.output<typeof resellerSchema>;

/** The name of a reseller in a list, else the id itself. */
export function resellerName(id: string, resellers: readonly Reseller[]): string {
  return resellers.find((reseller) => reseller.id === id)?.name ?? id;
}
