// An item's description as the information dialog shows it: its HTML entities decoded, then sanitised.
import DOMPurify from 'dompurify';
import he from 'he';

export function descriptionHtml(description: string | null | undefined): string {
  if (!description) return '';
  return DOMPurify.sanitize(he.decode(description));
}
