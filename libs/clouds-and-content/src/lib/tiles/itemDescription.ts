// Rich text from other people (an item's description, an assessment's description and instructions) as
// the library's dialogs show it: its HTML entities decoded, then sanitised by the stored-HTML rules, so
// nothing in it runs, leaves its box or takes the window to another site.
import { sanitizeStoredHtml } from '@lumenleaf/assessment-components/html';
import he from 'he';

export function descriptionHtml(description: string | null | undefined): string {
  if (!description) return '';
  return sanitizeStoredHtml(he.decode(description));
}
