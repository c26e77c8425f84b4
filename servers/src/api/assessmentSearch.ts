// The assessment search of the library (POST /api/lmf/v14/search/advanced/assessment), as far as the
// library asks it: the collection "assessments", every condition `Equals` on a member of the record,
// joined with "and", in the order of the ids, one page at a time. Anything else is refused.

export interface AssessmentSearch {
  conditions: { key: string; value: unknown }[];
  limit: number;
  offset: number;
}

export const SEARCH_PAGE_LIMIT = 200;

const VALUE_TYPES: Record<string, (value: unknown) => boolean> = {
  Boolean: (value) => typeof value === 'boolean',
  String: (value) => typeof value === 'string',
  Number: (value) => typeof value === 'number' && Number.isFinite(value),
  ObjectId: (value) => typeof value === 'string' && /^[0-9a-f]{24}$/i.test(value),
};

const isWhole = (value: unknown, low: number, high: number) => typeof value === 'number' && Number.isInteger(value) && value >= low && value <= high;

/** The search a body asks for, or the reason it is refused. */
export function parseAssessmentSearch(body: unknown): AssessmentSearch | string {
  if (!body || typeof body !== 'object' || Array.isArray(body)) return 'The body must be a search object';
  const { collection, limit = SEARCH_PAGE_LIMIT, offset = 0, order = 'id', root } = body as Record<string, unknown>;
  if (collection !== 'assessments') return 'Only the collection "assessments" can be searched';
  if (order !== 'id') return 'Only the order "id" is supported';
  if (!isWhole(limit, 1, SEARCH_PAGE_LIMIT)) return `limit must be a whole number from 1 to ${SEARCH_PAGE_LIMIT}`;
  if (!isWhole(offset, 0, Number.MAX_SAFE_INTEGER)) return 'offset must be a whole number of at least 0';
  const { joinMethod, children } = (root ?? {}) as { joinMethod?: unknown; children?: unknown };
  if (joinMethod !== 'and') return 'Only the join method "and" is supported';
  if (!Array.isArray(children)) return 'root.children must be a list of conditions';
  const conditions: AssessmentSearch['conditions'] = [];
  for (const child of children) {
    const { key, valueType, op, value } = (child ?? {}) as Record<string, unknown>;
    if (op !== 'Equals') return 'Only the operator "Equals" is supported';
    if (typeof key !== 'string' || !/^[A-Za-z][A-Za-z0-9_]*$/.test(key)) return 'A condition needs the key of a member';
    const fits = typeof valueType === 'string' ? VALUE_TYPES[valueType] : undefined;
    if (!fits) return 'valueType must be Boolean, String, Number or ObjectId';
    if (!fits(value)) return `The value of ${key} is not a ${valueType}`;
    conditions.push({ key, value });
  }
  return { conditions, limit: limit as number, offset: offset as number };
}

export function matchesSearch(record: Record<string, unknown>, search: AssessmentSearch): boolean {
  return search.conditions.every(({ key, value }) => record[key] === value);
}
