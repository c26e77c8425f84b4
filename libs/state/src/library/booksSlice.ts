// The user's books ("books", key BooksState). Only the answer of the last load started counts, and after
// a clear no earlier answer counts.
import { createSlice, original, type PayloadAction } from '@reduxjs/toolkit';
import type { Book } from '@lumenleaf/api-client';
import { createAppThunk } from '../core/createAppThunk';
import { loadFailed, loadStarted, type LoadStatus } from '../core/loadStatus';
import { mergeChangedList } from '../core/mergeChanges';
import type { RootState } from '../core/storeState';
import { bulkReadBody, loadLibrary, wantedOpts, type LoadArguments } from './bulkRead';

export interface BooksState {
  books: Book[];
  status: LoadStatus;
  loadRequestId?: string;
  /** The code of the last load's failure (`NOTHING_SAVED`, offline with no copy), until a load succeeds. */
  failureCode?: string;
}

const initialState: BooksState = { books: [], status: 'idle' };

const getConnectedBooks = createAppThunk('books/getConnectedBooks', async (args: LoadArguments = {}, { getState, dispatch }) => {
  const body = bulkReadBody({ bookOpts: wantedOpts('-updated', args) }, args);
  const result = await loadLibrary(getState, dispatch, body, 'Your books', ['books']);
  return result.books ?? [];
});

const slice = createSlice({
  name: 'books',
  initialState,
  reducers: {
    clearBooks() {
      return initialState;
    },
    deltaBooks(state, action: PayloadAction<Book[] | undefined>) {
      state.books = mergeChangedList(original(state.books) ?? [], action.payload);
    },
  },
  extraReducers: (builder) => {
    builder
      .addCase(getConnectedBooks.pending, (state, { meta }) => {
        state.status = loadStarted(state.status);
        state.loadRequestId = meta.requestId;
      })
      .addCase(getConnectedBooks.fulfilled, (state, { payload, meta }) => {
        if (meta.requestId !== state.loadRequestId) return;
        state.books = payload;
        state.status = 'loaded';
        delete state.failureCode;
      })
      .addCase(getConnectedBooks.rejected, (state, { meta, error }) => {
        if (meta.requestId !== state.loadRequestId) return;
        state.status = loadFailed(state.status);
        state.failureCode = error.code;
      });
  },
});

export const booksReducer = slice.reducer;
export const booksActions = { ...slice.actions, asyncActions: { getConnectedBooks } };

type BooksView = Pick<RootState, 'BooksState'>;
export const bookSelectors = {
  getBooks: (state: BooksView) => state.BooksState.books,
  getBook: (state: BooksView, id: string | null | undefined): Book | undefined =>
    id ? state.BooksState.books.find((book) => book.id === id) : undefined,
  getStatus: (state: BooksView): LoadStatus => state.BooksState.status ?? 'idle',
  getFailureCode: (state: BooksView) => state.BooksState.failureCode,
};
