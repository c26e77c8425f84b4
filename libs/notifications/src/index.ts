// Notifications and the review of shared notes, for the library and the reader: the records and
// requests, the rules of the bell's rows and links, the shared queries and panel state, the bell and
// the review dialog.
export * from './lib/records';
export { readAnswer, NotificationRequestError } from './lib/answers';
export { getNotifications, getNotesToReview, markNotificationsRead, markNotificationsSeen } from './lib/requests';
export { cutText, describeGroup, groupNotifications, timeText, type NotificationGroup } from './lib/grouping';
export { badgeText, bellLabel, bellView } from './lib/bellView';
export { targetLink } from './lib/targetLink';
export { quoteTint, reviewList } from './lib/reviewEntries';
export { setNotesReviewOpen, usePanelState } from './lib/panelState';
export { feedKey, toReviewKey, useReadNotificationsFor, useRefreshNotifications } from './lib/queries';
export { useNotifications } from './lib/useNotifications';
export { NotificationBell, type NotificationBellProps } from './lib/NotificationBell';
export { NotesReviewDialog } from './lib/NotesReviewDialog';
