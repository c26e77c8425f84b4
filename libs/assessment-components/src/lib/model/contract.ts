// The typed contract of the assessment service's resources, and a client that calls them with a
// signed-in user's token and checks every answer against it. This program's pages reach attempts and
// uploads through the attempt client; this contract is what the service's records must look like.
import { buildSetting } from '@lumenleaf/common/settings';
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
import { ApiError, hasResult, serviceErrorSchema } from './errors';
import { uploadDocSchema } from './uploadSchemas';

interface Endpoint {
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
} as const satisfies Record<string, Endpoint>;

export type AssessmentApi = typeof assessmentApiSchema;
export type AssessmentApiKey = keyof AssessmentApi;

type InputOf<E, Member extends keyof Endpoint> = E extends Record<Member, infer S extends z.ZodType> ? z.input<S> : undefined;

export interface AssessmentApiCall<K extends AssessmentApiKey> {
  params?: InputOf<AssessmentApi[K], 'params'>;
  query?: InputOf<AssessmentApi[K], 'query'>;
  body?: InputOf<AssessmentApi[K], 'body'>;
}

export type AssessmentApiResult<K extends AssessmentApiKey> = z.output<AssessmentApi[K]['result']>;

/** The service's base address: the build setting, else the API origin's "/api/v14/". */
export function assessmentApiBase(): string {
  return buildSetting('ASSESSMENT_API_BASE') ?? `${buildSetting('API_ORIGIN') ?? ''}/api/v14/`;
}

function checked<T>(schema: z.ZodType<T> | undefined, value: unknown, what: string): T | undefined {
  if (!schema) return undefined;
  const parsed = schema.safeParse(value);
  if (!parsed.success) throw new ApiError(`Invalid ${what}: ${parsed.error.issues.map((issue) => issue.message).join('; ')}`);
  return parsed.data;
}

function serviceFailure(status: number, body: unknown): ApiError {
  const error = serviceErrorSchema.safeParse(body);
  return error.success ? new ApiError(error.data.message, status, error.data.errors) : new ApiError(undefined, status);
}

export interface ApiClientOptions {
  baseUrl?: string;
  fetch?: typeof fetch;
}

export function createApiClient(accessToken?: string, options: ApiClientOptions = {}) {
  const base = (options.baseUrl ?? assessmentApiBase()).replace(/\/?$/, '/');
  const send = options.fetch ?? ((input: RequestInfo | URL, init?: RequestInit) => fetch(input, init));

  return {
    async call<K extends AssessmentApiKey>(key: K, request: AssessmentApiCall<K> = {}): Promise<AssessmentApiResult<K>> {
      const endpoint: Endpoint = assessmentApiSchema[key];
      const [, method = 'get', template = ''] = /^@(\w+)\/(.*)$/.exec(key) ?? [];
      const params = (checked(endpoint.params, request.params ?? {}, 'request parameters') ?? {}) as Record<string, string>;
      const path = template.replace(/:(\w+)/g, (_, name: string) => encodeURIComponent(params[name] ?? ''));
      const url = new URL(path, base);
      const query = checked(endpoint.query, request.query ?? {}, 'request query') as Record<string, unknown> | undefined;
      for (const [name, value] of Object.entries(query ?? {})) if (value !== undefined) url.searchParams.set(name, String(value));
      const body = checked(endpoint.body, request.body, 'request body');

      const headers: Record<string, string> = { Accept: 'application/json' };
      if (accessToken) headers.Authorization = `Bearer ${accessToken}`;
      let sent: BodyInit | undefined;
      if (body instanceof FormData) sent = body;
      else if (body !== undefined) {
        headers['Content-Type'] = 'application/json';
        sent = JSON.stringify(body);
      }

      let response: Response;
      try {
        response = await send(url, { method: method.toUpperCase(), headers, body: sent });
      } catch (error) {
        throw new ApiError(error instanceof Error ? error.message : undefined);
      }
      const text = await response.text();
      let answer: unknown;
      try {
        answer = text ? JSON.parse(text) : undefined;
      } catch {
        throw new ApiError(undefined, response.status);
      }
      if (!response.ok) throw serviceFailure(response.status, answer);
      if (!hasResult(answer)) throw new ApiError(undefined, response.status);
      return checked(endpoint.result, answer.result, `answer to ${key}`) as AssessmentApiResult<K>;
    },
  };
}

export type AssessmentApiClient = ReturnType<typeof createApiClient>;
