// How the bell's rows are made: notifications with one group key shown as one row, and each row's title
// and detail line.
import type { Notification } from './records';

/** Quoted texts and feedback are cut to this many characters. */
export const QUOTE_LIMIT = 80;

export interface NotificationGroup {
  key: string;
  kind: Notification['kind'];
  /** The newest item of the group. */
  latest: Notification;
  items: Notification[];
  /** Some item of the group has not been shown yet. */
  isNew: boolean;
}

/** Groups in order of their newest items; the items arrive newest first. */
export function groupNotifications(items: readonly Notification[]): NotificationGroup[] {
  const groups = new Map<string, NotificationGroup>();
  for (const item of items) {
    const key = item.groupKey || item.id;
    const group = groups.get(key);
    if (group) {
      group.items.push(item);
      group.isNew ||= !item.seenAt;
    } else {
      groups.set(key, { key, kind: item.kind, latest: item, items: [item], isNew: !item.seenAt });
    }
  }
  return [...groups.values()];
}

/** A text cut to the limit: its first 79 characters without trailing spaces, then "…". */
export function cutText(text: string): string {
  return text.length > QUOTE_LIMIT ? `${text.slice(0, QUOTE_LIMIT - 1).trimEnd()}…` : text;
}

export const quoted = (text: string | null | undefined): string => (text ? `“${cutText(text)}”` : '');

/** "just now", "5 min ago", "3 h ago", else the day and month in the user's locale; none for a missing or bad time. */
export function timeText(time: string | null | undefined, now: number, locale?: string): string {
  if (!time) return '';
  const at = Date.parse(time);
  if (Number.isNaN(at)) return '';
  const minutes = Math.round((now - at) / 60_000);
  if (minutes < 1) return 'just now';
  if (minutes < 60) return `${minutes} min ago`;
  if (minutes < 1440) return `${Math.round(minutes / 60)} h ago`;
  return new Date(at).toLocaleDateString(locale, { day: 'numeric', month: 'short' });
}

function whose(name: string | null | undefined): string {
  if (name === null || name === undefined) return 'your note';
  return name === '' ? 'a note' : `${name}’s note`;
}

const joined = (...parts: (string | null | undefined)[]) => parts.filter((part) => !!part).join(' · ');

/** The row's two lines. */
export function describeGroup(group: NotificationGroup, now: number, locale?: string): { title: string; detail: string } {
  const { latest } = group;
  const who = latest.actor?.name || 'Somebody';
  const count = group.items.length;
  const several = count > 1;
  const book = latest.target?.bookTitle ?? '';
  const when = timeText(latest.createdAt, now, locale);
  const quote = quoted(latest.summary?.quote);
  switch (group.kind) {
    case 'NoteToReview':
      return { title: `${count} ${several ? 'notes' : 'note'} to review`, detail: 'Shared by students, waiting for your approval' };
    case 'PostReply':
      return { title: several ? `${count} replies to you` : `${who} replied to you`, detail: joined(quote, book, when) };
    case 'NoteComment':
      return { title: several ? `${count} comments on your note` : `${who} commented on your note`, detail: joined(quote, book, when) };
    case 'CloudComment': {
      const note = whose(latest.target?.noteAuthorName);
      return { title: several ? `${count} comments on ${note}` : `${who} commented on ${note}`, detail: joined(quote, book, when) };
    }
    case 'NoteShared':
      return { title: `${who} shared a note with you`, detail: joined(quoted(latest.summary?.text || latest.summary?.quote), book, when) };
    case 'NoteSentBack': {
      const feedback = latest.summary?.text;
      return { title: 'Your note received feedback', detail: joined(feedback ? `${who}: ${cutText(feedback)}` : who, quote, when) };
    }
    default:
      return { title: 'Something new', detail: joined(book, when) };
  }
}
