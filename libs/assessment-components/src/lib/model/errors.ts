// Errors of the assessment library: one whose message may be shown to users, and its kind for a failed
// call to the assessment service, with the service's error body.
import { z } from '@lumenleaf/data';

export class PublicError extends Error {
  override name = 'PublicError';
}

export const serviceErrorSchema = z.object({
  message: z.string(),
  errors: z.array(z.object({ field: z.string(), message: z.string(), type: z.string() })).optional(),
});
export type ServiceError = z.output<typeof serviceErrorSchema>;

export class ApiError extends PublicError {
  override name = 'ApiError';

  constructor(
    message = 'An unknown error occurred.',
    /** The HTTP status, when the service answered. */
    readonly status?: number,
    readonly errors?: ServiceError['errors'],
  ) {
    super(message);
  }
}

/** A good answer of the service: an object with a `result` member. */
export function hasResult(body: unknown): body is { result: unknown } {
  return typeof body === 'object' && body !== null && 'result' in body;
}
