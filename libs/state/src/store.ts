// The application store: its sixteen keys in order, the sign-out reset, and the preferences kept in
// local storage under `persist:root`. Persistence starts with the store; the page does not wait for
// the restore, so the first screens may render with the defaults.
import { combineReducers, configureStore, type UnknownAction } from '@reduxjs/toolkit';
import { useDispatch } from 'react-redux';
import { FLUSH, PAUSE, PERSIST, persistReducer, persistStore, PURGE, REGISTER, REHYDRATE } from 'redux-persist';
import { saveErrorToastMiddleware } from './saveErrorToastMiddleware';
import { authReducer } from './slices/authSlice';
import {
  annotationsReducer,
  applicationReducer,
  appStatesReducer,
  bookmarksReducer,
  booksReducer,
  cloudsAndContentReducer,
  cloudsReducer,
  commentsReducer,
  homeSettingsReducer,
  pdfReducer,
  readerReducer,
  searchReducer,
  tagsReducer,
  usersReducer,
} from './slices/emptySlices';
import { jobsReducer } from './slices/jobsSlice';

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

export type RootState = ReturnType<typeof slices>;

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

// Local storage in the persistence layer's asynchronous form.
const storage = {
  getItem: async (key: string) => window.localStorage.getItem(key),
  setItem: async (key: string, value: string) => window.localStorage.setItem(key, value),
  removeItem: async (key: string) => window.localStorage.removeItem(key),
};

const persistConfig = { key: 'root', storage, whitelist: [...PERSISTED_KEYS] };

export function createAppStore() {
  const store = configureStore({
    reducer: persistReducer(persistConfig, rootReducer),
    middleware: (getDefaultMiddleware) =>
      getDefaultMiddleware({
        serializableCheck: { ignoredActions: [FLUSH, REHYDRATE, PAUSE, PERSIST, PURGE, REGISTER] },
      }).concat(saveErrorToastMiddleware),
    devTools: import.meta.env.DEV,
  });
  const persistor = persistStore(store);
  return { store, persistor };
}

export type AppStore = ReturnType<typeof createAppStore>['store'];
export type AppDispatch = AppStore['dispatch'];

export const useAppDispatch = useDispatch.withTypes<AppDispatch>();
