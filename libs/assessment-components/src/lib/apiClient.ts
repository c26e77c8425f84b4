// The client of the assessment service's contract: each call carries the signed-in user's token, goes to
// the service's base address (a build setting) and throws unless the answer is what the contract says.
import { buildSetting } from '@lumenleaf/common/settings';
import type { z } from '@lumenleaf/data';
import {
  ApiError,
  assessmentApiSchema,
  hasResult,
  serviceErrorSchema,
  type AssessmentApiCall,
  type AssessmentApiKey,
  type AssessmentApiResult,
  type AssessmentEndpoint,
} from './model';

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
      const endpoint: AssessmentEndpoint = assessmentApiSchema[key];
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
