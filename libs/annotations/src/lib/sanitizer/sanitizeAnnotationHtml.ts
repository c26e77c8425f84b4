// The two rule sets for HTML stored in annotations. Notes keep their classes and the inline styles that
// cannot lift them off the page; text boxes keep bare formatting tags. Neither lets stored HTML run
// script or open a link inside the reader: every script in the top frame can call the shell's bridge.
import createDOMPurify, { type Config, type DOMPurify } from 'dompurify';
import { joinDeclarations, styleDeclarations } from '@lumenleaf/common';
import { keepsDeclaration } from './stylePatterns';

/** The only hosts whose players a note may frame, always over https. */
export const IFRAME_HOSTS: readonly string[] = ['www.youtube.com', 'player.vimeo.com'];

const NOTE_TAGS = [
  'p', 'div', 'span', 'br', 'hr', 'a', 'b', 'strong', 'i', 'em', 'u', 's', 'strike', 'sub', 'sup', 'code', 'pre',
  'blockquote', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'ul', 'ol', 'li', 'table', 'thead', 'tbody', 'tfoot', 'colgroup',
  'col', 'tr', 'td', 'th', 'img', 'iframe',
];
const COMMON_ATTRIBUTES = ['class', 'style', 'dir', 'aria-checked'];
const TAG_ATTRIBUTES: Readonly<Record<string, readonly string[]>> = {
  a: ['href', 'target', 'rel'],
  img: ['src', 'alt', 'width', 'height'],
  iframe: ['src', 'width', 'height', 'frameborder', 'allowfullscreen'],
  td: ['colspan', 'rowspan', 'scope'],
  th: ['colspan', 'rowspan', 'scope'],
  col: ['span'],
  ol: ['start', 'type'],
  li: ['value'],
};
const NOTE_ATTRIBUTES = [...new Set([...COMMON_ATTRIBUTES, ...Object.values(TAG_ATTRIBUTES).flat()])];
/** Their content goes with them; every other tag that is not kept leaves its text behind. */
const DROPPED_CONTENTS = ['script', 'style', 'textarea', 'option'];

const NOTE_LINK = /^(?:https?|mailto|tel):/i;
const NOTE_IMAGE = /^(?:https?|data):/i;

const TEXT_BOX_TAGS = [
  'h3', 'h4', 'h5', 'h6', 'blockquote', 'p', 'a', 'ul', 'ol', 'nl', 'li', 'b', 'i', 'strong', 'em', 'strike', 'abbr',
  'code', 'hr', 'br', 'div', 'table', 'thead', 'caption', 'tbody', 'tr', 'th', 'td', 'pre', 'iframe',
];
const TEXT_BOX_LINK = /^(?:(?:https?|ftp|mailto):|\/\/)/i;

function isAllowedFrame(src: string | null): boolean {
  if (!src) return false;
  try {
    const address = new URL(src);
    return address.protocol === 'https:' && IFRAME_HOSTS.includes(address.host);
  } catch {
    return false;
  }
}

function notePurifier(): DOMPurify {
  const instance = createDOMPurify(window);
  instance.addHook('uponSanitizeElement', (node, data) => {
    if (data.tagName === 'iframe' && !isAllowedFrame((node as Element).getAttribute('src'))) node.parentNode?.removeChild(node);
  });
  instance.addHook('uponSanitizeAttribute', (node, data) => {
    const tag = node.nodeName.toLowerCase();
    const name = data.attrName;
    if (!COMMON_ATTRIBUTES.includes(name) && !TAG_ATTRIBUTES[tag]?.includes(name)) {
      data.keepAttr = false;
      return;
    }
    const value = data.attrValue.trim();
    if (name === 'href') data.keepAttr = NOTE_LINK.test(value);
    else if (name === 'src') data.keepAttr = tag === 'img' ? NOTE_IMAGE.test(value) : tag === 'iframe' && isAllowedFrame(value);
    else if (name === 'style') {
      data.attrValue = joinDeclarations(
        styleDeclarations(data.attrValue).filter((declaration) =>
          keepsDeclaration(declaration.property, declaration.text.slice(declaration.text.indexOf(':') + 1)),
        ),
      );
      data.keepAttr = data.attrValue !== '';
    }
  });
  instance.addHook('afterSanitizeAttributes', (node) => {
    if (node.nodeName !== 'A' || !(node as Element).hasAttribute('href')) return;
    (node as Element).setAttribute('target', '_blank');
    (node as Element).setAttribute('rel', 'noopener noreferrer');
  });
  return instance;
}

function textBoxPurifier(): DOMPurify {
  const instance = createDOMPurify(window);
  instance.addHook('uponSanitizeAttribute', (node, data) => {
    if (node.nodeName !== 'A') data.keepAttr = false;
    else if (data.attrName === 'href') data.keepAttr = TEXT_BOX_LINK.test(data.attrValue.trim());
  });
  return instance;
}

const NOTE_CONFIG: Config = {
  ALLOWED_TAGS: NOTE_TAGS,
  ALLOWED_ATTR: NOTE_ATTRIBUTES,
  FORBID_CONTENTS: DROPPED_CONTENTS,
  ALLOW_DATA_ATTR: false,
  ALLOW_ARIA_ATTR: false,
  ADD_DATA_URI_TAGS: ['img'],
  // The attribute hook decides every address; the library's own rule would refuse data images.
  ALLOWED_URI_REGEXP: /^/,
};

const TEXT_BOX_CONFIG: Config = {
  ALLOWED_TAGS: TEXT_BOX_TAGS,
  ALLOWED_ATTR: ['href', 'name', 'target'],
  FORBID_CONTENTS: DROPPED_CONTENTS,
  ALLOW_DATA_ATTR: false,
  ALLOW_ARIA_ATTR: false,
  ALLOWED_URI_REGEXP: /^/,
};

let notes: DOMPurify | undefined;
let textBoxes: DOMPurify | undefined;

/** A note's HTML as it may be shown or loaded into the editor. */
export function sanitizeAnnotationHtml(html: string | null | undefined): string {
  notes ??= notePurifier();
  return notes.sanitize(html ?? '', NOTE_CONFIG);
}

/** A text box's HTML under the sanitiser's default rules: formatting tags only, no classes or styles. */
export function sanitizeTextBoxHtml(html: string | null | undefined): string {
  textBoxes ??= textBoxPurifier();
  return textBoxes.sanitize(html ?? '', TEXT_BOX_CONFIG);
}
