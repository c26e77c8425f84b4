// The text outline of rich text: what a template's words are regardless of their formatting, so an
// answer that only bolds or colours the template still counts as untouched.

const ENTERED = new Set(['TABLE', 'THEAD', 'TBODY', 'TFOOT', 'TR', 'OL', 'UL']);
const SKIPPED = new Set(['COLGROUP', 'COL']);

function contributions(element: Element): string[] {
  if (SKIPPED.has(element.tagName)) return [];
  if (ENTERED.has(element.tagName)) return Array.from(element.children).flatMap(contributions);
  return [(element.textContent ?? '').replace(/\s+/g, ' ').trim()];
}

export function textOutline(html: string): string {
  const template = document.createElement('template');
  template.innerHTML = html;
  return Array.from(template.content.children).flatMap(contributions).join(',');
}
