// How long ago a note or comment changed, in words, as the older sheet writes it.
import { formatDistanceToNow } from 'date-fns';

export function timeAgo(iso: string | undefined | null): string {
  const at = iso ? new Date(iso) : undefined;
  if (!at || Number.isNaN(at.getTime())) return '';
  return `${formatDistanceToNow(at)} ago`;
}
