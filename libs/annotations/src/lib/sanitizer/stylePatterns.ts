// Which inline style declarations a stored note keeps: a property survives only with a value of its
// own pattern, so nothing in a note can position, stack, transform or hide itself over the reader.

/** The host of the earlier editor's emoticon pictures. */
export const EMOTICON_HOST = 'cdnjs.cloudflare.com';

const COLOUR = /^(?:#[0-9a-f]{3,8}|rgba?\([\d.\s,%/]*\)|hsla?\([\d.\s,%/a-z]*\)|[a-z]+)$/i;
const LENGTH = /^-?[\d.]+(?:px|em|rem|%|pt|vh|vw)?$/i;
const EMOTICON_PICTURE = new RegExp(
  `^url\\(["']?https://${EMOTICON_HOST.replace(/\./g, '\\.')}/ajax/libs/emojione/[\\w./-]*["']?\\)[\\w %-]*$`,
);

const LENGTH_PROPERTIES = [
  'font-size',
  'line-height',
  'width',
  'height',
  'max-width',
  'min-width',
  'margin-left',
  'margin-right',
  'margin-top',
  'margin-bottom',
  'padding-left',
  'padding-right',
  'padding-top',
  'padding-bottom',
  'border-width',
];

type Pattern = (value: string) => boolean;
const matching = (pattern: RegExp): Pattern => (value) => pattern.test(value);
const colour = matching(COLOUR);

const PATTERNS: ReadonlyMap<string, Pattern> = new Map<string, Pattern>([
  ['color', colour],
  ['background-color', colour],
  ['border-color', colour],
  ['background', (value) => COLOUR.test(value) || EMOTICON_PICTURE.test(value)],
  ['font-family', matching(/^[\w\s,'"-]+$/)],
  ...LENGTH_PROPERTIES.map((name): [string, Pattern] => [name, matching(LENGTH)]),
  ['font-weight', matching(/^(?:normal|bold|bolder|lighter|\d{3})$/)],
  ['font-style', matching(/^(?:normal|italic|oblique)$/)],
  ['text-align', matching(/^(?:left|right|center|justify|start|end)$/)],
  ['text-decoration', matching(/^[a-z\s-]+$/i)],
  ['text-decoration-line', matching(/^[a-z\s-]+$/i)],
  ['vertical-align', matching(/^[a-z-]+$/)],
  ['list-style-type', matching(/^[a-z-]+$/)],
  ['white-space', matching(/^[a-z-]+$/)],
  ['overflow-wrap', matching(/^[a-z-]+$/)],
  ['margin', matching(/^[-\d.a-z% ]+$/i)],
  ['padding', matching(/^[-\d.a-z% ]+$/i)],
  ['border', matching(/^[\w\s#.,()%-]+$/)],
  ['border-collapse', matching(/^(?:collapse|separate)$/)],
  ['border-style', matching(/^[a-z ]+$/)],
  ['display', matching(/^(?:inline|inline-block|block|table|table-cell|none)$/)],
  ['background-size', matching(/^[a-z\d% ]+$/i)],
  ['background-position', matching(/^[a-z\d% ]+$/i)],
  ['background-repeat', matching(/^[a-z\s-]+$/)],
]);

/** Whether a declaration (property lower-cased, value as written) may stay in a stored note. */
export function keepsDeclaration(property: string, value: string): boolean {
  const pattern = PATTERNS.get(property);
  return pattern !== undefined && pattern(value.trim());
}
