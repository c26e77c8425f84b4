// A learner's attempt at an assessment with its answers, the trainer's highlights on an answer, the
// create request the pages hand to the host, and the older submission record.
import { z } from '@lumenleaf/data';
import { anyFormElementInstanceSchema, criterionResultSchema, requestFormElementInstanceSchema } from './elementSchemas';
import { INVALID_DATE, INVALID_OBJECT_ID, isIsoDateString, isObjectId } from './ids';
import { withoutDefaults } from './partialBodies';
import { offlineDocumentSchema, uploadDocSchema } from './uploadSchemas';

export const answerAnnotationSchema = z.object({
  id: z.string(),
  /** Character offsets in the answer's plain text. */
  startOffset: z.number().optional(),
  endOffset: z.number().optional(),
  text: z.string(),
  note: z.string(),
  color: z.enum(['yellow', 'red', 'green', 'blue']).default('yellow'),
  markerNumber: z.number(),
  blankId: z.string().optional(),
  annotationType: z.enum(['blank', 'text', 'context']).optional(),
  targetType: z.enum(['text', 'option', 'item', 'value', 'file']).optional(),
  targetId: z.string().optional(),
  targetValue: z.unknown().optional(),
});
export type AnswerAnnotation = z.output<typeof answerAnnotationSchema>;

export interface Answer {
  id?: string;
  contentId: string;
  type?: string;
  answer?: unknown;
  notes?: string | null;
  marks?: number | null;
  criterionResults?: z.output<typeof criterionResultSchema>[] | null;
  uploadDocs?: z.output<typeof uploadDocSchema>[] | null;
  uploadIds?: string[] | null;
  feedbackDocumentIds?: string[] | null;
  answers?: Answer[];
  isAutofilled: boolean;
  annotations?: AnswerAnnotation[] | null;
  plagiarismReport?: unknown;
}

/** An answer as records hold it, or (`withUploadDocs` false) as requests send it. */
function answerSchemaOf(withUploadDocs: boolean): z.ZodType<Answer> {
  const answer: z.ZodType<Answer> = z.object({
    id: z.string().optional(),
    contentId: z.string(),
    type: z.string().optional(),
    answer: z.unknown().optional(),
    notes: z.string().nullable().optional(),
    marks: z.number().nullable().optional(),
    criterionResults: z.array(criterionResultSchema).nullable().optional(),
    ...(withUploadDocs ? { uploadDocs: z.array(uploadDocSchema).nullable().optional() } : {}),
    uploadIds: z.array(z.string()).nullable().optional(),
    feedbackDocumentIds: z.array(z.string()).nullable().optional(),
    get answers() {
      return z.array(answer).optional();
    },
    isAutofilled: z.boolean().default(false),
    annotations: z.array(answerAnnotationSchema).nullable().optional(),
    plagiarismReport: z.unknown().optional(),
  }) as z.ZodType<Answer>;
  return answer;
}

export const answerSchema = answerSchemaOf(true);
export const answerRequestSchema = answerSchemaOf(false);

export const OFFLINE_RESULTS = ['S', 'NYS'] as const;

export const attemptSchema = z.object({
  id: z.string(),
  assessmentId: z.string(),
  /** The learner's id in an outside learning system; 0 when none. */
  moodleUserId: z.number().default(0),
  userId: z.string().optional(),
  studentUserId: z.string().optional(),
  content: z.array(anyFormElementInstanceSchema),
  answers: z.array(answerSchema),
  notes: z.string().nullable().optional(),
  finalGrade: z.number().optional(),
  maxMarks: z.number().optional(),
  passMark: z.number().optional(),
  submitted: z.boolean().default(false),
  isMarkingComplete: z.boolean().default(false),
  canRetry: z.boolean().default(false),
  /** Milliseconds since the epoch. */
  created: z.number(),
  submittedAt: z.number().optional(),
  data: z.unknown().optional(),
  learnerInstructions: z.string().optional(),
  trainerInstructions: z.string().optional(),
  assessmentUploadIds: z.array(z.string()).optional(),
  uploadIds: z.array(z.string()).optional(),
  completedOfflineDocuments: z.array(offlineDocumentSchema).optional(),
  offlineFeedbackDocuments: z.array(offlineDocumentSchema).optional(),
  offlineDocumentResult: z.enum(OFFLINE_RESULTS).optional(),
  uploadDocs: z.array(uploadDocSchema).optional(),
  attachments: z.array(z.string()).optional(),
  allowedAttempts: z.number().optional(),
});
export type Attempt = z.output<typeof attemptSchema>;

/** The owner of an attempt: `studentUserId`, else `userId`. */
export function attemptOwner(attempt: Pick<Attempt, 'userId' | 'studentUserId'>): string | undefined {
  return attempt.studentUserId || attempt.userId || undefined;
}

export const attemptRequestSchema = z.object({
  assessmentId: z.string(),
  moodleUserId: z.string(),
  answers: z.array(answerRequestSchema),
  submitted: z.boolean().default(false),
  notes: z.string().nullable().optional(),
  data: z.unknown().optional(),
  assessmentUploadIds: z.array(z.string()).optional(),
  uploadIds: z.array(z.string()).optional(),
  completedOfflineDocuments: z.array(offlineDocumentSchema).optional(),
  offlineFeedbackDocuments: z.array(offlineDocumentSchema).optional(),
  offlineDocumentResult: z.enum(OFFLINE_RESULTS).optional(),
  attachments: z.array(z.string()).optional(),
});
export type AttemptRequest = z.output<typeof attemptRequestSchema>;

export const objectIdSchema = z.string().refine(isObjectId, { message: INVALID_OBJECT_ID });

const submissionShape = {
  id: z.string(),
  /** Who submitted. */
  userId: z.string(),
  userEmail: z.email(),
  assessmentId: z.string(),
  courseId: z.string(),
  institutionId: z.string(),
  submittedAt: z.string().refine(isIsoDateString, { message: INVALID_DATE }),
  created: z.string().refine(isIsoDateString, { message: INVALID_DATE }),
  content: z.array(anyFormElementInstanceSchema).default([]),
  /** Viewed by a teacher. */
  seen: z.boolean().default(false),
  /** The marking teacher's id. */
  reviewedBy: z.string().optional(),
  deleted: z.boolean().default(false),
};

export const submissionSchema = z.object(submissionShape);
export type Submission = z.output<typeof submissionSchema>;

const { id: _id, created: _created, ...submissionBodyShape } = submissionShape;
export const submissionCreateBodySchema = z.object({ ...submissionBodyShape, content: z.array(requestFormElementInstanceSchema).default([]) });
export const submissionUpdateBodySchema = withoutDefaults(submissionShape);
