// The typed contract of the assessment service's resources: for each, what its path, query and body take
// and what its result is. This program's pages reach attempts and uploads through the attempt client;
// this contract is what the service's records must look like.
import { z } from '@lumenleaf/data';
import {
  assessmentCreateBodySchema,
  assessmentGroupCreateBodySchema,
  assessmentGroupReplaceBodySchema,
  assessmentGroupSchema,
  assessmentGroupUpdateBodySchema,
  assessmentSchema,
  assessmentUpdateBodySchema,
  resellerSchema,
} from './assessmentSchemas';
import { objectIdSchema, submissionCreateBodySchema, submissionSchema, submissionUpdateBodySchema } from './attemptSchemas';
import { uploadDocSchema } from './uploadSchemas';

export interface AssessmentEndpoint {
  params?: z.ZodType;
  query?: z.ZodType;
  body?: z.ZodType;
  result: z.ZodType;
}

const anything = z.unknown();
const idParam = z.object({ id: z.string() });
const submissionIdParam = z.object({ id: objectIdSchema });

export const assessmentApiSchema = {
  '@get/reseller/all': { result: z.array(resellerSchema) },
  '@get/assessment/all': { result: z.array(assessmentSchema) },
  '@get/assessment/:id': { params: idParam, query: z.object({ expand: z.literal('assessmentGroup').optional() }), result: assessmentSchema },
  '@post/assessment': { body: z.array(assessmentCreateBodySchema), result: z.array(assessmentSchema) },
  '@put/assessment/:id': { params: idParam, body: assessmentUpdateBodySchema, result: assessmentSchema },
  '@patch/assessment/:id': { params: idParam, body: assessmentUpdateBodySchema, result: assessmentSchema },
  '@delete/assessment/:id': { params: idParam, result: anything },
  // Publishes the master into the reseller's copy of its group for a year; duplicates are not refused.
  '@post/assessment/copy/:id': {
    params: idParam,
    query: z.object({ year: z.number().int(), resellerId: z.string(), assessmentGroupId: z.string() }),
    result: assessmentSchema,
  },
  '@post/assessment_group/copy/:id': { params: idParam, query: z.object({ resellerId: z.string(), year: z.number().int() }), result: assessmentGroupSchema },
  '@get/assessment_group/all': { result: z.array(assessmentGroupSchema) },
  '@get/assessment_group/:id': { params: idParam, result: assessmentGroupSchema },
  '@post/assessment_group': { body: z.array(assessmentGroupCreateBodySchema), result: z.array(assessmentGroupSchema) },
  '@put/assessment_group/:id': { params: idParam, body: assessmentGroupReplaceBodySchema, result: assessmentGroupSchema },
  '@patch/assessment_group/:id': { params: idParam, body: assessmentGroupUpdateBodySchema, result: assessmentGroupSchema },
  '@delete/assessment_group/:id': { params: idParam, result: anything },
  '@post/vet_upload/upload': {
    query: z.object({ fileName: z.string(), fileExt: z.string(), mimeType: z.string() }),
    body: z.instanceof(FormData),
    result: uploadDocSchema,
  },
  '@get/submission/all': { result: z.array(submissionSchema) },
  '@get/submission/:id': { params: submissionIdParam, result: submissionSchema },
  '@post/submission': { body: submissionCreateBodySchema, result: submissionSchema },
  '@put/submission/:id': { params: idParam, body: submissionUpdateBodySchema, result: submissionSchema },
  '@delete/submission/:id': { params: idParam, result: anything },
  '@get/assessment/:assessmentId/submissions': { params: z.object({ assessmentId: objectIdSchema }), result: z.array(submissionSchema) },
} as const satisfies Record<string, AssessmentEndpoint>;

export type AssessmentApi = typeof assessmentApiSchema;
export type AssessmentApiKey = keyof AssessmentApi;

type InputOf<E, Member extends keyof AssessmentEndpoint> = E extends Record<Member, infer S extends z.ZodType> ? z.input<S> : undefined;

export interface AssessmentApiCall<K extends AssessmentApiKey> {
  params?: InputOf<AssessmentApi[K], 'params'>;
  query?: InputOf<AssessmentApi[K], 'query'>;
  body?: InputOf<AssessmentApi[K], 'body'>;
}

export type AssessmentApiResult<K extends AssessmentApiKey> = z.output<AssessmentApi[K]['result']>;
