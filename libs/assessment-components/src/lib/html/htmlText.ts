// Rich text as text: whether it says anything, its plain words, and labels made from setting keys.

/** The value of an empty editor, used as the label and notes of new elements. */
export const EMPTY_EDITOR_HTML = '<p><br></p>';

const EMPTY_FORMS = new Set(['', '<p></p>', '<p><br></p>', '<p><br/></p>']);

const ENTITIES: Record<string, string> = { '&nbsp;': ' ', '&amp;': '&', '&lt;': '<', '&gt;': '>', '&quot;': '"', '&#39;': "'", '&#x27;': "'", '&#x2F;': '/' };

/** The text content of HTML, trimmed; without a document, tags removed and common entities replaced. */
export function htmlToPlainText(html: string): string {
  if (typeof DOMParser !== 'undefined') {
    return (new DOMParser().parseFromString(html, 'text/html').body.textContent ?? '').trim();
  }
  return html
    .replace(/<[^>]*>/g, '')
    .replace(/&nbsp;|&amp;|&lt;|&gt;|&quot;|&#39;|&#x27;|&#x2F;/g, (entity) => ENTITIES[entity] ?? entity)
    .replace(/\s+/g, ' ')
    .trim();
}

export function isNonEmptyHtml(value: unknown): value is string {
  if (typeof value !== 'string') return false;
  const trimmed = value.trim();
  if (EMPTY_FORMS.has(trimmed)) return false;
  return htmlToPlainText(trimmed) !== '';
}

/** "startingQuestionNumber" becomes "Starting Question Number". */
export function humanizeKey(key: string): string {
  const spaced = key.replace(/([A-Z])/g, ' $1').trim();
  return spaced.charAt(0).toUpperCase() + spaced.slice(1);
}
