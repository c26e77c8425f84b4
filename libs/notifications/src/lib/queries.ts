// The bell's server state in the app's query cache, keyed by the user so that the next user never sees
// the last one's: one feed and one review list shared by every bell, the dialog and the clouds' counts.
import { decodeJwt, useIsOnline } from '@lumenleaf/common';
import { authSelectors, useAppSelector } from '@lumenleaf/state';
import { useQuery, useQueryClient } from '@tanstack/react-query';
import { useCallback } from 'react';
import { usePanelState } from './panelState';
import { getNotesToReview, getNotifications, markNotificationsRead } from './requests';
import type { NotificationReadTarget } from './records';

export const FEED_POLL_MS = 10_000;
export const FEED_FRESH_MS = 10_000;

export const feedKey = (userId: string | undefined) => ['notifications', 'feed', userId] as const;
export const toReviewKey = (userId: string | undefined) => ['notifications', 'toReview', userId] as const;

/** The store's signed-in user: the library and the reader (its developer page too) keep it there. */
export function useSignedInUser(): { token: string | undefined; userId: string | undefined } {
  const user = useAppSelector(authSelectors.getUser);
  return { token: user.access_token || undefined, userId: user.id || undefined };
}

/**
 * The token can be sent: the page is online and the token has not expired. A refused expired token
 * would send the user to sign in again, where the session waits for the sign-in server to renew it.
 */
function useUsableToken(token: string | undefined): boolean {
  const online = useIsOnline();
  if (!token || !online) return false;
  const expires = decodeJwt(token)?.exp;
  return typeof expires !== 'number' || expires * 1000 > Date.now();
}

export function useNotificationFeed() {
  const { token, userId } = useSignedInUser();
  const usable = useUsableToken(token) && !!userId;
  return useQuery({
    queryKey: feedKey(userId),
    queryFn: ({ signal }) => getNotifications(token, signal),
    enabled: usable,
    refetchInterval: FEED_POLL_MS,
    refetchIntervalInBackground: false,
    refetchOnWindowFocus: true,
    staleTime: FEED_FRESH_MS,
    retry: 1,
  });
}

export function useNotesToReviewQuery() {
  const { token, userId } = useSignedInUser();
  const { reviewOpen } = usePanelState();
  const usable = useUsableToken(token) && !!userId;
  return useQuery({
    queryKey: toReviewKey(userId),
    queryFn: ({ signal }) => getNotesToReview(token, signal),
    enabled: reviewOpen && usable,
    staleTime: 0,
    retry: 1,
  });
}

/** Marks both of the user's queries stale, so they load again. */
export function useRefreshNotifications(): () => Promise<void> {
  const client = useQueryClient();
  const { userId } = useSignedInUser();
  return useCallback(async () => {
    await Promise.all([client.invalidateQueries({ queryKey: feedKey(userId) }), client.invalidateQueries({ queryKey: toReviewKey(userId) })]);
  }, [client, userId]);
}

/** Marks the news about a highlight read once it is open; a failure leaves it for the next opening. */
export function useReadNotificationsFor(): (target: NotificationReadTarget) => Promise<void> {
  const client = useQueryClient();
  const { token, userId } = useSignedInUser();
  return useCallback(
    async (target) => {
      if (!token) return;
      try {
        if ((await markNotificationsRead(token, target)) > 0) await client.invalidateQueries({ queryKey: feedKey(userId) });
      } catch {
        // The news stays and is marked again the next time the highlight opens.
      }
    },
    [client, token, userId],
  );
}
