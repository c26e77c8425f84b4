// The rules for HTML that was stored and is shown again: a learner's rich answer, a trainer's notes, an
// author's labels. Nothing in it may run, take over the window or reach the page's own elements: every
// script in the page's frame can call the shell's bridge, and trainers read learners' HTML.
import createDOMPurify, { type Config, type DOMPurify } from 'dompurify';
import { EDITOR_CLASSES, TEXT_SIZE_CLASSES } from './editorClasses';
import { joinDeclarations, styleDeclarations } from '@lumenleaf/common';

const KEPT_ATTRIBUTES = [
  'style',
  'class',
  'id',
  'href',
  'target',
  'rel',
  'color',
  'face',
  'size',
  'colspan',
  'rowspan',
  'start',
  'type',
  'reversed',
  'value',
  'dir',
  'data-annotation-id',
  'data-marker-number',
  // Written by the editor's check lists and answer annotations, so they survive a round trip.
  'data-annotation-number',
  'title',
  'role',
  'aria-checked',
  'src',
];

// A form's button would send the page to itself, losing whatever is unsaved.
const REMOVED_TAGS = ['script', 'iframe', 'object', 'embed', 'style', 'font', 'form'];

// Decided in the attribute hook: DOMPurify's own address rule also judges every other attribute's value.
const SAFE_LINK = /^(?:https?|mailto|tel):/i;
const SAFE_IMAGE = /^(?:https?:|data:image\/)/i;
const LINK_TAGS = new Set(['a', 'area']);
/** What lets an element leave its place: positioning, its offsets, stacking and transforms. */
const PLACEMENT = /^(?:position|top|right|bottom|left|inset(?:-.*)?|z-index|transform(?:-.*)?|translate|rotate|scale|offset(?:-.*)?)$/;

const editorClasses = new Set(EDITOR_CLASSES);
const textSizeClasses: ReadonlySet<string> = new Set(TEXT_SIZE_CLASSES);

const config: Config = {
  FORBID_TAGS: REMOVED_TAGS,
  ALLOWED_ATTR: KEPT_ATTRIBUTES,
  ALLOW_DATA_ATTR: false,
  ALLOW_ARIA_ATTR: false,
  // Ids become "user-content-…" (once), so no stored id can stand in for one the page looks up.
  SANITIZE_NAMED_PROPS: true,
};

export interface StoredHtmlOptions {
  /** Also drop the editor's text-size classes. */
  stripTextSizeClasses?: boolean;
}

let purifier: DOMPurify | undefined;
let stripTextSizes = false;

function storedHtmlPurifier(): DOMPurify {
  if (purifier) return purifier;
  const instance = createDOMPurify(window);
  instance.addHook('uponSanitizeAttribute', (node, data) => {
    const value = data.attrValue;
    switch (data.attrName) {
      case 'href':
        data.keepAttr = SAFE_LINK.test(value);
        break;
      case 'src':
        data.keepAttr = node.nodeName === 'IMG' && SAFE_IMAGE.test(value);
        break;
      case 'style':
        data.attrValue = joinDeclarations(styleDeclarations(value).filter((declaration) => !PLACEMENT.test(declaration.property)));
        data.keepAttr = data.attrValue !== '';
        break;
      case 'class':
        data.attrValue = value
          .split(/\s+/)
          .filter((name) => editorClasses.has(name) && !(stripTextSizes && textSizeClasses.has(name)))
          .join(' ');
        data.keepAttr = data.attrValue !== '';
        break;
    }
  });
  // A plain link would replace the window with another site; so would an image map's or a drawing's.
  instance.addHook('afterSanitizeAttributes', (node) => {
    if (!LINK_TAGS.has(node.nodeName.toLowerCase())) return;
    node.setAttribute('target', '_blank');
    node.setAttribute('rel', 'noopener noreferrer');
  });
  purifier = instance;
  return instance;
}

export function sanitizeStoredHtml(html: string, options: StoredHtmlOptions = {}): string {
  const instance = storedHtmlPurifier();
  stripTextSizes = options.stripTextSizeClasses === true;
  try {
    return instance.sanitize(html, config);
  } finally {
    stripTextSizes = false;
  }
}
