// Rich text brought to a normal form for comparing two versions: only the tags and inline styles that
// change what a reader sees, white space collapsed. A change is taken only when the forms differ.
import createDOMPurify, { type Config, type DOMPurify } from 'dompurify';
import { joinDeclarations, styleDeclarations } from '@lumenleaf/common';

const KEPT_TAGS = ['p', 'br', 'strong', 'em', 'u', 's', 'ol', 'ul', 'li', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'span', 'table', 'tbody', 'tr', 'td', 'th', 'thead', 'tfoot', 'col', 'colgroup'];
const KEPT_STYLES = new Set(['color', 'background-color', 'font-weight', 'font-style', 'text-decoration', 'font-size', 'font-family', 'height', 'width']);

const config: Config = { ALLOWED_TAGS: KEPT_TAGS, ALLOWED_ATTR: ['style', 'colspan', 'rowspan'], ALLOW_DATA_ATTR: false, ALLOW_ARIA_ATTR: false };

let purifier: DOMPurify | undefined;

function editorHtmlPurifier(): DOMPurify {
  if (purifier) return purifier;
  const instance = createDOMPurify(window);
  instance.addHook('uponSanitizeAttribute', (_node, data) => {
    if (data.attrName !== 'style') return;
    data.attrValue = joinDeclarations(styleDeclarations(data.attrValue).filter((declaration) => KEPT_STYLES.has(declaration.property)));
    data.keepAttr = data.attrValue !== '';
  });
  purifier = instance;
  return instance;
}

export function sanitizeEditorHtml(html: string): string {
  return editorHtmlPurifier().sanitize(html, config).replace(/\s+/g, ' ').trim();
}
