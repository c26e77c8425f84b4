import { booksActions } from '../library/booksSlice';
import { cloudsActions } from '../library/cloudsSlice';
import { tagsActions } from '../library/tagsSlice';
import { usersActions } from '../library/usersSlice';
import { annotationsActions } from '../notes/annotationsSlice';
import { bookmarksActions } from '../notes/bookmarksSlice';
import { commentsActions } from '../notes/commentsSlice';
import { applicationSlice, initialApplicationState } from '../interface/applicationSlice';
import type { AppDispatch } from './storeState';

/**
 * Empties what belongs to one user, before another user's library is loaded. The delta stamps go too:
 * they tell what the last user's store holds, so the next user's polls start from their own first load.
 */
export function clearLibrary(dispatch: AppDispatch): void {
  dispatch(booksActions.clearBooks());
  dispatch(cloudsActions.clearClouds());
  dispatch(annotationsActions.clearAnnotations());
  dispatch(bookmarksActions.clearBookmarks());
  dispatch(usersActions.clearUsers());
  dispatch(commentsActions.clearComments());
  dispatch(tagsActions.clearTags());
  dispatch(applicationSlice.actions.updateApplication({ lastPoll: { ...initialApplicationState.lastPoll } }));
}
