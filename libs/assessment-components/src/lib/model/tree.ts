// Walking an assessment's element tree: its questions in document order, their numbers, and whether a
// question sits inside a section that asks only for part of its marks.
import { FIELD_GROUP_TYPE, isDisplayType } from './elementTypes';

/** What the tree rules read of an element; every record of the content has at least this. */
export interface ElementNode {
  id: string;
  type: string;
  extraAttributes?: Record<string, unknown> | null;
  content?: unknown;
  passMark?: number | null;
  maxMarks?: number | null;
  gradeContribution?: number | null;
}

export interface TraverseCallbacks<T> {
  onDisplayField?: (element: ElementNode) => T;
  onFieldGroup?: (group: ElementNode, children: T[]) => T;
  onPracticalField?: (element: ElementNode) => T;
}

export const isFieldGroup = (element: ElementNode) => element.type === FIELD_GROUP_TYPE;

function listOf(value: unknown): ElementNode[] | undefined {
  return Array.isArray(value) ? (value as ElementNode[]) : undefined;
}

/** A group's children: its `content`, else (older content) `extraAttributes.content`, else none. */
export function groupChildren(group: ElementNode): ElementNode[] {
  return listOf(group.content) ?? listOf(group.extraAttributes?.content) ?? [];
}

export function traverseElements<T>(elements: readonly ElementNode[], callbacks: TraverseCallbacks<T>): T[] {
  const results: T[] = [];
  for (const element of elements) {
    if (isDisplayType(element.type)) {
      if (callbacks.onDisplayField) results.push(callbacks.onDisplayField(element));
    } else if (isFieldGroup(element)) {
      const children = traverseElements(listOf(element.content) ?? [], callbacks);
      if (callbacks.onFieldGroup) results.push(callbacks.onFieldGroup(element, children));
      else results.push(...children);
    } else if (callbacks.onPracticalField) {
      results.push(callbacks.onPracticalField(element));
    }
  }
  return results;
}

/** Every question of the tree, depth first, in document order. */
export function practicalElements<E extends ElementNode>(elements: readonly E[]): E[] {
  return traverseElements(elements, { onPracticalField: (element) => element as E });
}

/**
 * The number of the element `id` among the list's elements that are not display elements (a group
 * counts as one), from `start`; null for an element that is not in the list itself, such as a
 * question inside a group.
 */
export function questionNumberOf(elements: readonly ElementNode[], id: string, start = 1): string | null {
  const numbered = elements.filter((element) => !isDisplayType(element.type));
  const index = numbered.findIndex((element) => element.id === id);
  return index < 0 ? null : String(index + start);
}

/** A required section that asks only for marks up to its pass mark. */
export function isPassMarkGroup(element: ElementNode): boolean {
  const attributes = element.extraAttributes ?? {};
  return isFieldGroup(element) && attributes.required === true && attributes.requireUpToPassMarkOnly === true;
}

/** Whether a group enclosing the element `id` is a pass-mark group; display elements never are inside. */
export function isInsidePassMarkGroup(elements: readonly ElementNode[], id: string): boolean {
  const search = (list: readonly ElementNode[], inside: boolean): boolean | undefined => {
    for (const element of list) {
      if (element.id === id) return inside && !isDisplayType(element.type);
      if (isFieldGroup(element)) {
        const found = search(groupChildren(element), inside || isPassMarkGroup(element));
        if (found !== undefined) return found;
      }
    }
    return undefined;
  };
  return search(elements, false) ?? false;
}
