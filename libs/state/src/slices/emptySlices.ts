// The store's slices whose records, reducers, asynchronous actions and selectors come with the data they
// hold. Until then each starts, and stays, empty under its slice name (the prefix of its action types).
// Filling one: give it its own file (`booksSlice.ts` with `booksReducer`, `booksActions`, `booksSelectors`)
// and take its line out of here; the store's keys (store.ts) do not change.
import { createSlice } from '@reduxjs/toolkit';

export type EmptySliceState = Record<string, never>;

function emptyReducer(name: string) {
  return createSlice({ name, initialState: {} as EmptySliceState, reducers: {} }).reducer;
}

/** Notes and drawings of the open book, the drawing tool, the filters. */
export const annotationsReducer = emptyReducer('annotations');
/** The user's synced app states. */
export const appStatesReducer = emptyReducer('appStates');
/** Bookmarks and their page labels. */
export const bookmarksReducer = emptyReducer('bookmarks');
/** The user's books. */
export const booksReducer = emptyReducer('books');
/** The user's clouds by id, the school clouds, the cloud-creation permission. */
export const cloudsReducer = emptyReducer('clouds');
/** Comments. */
export const commentsReducer = emptyReducer('comment');
/** Tags. */
export const tagsReducer = emptyReducer('tags');
/** People the user shares clouds with. */
export const usersReducer = emptyReducer('users');
/** The open book's reader data, view state, navigation request. */
export const readerReducer = emptyReducer('reader');
/** Reader panels and dialogs, annotation style preferences, polling settings, delta stamps. */
export const applicationReducer = emptyReducer('application');
/** PDF engine settings, scale, page sizes; kept across restarts and sign-outs. */
export const pdfReducer = emptyReducer('pdf');
/** In-book search; kept across restarts. */
export const searchReducer = emptyReducer('search');
/** Library display settings; kept across restarts and sign-outs. */
export const homeSettingsReducer = emptyReducer('home');
/** The library's scroll position. */
export const cloudsAndContentReducer = emptyReducer('cloudsAndContent');
