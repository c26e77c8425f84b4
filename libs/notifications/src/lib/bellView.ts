// What a bell shows: inside a book only that book's notifications, with the number waiting elsewhere;
// elsewhere all of them. New rows first, then a few groups of earlier news.
import { groupNotifications, type NotificationGroup } from './grouping';
import { isActiveNotification, type Notification } from './records';

/** At most this many groups of earlier news under the new ones. */
export const EARLIER_GROUPS = 5;

export interface BellView {
  activeGroups: NotificationGroup[];
  earlierGroups: NotificationGroup[];
  badge: number;
  /** Inside a book: the active notifications of the user's other books. */
  elsewhere: number;
}

export function bellView(items: readonly Notification[], activeCount: number, bookId?: string): BellView {
  const shown = bookId === undefined ? items : items.filter((item) => item.target?.bookId === bookId);
  const active = shown.filter(isActiveNotification);
  // Finished jobs and news whose note is gone do not stay as earlier rows.
  const earlier = shown.filter((item) => item.readAt && !item.resolvedAt);
  const badge = bookId === undefined ? activeCount : active.length;
  return {
    activeGroups: groupNotifications(active),
    earlierGroups: groupNotifications(earlier).slice(0, EARLIER_GROUPS),
    badge,
    elsewhere: bookId === undefined ? 0 : Math.max(0, activeCount - active.length),
  };
}

export const badgeText = (count: number): string => (count > 99 ? '99+' : String(count));

export const bellLabel = (badge: number): string => (badge > 0 ? `Notifications (${badge} new)` : 'Notifications');
