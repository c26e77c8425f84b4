// The classes rich text may carry: those the editor writes for lists and text sizes. Stored HTML keeps no
// other class, because the page's own sheet holds utilities such as `lmf-fixed lmf-inset-0` that would
// let a learner's answer lay an overlay over the window. Each class is written out whole, so the page's
// Tailwind build finds and generates it.

/** The class of each list type, which is how the type survives a round trip through HTML. */
export const LIST_TYPE_CLASSES = {
  decimal: 'lmf-ml-6 lmf-mb-1 lmf-list-[decimal]',
  disc: 'lmf-ml-6 lmf-mb-1 lmf-list-[disc]',
  check: 'lmf-ml-6 lmf-mb-1 lmf-list-check',
  lowerAlpha: 'lmf-ml-6 lmf-mb-1 lmf-list-[lower-alpha]',
  lowerRoman: 'lmf-ml-6 lmf-mb-1 lmf-list-[lower-roman]',
  upperAlpha: 'lmf-ml-6 lmf-mb-1 lmf-list-[upper-alpha]',
  upperRoman: 'lmf-ml-6 lmf-mb-1 lmf-list-[upper-roman]',
} as const;

/** A list item that holds a nested list. */
export const NESTED_LIST_ITEM_CLASS = 'lmf-list-none';

/** Marks a check list in HTML written elsewhere and pasted in; no sheet of the page styles it. */
export const TASK_LIST_CLASS = 'contains-task-list';

export const TEXT_SIZE_CLASSES = [
  'lmf-text-xs',
  'lmf-text-sm',
  'lmf-text-base',
  'lmf-text-lg',
  'lmf-text-xl',
  'lmf-text-2xl',
  'lmf-text-3xl',
  'lmf-text-4xl',
  'lmf-text-5xl',
  'lmf-text-6xl',
  'lmf-text-7xl',
  'lmf-text-8xl',
  'lmf-text-9xl',
] as const;

export const EDITOR_CLASSES: readonly string[] = [
  ...new Set([...Object.values(LIST_TYPE_CLASSES).flatMap((classes) => classes.split(' ')), NESTED_LIST_ITEM_CLASS, TASK_LIST_CLASS, ...TEXT_SIZE_CLASSES]),
];
