// The full delta poll: every change since the last stamp, merged into each collection in turn.
import { getDeltaResult, restApi, type DeltaAll } from '@lumenleaf/api-client';
import { createAppThunk, ensureSameToken, tokenOf } from '../core/createAppThunk';
import { setAllServerMilliSec } from '../interface/applicationSlice';
import { annotationsActions } from '../notes/annotationsSlice';
import { bookmarksActions } from '../notes/bookmarksSlice';
import { commentsActions } from '../notes/commentsSlice';
import type { Annotation, Bookmark, Comment } from '../notes/noteRecords';
import { booksActions } from './booksSlice';
import { cloudsActions } from './cloudsSlice';
import { tagsActions } from './tagsSlice';

const DELTA_LISTS = ['annotation', 'bookmark', 'book', 'cloud', 'tag', 'comment'];

export const getDeltaAll = createAppThunk('application/getDeltaAll', async (_: object = {}, { getState, dispatch }) => {
  const state = getState();
  const token = tokenOf(state);
  const response = await restApi.deltaAll(token, state.ApplicationState.lastPoll.allServerMillisec);
  const result = await getDeltaResult<DeltaAll<Annotation, Comment, Bookmark>>(response, 'Changes', DELTA_LISTS);
  ensureSameToken(getState, token);
  dispatch(annotationsActions.deltaAnnotations(result.annotation ?? []));
  dispatch(bookmarksActions.deltaBookmarks(result.bookmark ?? []));
  dispatch(booksActions.deltaBooks(result.book ?? []));
  dispatch(cloudsActions.deltaClouds(result.cloud ?? []));
  dispatch(tagsActions.deltaTags(result.tag ?? []));
  dispatch(commentsActions.deltaComments(result.comment ?? []));
  dispatch(setAllServerMilliSec(result.serverMillisec));
  return result.serverMillisec;
});
