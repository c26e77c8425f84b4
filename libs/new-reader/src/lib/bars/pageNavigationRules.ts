// Page navigation's decisions: which page is current, how a typed label is found.
import type { PageLabel } from '@lumenleaf/data';

/** The current page from 1: an EPUB's page index + 1, a PDF's page number; 1 without a place. */
export function currentPageNumber(type: string, location: string | undefined): number {
  const value = Number(location);
  if (location === undefined || location === '' || !Number.isInteger(value)) return 1;
  return type === 'EPUB' ? Math.max(0, value) + 1 : Math.max(1, value);
}

/** The labels shown: the book's, or the page numbers from 1. */
export function labelsOrNumbers(labels: readonly PageLabel[] | undefined, pageCount: number): PageLabel[] {
  if (labels?.length) return [...labels];
  return Array.from({ length: pageCount }, (_, i) => ({ value: String(i + 1), label: String(i + 1) }));
}

/** The label typed, trimmed, among the labels without regard to case. */
export function findPageLabel(labels: readonly PageLabel[], typed: string): PageLabel | undefined {
  const wanted = typed.trim().toLowerCase();
  if (!wanted) return undefined;
  return labels.find((label) => label.label.toLowerCase() === wanted);
}
