// The whole store's state, written out once so that the slices' asynchronous actions can read any slice
// without the store's type depending on itself.
import type { ThunkDispatch, UnknownAction } from '@reduxjs/toolkit';
import type { AnnotationsState } from '../notes/annotationsSlice';
import type { BookmarksState } from '../notes/bookmarksSlice';
import type { CommentsState } from '../notes/commentsSlice';
import type { AppStatesState } from '../appStates/appStatesSlice';
import type { ApplicationState } from '../interface/applicationSlice';
import type { CloudsAndContentState } from '../interface/cloudsAndContentSlice';
import type { HomeSettingsState } from '../interface/homeSettingsSlice';
import type { PDFState } from '../interface/pdfSlice';
import type { ReaderState } from '../interface/readerSlice';
import type { SearchState } from '../interface/searchSlice';
import type { BooksState } from '../library/booksSlice';
import type { CloudsState } from '../library/cloudsSlice';
import type { TagsState } from '../library/tagsSlice';
import type { UserState } from '../library/usersSlice';
import type { AuthState } from './authSlice';
import type { JobsState } from './jobsSlice';

export interface RootState {
  AnnotationsState: AnnotationsState;
  AppStatesState: AppStatesState;
  AuthState: AuthState;
  BookmarksState: BookmarksState;
  BooksState: BooksState;
  CloudsState: CloudsState;
  CommentsState: CommentsState;
  TagsState: TagsState;
  UserState: UserState;
  ReaderState: ReaderState;
  ApplicationState: ApplicationState;
  PDFState: PDFState;
  SearchState: SearchState;
  JobsState: JobsState;
  HomeSettingsState: HomeSettingsState;
  CloudsAndContentState: CloudsAndContentState;
}

export type AppDispatch = ThunkDispatch<RootState, unknown, UnknownAction>;
