import { clsx, type ClassValue } from 'clsx';
import { extendTailwindMerge } from 'tailwind-merge';

const mergeLmfClasses = extendTailwindMerge({ prefix: 'lmf-' });

/** Joins class values and resolves conflicting `lmf-` utilities in favour of the later one. */
export function cn(...values: ClassValue[]): string {
  return mergeLmfClasses(clsx(values));
}

/** Joins class values, dropping empty ones, without resolving conflicts. */
export function cx(...values: ClassValue[]): string {
  return clsx(values);
}

export type { ClassValue };
