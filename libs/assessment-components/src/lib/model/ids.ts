// Ids and time stamps of the assessment records: ids the service makes are ObjectIds (24 hexadecimal
// digits), element and criterion ids made here are random version-4 UUIDs, and the stamps of
// assessments, groups and submissions are ISO 8601 text.

export const INVALID_OBJECT_ID = 'Invalid MongoDB ObjectId';
export const INVALID_DATE = 'Invalid date format. Must be ISO 8601 string.';

export function isObjectId(value: unknown): value is string {
  return typeof value === 'string' && /^[0-9a-f]{24}$/i.test(value);
}

export function newElementId(): string {
  return crypto.randomUUID();
}

// A date alone, or a date and time with an optional fraction and zone, that also names a real moment.
const ISO_8601 = /^\d{4}-\d{2}-\d{2}(?:[T ]\d{2}:\d{2}(?::\d{2}(?:\.\d+)?)?(?:Z|[+-]\d{2}:?\d{2})?)?$/;

export function isIsoDateString(value: unknown): value is string {
  return typeof value === 'string' && ISO_8601.test(value) && !Number.isNaN(Date.parse(value));
}
