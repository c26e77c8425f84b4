// The marking criteria an element carries in its settings.
import type { Criterion } from './elementSchemas';
import type { ElementNode } from './tree';

export function elementCriteria(element: ElementNode): Criterion[] {
  const criteria = element.extraAttributes?.criteria;
  return Array.isArray(criteria) ? (criteria as Criterion[]) : [];
}

/** What the criteria are worth together; a criterion without marks counts 0. */
export function criteriaTotal(criteria: readonly Partial<Criterion>[]): number {
  return criteria.reduce((sum, criterion) => sum + (typeof criterion.marks === 'number' ? criterion.marks : 0), 0);
}
