// The seven list types the assessments write, and how each maps onto the framework's three kinds of list.
import type { ListType } from '@lexical/list';
import { LIST_TYPE_CLASSES } from '../../html';

export type ListStyle = keyof typeof LIST_TYPE_CLASSES;
export type OrderedListStyle = Exclude<ListStyle, 'disc' | 'check'>;

export const ORDERED_LIST_STYLES: readonly OrderedListStyle[] = ['decimal', 'lowerAlpha', 'upperAlpha', 'lowerRoman', 'upperRoman'];

/** The marker each numbered style shows in the toolbar's menu. */
export const LIST_MARKERS: Record<OrderedListStyle, string> = {
  decimal: '1.',
  lowerAlpha: 'a.',
  upperAlpha: 'A.',
  lowerRoman: 'i.',
  upperRoman: 'I.',
};

export const frameworkListType = (style: ListStyle): ListType => (style === 'disc' ? 'bullet' : style === 'check' ? 'check' : 'number');

/** The first class of an `ol` naming a numbered style; decimal when none does (a `type` attribute does not count). */
export function orderedStyleOfClasses(classList: DOMTokenList): OrderedListStyle {
  const markerClasses = ORDERED_LIST_STYLES.map((style) => [style, LIST_TYPE_CLASSES[style].split(' ').pop()!] as const);
  for (const name of classList) {
    const found = markerClasses.find(([, marker]) => marker === name);
    if (found) return found[0];
  }
  return 'decimal';
}

export const isOrderedListStyle = (value: unknown): value is OrderedListStyle => ORDERED_LIST_STYLES.includes(value as OrderedListStyle);
