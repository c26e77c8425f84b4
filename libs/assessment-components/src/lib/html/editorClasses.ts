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

/**
 * The editor's look of its own content, which its HTML carries out: paragraphs, headings, quotes, code,
 * text formats, links and tables. None of them positions an element.
 */
export const EDITOR_THEME_CLASSES = {
  paragraph: 'lmf-mb-2',
  heading: {
    h1: 'lmf-mb-2 lmf-text-3xl lmf-font-bold',
    h2: 'lmf-mb-2 lmf-text-2xl lmf-font-bold',
    h3: 'lmf-mb-2 lmf-text-xl lmf-font-bold',
    h4: 'lmf-mb-2 lmf-text-lg lmf-font-bold',
    h5: 'lmf-mb-2 lmf-text-base lmf-font-bold',
    h6: 'lmf-mb-2 lmf-text-sm lmf-font-bold',
  },
  quote: 'lmf-mb-2 lmf-border-l-4 lmf-border-gray-300 lmf-pl-4 lmf-italic',
  code: 'lmf-mb-2 lmf-block lmf-rounded lmf-bg-gray-100 lmf-p-2 lmf-font-mono lmf-text-sm',
  text: {
    bold: 'lmf-font-bold',
    italic: 'lmf-italic',
    underline: 'lmf-underline',
    strikethrough: 'lmf-line-through',
    underlineStrikethrough: 'lmf-underline lmf-line-through',
    code: 'lmf-rounded lmf-bg-gray-100 lmf-px-1 lmf-font-mono',
    subscript: 'lmf-align-sub',
    superscript: 'lmf-align-super',
  },
  link: 'lmf-text-blue-600 lmf-underline',
  table: 'lmf-my-2 lmf-min-w-full lmf-border-collapse',
  tableCell: 'lmf-min-w-[3rem] lmf-break-all lmf-border lmf-border-gray-300 lmf-p-2 lmf-text-left lmf-align-top',
  tableCellHeader: 'lmf-bg-primary/10 lmf-font-bold',
  tableCellSelected: 'lmf-bg-primary/20',
  tableSelection: 'lmf-bg-primary/20',
} as const;

type ClassTree = string | { readonly [key: string]: ClassTree };
const classesOf = (tree: ClassTree): string[] => (typeof tree === 'string' ? tree.split(' ') : Object.values(tree).flatMap(classesOf));

export const EDITOR_CLASSES: readonly string[] = [
  ...new Set([
    ...Object.values(LIST_TYPE_CLASSES).flatMap((classes) => classes.split(' ')),
    NESTED_LIST_ITEM_CLASS,
    TASK_LIST_CLASS,
    ...TEXT_SIZE_CLASSES,
    ...classesOf(EDITOR_THEME_CLASSES),
  ]),
];
