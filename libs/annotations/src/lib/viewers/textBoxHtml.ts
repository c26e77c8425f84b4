// A text box's shown HTML, sanitised once per distinct text and shared by every box that shows it.
import { sanitizeTextBoxHtml } from '../sanitizer/sanitizeAnnotationHtml';

export const TEXT_BOX_PLACEHOLDER = 'Enter Text';
const LIMIT = 2000;
const cache = new Map<string, string>();

export function textBoxHtml(text: string | null | undefined): string {
  const key = text ?? '';
  let clean = cache.get(key);
  if (clean === undefined) {
    clean = sanitizeTextBoxHtml(key);
    // Oldest first out, so a session of many edits cannot grow the table without end.
    if (cache.size >= LIMIT) cache.delete(cache.keys().next().value!);
    cache.set(key, clean);
  }
  return clean;
}

/** Whether the sanitised HTML shows anything at all. */
export function showsNothing(html: string): boolean {
  return !/<(?:img|iframe|hr)\b/i.test(html) && html.replace(/<[^>]*>/g, '').replace(/&nbsp;|\s/g, '') === '';
}
