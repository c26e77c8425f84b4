// The bookmarks of the books whose bookmarks were loaded, and the page labels the EPUB viewer worked out
// for them ("bookmarks", key BookmarksState).
import { createSlice, original, type PayloadAction } from '@reduxjs/toolkit';
import { checkedLists, ensureOkResponse, markRefusal, restApi, type Envelope, type GetAll } from '@lumenleaf/api-client';
import { storeBookmarkToReaderBookmark } from '@lumenleaf/data';
import { getReaderAnalyticsContext, recordUsage } from '../core/analyticsContext';
import { createAppThunk, tokenOf } from '../core/createAppThunk';
import { mergeChangedList } from '../core/mergeChanges';
import type { RootState } from '../core/storeState';
import { bulkReadBody, type LoadArguments } from '../library/bulkRead';
import type { Bookmark } from './noteRecords';

export interface BookmarksState {
  bookmarks: Bookmark[];
  bookmarkPageLabels: Record<string, string>;
  /** The load whose answer counts: a quick change of books, or a sign-out, drops an older answer. */
  loadRequestId?: string;
}

const initialState: BookmarksState = { bookmarks: [], bookmarkPageLabels: {} };

function analyticsOf(bookmark: Pick<Bookmark, 'location' | 'text' | 'version'> | undefined) {
  return { bookmark: { location: bookmark?.location, text: bookmark?.text, version: bookmark?.version } };
}

function refused(error: unknown): never {
  throw markRefusal(error);
}

const getBookmarks = createAppThunk(
  'bookmarks/get',
  async (args: Pick<LoadArguments, 'filterBookIds' | 'userEmail'> = {}, { getState }) => {
    const response = await restApi.getAll(tokenOf(getState()), bulkReadBody({ bookmarkOpts: { get: true } }, args));
    if (!response.ok) throw new Error(`Bookmarks couldn't be loaded (${response.status})`);
    const answer = (await response.json()) as Envelope<GetAll<never, never, Bookmark>>;
    return checkedLists<GetAll<never, never, Bookmark>>(answer?.result, 'Bookmarks', ['bookmarks'], 'empty-if-stamped').bookmarks ?? [];
  },
);

// A refused bookmark save rejects, so the reader never reports a bookmark the server did not keep.
const addBookmark = createAppThunk('bookmarks/add', async (bookmark: Bookmark, { getState }) => {
  recordUsage('Webapp/BookmarkCreated', () => ({ ...analyticsOf(bookmark), ...getReaderAnalyticsContext(getState) }));
  await ensureOkResponse(await restApi.addBookmark(tokenOf(getState()), storeBookmarkToReaderBookmark({ ...bookmark }))).catch(refused);
  return bookmark;
});

const deleteBookmark = createAppThunk('bookmarks/delete', async (id: string, { getState }) => {
  const stored = getState().BookmarksState.bookmarks.find((bookmark) => bookmark.id === id);
  recordUsage('Webapp/BookmarkDeleted', () => ({ ...analyticsOf(stored), ...getReaderAnalyticsContext(getState) }));
  await ensureOkResponse(await restApi.deleteBookmark(tokenOf(getState()), id)).catch(refused);
  return id;
});

const slice = createSlice({
  name: 'bookmarks',
  initialState,
  reducers: {
    updateBookmarkPageLabels(state, action: PayloadAction<{ id: string; label: string }>) {
      state.bookmarkPageLabels[action.payload.id] = action.payload.label;
    },
    clearBookmarks() {
      return initialState;
    },
    deltaBookmarks(state, action: PayloadAction<Bookmark[] | undefined>) {
      state.bookmarks = mergeChangedList(original(state.bookmarks) ?? [], action.payload);
    },
  },
  extraReducers: (builder) => {
    builder
      .addCase(getBookmarks.pending, (state, { meta }) => {
        state.loadRequestId = meta.requestId;
      })
      .addCase(getBookmarks.fulfilled, (state, { payload, meta }) => {
        if (meta.requestId === state.loadRequestId) state.bookmarks = payload;
      })
      .addCase(addBookmark.fulfilled, (state, { payload }) => {
        state.bookmarks.push(payload);
      })
      .addCase(deleteBookmark.fulfilled, (state, { payload }) => {
        state.bookmarks = state.bookmarks.filter((bookmark) => bookmark.id !== payload);
      });
  },
});

export const bookmarksReducer = slice.reducer;
export const bookmarksActions = { ...slice.actions, asyncActions: { getBookmarks, addBookmark, deleteBookmark } };
export const bookmarksSelectors = {
  getBookmarks: (state: Pick<RootState, 'BookmarksState'>) => state.BookmarksState.bookmarks,
  getBookMarkPageLabels: (state: Pick<RootState, 'BookmarksState'>) => state.BookmarksState.bookmarkPageLabels,
};
