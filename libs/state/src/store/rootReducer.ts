// The store's sixteen keys, in order, and the sign-out reset.
import { combineReducers, type UnknownAction } from '@reduxjs/toolkit';
import { appStatesReducer } from '../appStates/appStatesSlice';
import { authReducer } from '../core/authSlice';
import { jobsReducer } from '../core/jobsSlice';
import type { RootState } from '../core/storeState';
import { applicationReducer } from '../interface/applicationActions';
import { cloudsAndContentReducer } from '../interface/cloudsAndContentSlice';
import { homeSettingsReducer } from '../interface/homeSettingsSlice';
import { pdfReducer } from '../interface/pdfSlice';
import { readerReducer } from '../interface/readerSlice';
import { searchReducer } from '../interface/searchSlice';
import { booksReducer } from '../library/booksSlice';
import { cloudsReducer } from '../library/cloudsSlice';
import { tagsReducer } from '../library/tagsSlice';
import { usersReducer } from '../library/usersSlice';
import { annotationsReducer } from '../notes/annotationsSlice';
import { bookmarksReducer } from '../notes/bookmarksSlice';
import { commentsReducer } from '../notes/commentsSlice';

const slices = combineReducers({
  AnnotationsState: annotationsReducer,
  AppStatesState: appStatesReducer,
  AuthState: authReducer,
  BookmarksState: bookmarksReducer,
  BooksState: booksReducer,
  CloudsState: cloudsReducer,
  CommentsState: commentsReducer,
  TagsState: tagsReducer,
  UserState: usersReducer,
  ReaderState: readerReducer,
  ApplicationState: applicationReducer,
  PDFState: pdfReducer,
  SearchState: searchReducer,
  JobsState: jobsReducer,
  HomeSettingsState: homeSettingsReducer,
  CloudsAndContentState: cloudsAndContentReducer,
});

/** The preferences that survive a restart and a sign-out. */
export const PERSISTED_KEYS = ['PDFState', 'HomeSettingsState', 'SearchState'] as const;

export const LOGOUT_PENDING = 'auth/logout/pending';

/** At the start of a sign-out every slice but the preferences starts again from its initial state. */
export function rootReducer(state: RootState | undefined, action: UnknownAction): RootState {
  if (action.type === LOGOUT_PENDING && state) {
    const kept = { PDFState: state.PDFState, HomeSettingsState: state.HomeSettingsState, SearchState: state.SearchState };
    return slices(kept as RootState, action);
  }
  return slices(state, action);
}
