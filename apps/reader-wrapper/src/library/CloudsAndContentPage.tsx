// The library host at "/": the library page with the signed-in user, the library's refresh, sign-out and
// the tile launcher, which records the tap and where the library was scrolled before it opens the item.
import { ConnectedCloudsAndContent } from '@lumenleaf/clouds-and-content';
import { useLumenleafAuth } from '@lumenleaf/common';
import { cloudsAndContentActions, reportActions, useAppDispatch, useAppStore, type Book, type Cloud } from '@lumenleaf/state';
import { useCallback } from 'react';
import { useNavigate } from 'react-router-dom';
import { useLibraryRefresh } from '../bootstrap/libraryLoad';
import { defaultLaunchRoads, launchTile, trackTileClick } from './tileLauncher';

export function CloudsAndContentPage() {
  const { user, logout } = useLumenleafAuth();
  const { refreshing, refresh } = useLibraryRefresh();
  const dispatch = useAppDispatch();
  const store = useAppStore();
  const navigate = useNavigate();

  const handleBookClicked = useCallback(
    (book: Book, cloud: Cloud) => {
      trackTileClick(book, cloud);
      if (book?.id) {
        void dispatch(reportActions.asyncActions.createUserActivity({ type: 'BookOpen', bookId: book.id, ISBN: book.isbn, ID: book.id, title: book.title }));
      }
      if (cloud) {
        dispatch(
          cloudsAndContentActions.updateScrollPosition({
            cloudId: cloud.id,
            cloudName: cloud.name,
            containerPosition: document.getElementById('scroll-container')?.scrollTop ?? 0,
            cloudPosition: document.getElementById(`${cloud.id}-inner-container`)?.scrollLeft ?? 0,
          }),
        );
      }
      void launchTile(book, cloud, defaultLaunchRoads(navigate, () => store.getState().AuthState.user.access_token));
    },
    [dispatch, navigate, store],
  );

  if (!user) return null;
  return (
    <ConnectedCloudsAndContent
      user={user}
      onBookClick={handleBookClicked}
      onLogout={() => void logout()}
      onRefresh={() => refresh()}
      refreshing={refreshing}
      onGotoContent={() => navigate('/content')}
    />
  );
}
