// Everything a bell, the dialog and a cloud's "To review" read of the notifications.
import { useQueryClient } from '@tanstack/react-query';
import { useCallback } from 'react';
import { setNotesReviewOpen, setPanelOpen as setListOpen, usePanelState } from './panelState';
import { toReviewKey, useNotesToReviewQuery, useNotificationFeed, useSignedInUser } from './queries';
import { markNotificationsSeen } from './requests';

export function useNotifications() {
  const client = useQueryClient();
  const { token, userId } = useSignedInUser();
  const feed = useNotificationFeed();
  const toReview = useNotesToReviewQuery();
  const panel = usePanelState();

  const { refetch } = feed;
  const setPanelOpen = useCallback(
    (open: boolean, bookId?: string) => {
      setListOpen(open);
      if (!open || !token) return;
      // A fresh load first, then the seen mark: the list goes on showing what was new while it is open,
      // and the marks come back with the next load.
      void refetch()
        .then(() => markNotificationsSeen(token, bookId))
        .catch(() => undefined);
    },
    [refetch, token],
  );

  return {
    items: feed.data?.items ?? [],
    activeCount: feed.data?.activeCount ?? 0,
    failed: feed.isError && !feed.data,
    panelOpen: panel.panelOpen,
    setPanelOpen,
    reviewOpen: panel.reviewOpen,
    setReviewOpen: setNotesReviewOpen,
    notesToReview: toReview.data,
    notesToReviewFailed: toReview.isError && !toReview.data,
    reviewCloudId: panel.reviewCloudId,
    refresh: () => feed.refetch(),
    refreshNotesToReview: () => client.refetchQueries({ queryKey: toReviewKey(userId) }),
  };
}
