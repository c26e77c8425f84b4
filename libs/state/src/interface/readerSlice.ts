// What the reader knows about the open book and where the user is in it, and the last navigation request
// ("reader", key ReaderState).
import { createSlice, type PayloadAction } from '@reduxjs/toolkit';
import { restApi, type BookOptions } from '@lumenleaf/api-client';
import type { AnnotationListControlActions, DocumentControlActions, LQSBookData, PageLabel, TOCItem, ViewState } from '@lumenleaf/data';
import { fireAndLog, recordUsage } from '../core/analyticsContext';
import { createAppThunk, tokenOf } from '../core/createAppThunk';
import type { AppDispatch, RootState } from '../core/storeState';

export interface ReaderData {
  bookId: string;
  cloudId?: string;
  title: string;
  fileUrl: string;
  isbn: string;
  lqsData?: LQSBookData | null;
  bookOptions: BookOptions;
  /** The version of the book's saved view state. */
  version?: string;
  numPages: number;
  pageLabels?: PageLabel[];
  pageLabelsByLocation?: Record<string, PageLabel>;
  loadingPageLabels: boolean;
  outline: TOCItem[] | null;
  locationIndexStart: number;
  locationIndexEnd: number;
  lockScroll: boolean;
  printMode: boolean;
  hasNumPageBeenSet: boolean;
  hasBookOptBeenSet: boolean;
  viewState: ViewState;
}

export interface ReaderState {
  readerData: ReaderData;
  documentControl: DocumentControlActions | null;
  /** The last request to the notes list to scroll to a place, for the older notes list. */
  annotationListControl?: AnnotationListControlActions | null;
}

const initialState: ReaderState = {
  readerData: {
    bookId: '',
    cloudId: '',
    title: '',
    fileUrl: '',
    isbn: '',
    bookOptions: { printable: false },
    numPages: 0,
    loadingPageLabels: true,
    outline: null,
    locationIndexStart: 0,
    locationIndexEnd: 0,
    lockScroll: false,
    printMode: false,
    hasNumPageBeenSet: false,
    hasBookOptBeenSet: false,
    viewState: { annotationFilter: '', epubFont: 'sans-serif' },
  },
  documentControl: null,
  annotationListControl: null,
};

/** Saves the reader position: at once in the store, and sent as the book's view state without waiting. */
const updateViewState = createAppThunk('reader/updateViewState', async (change: Partial<ViewState>, { getState }) => {
  const { readerData } = getState().ReaderState;
  const now = Date.now();
  const write = {
    state: { ...readerData.viewState, ...change },
    tags: { webComponent: 'Reader', realm: 'ViewState', bookId: readerData.bookId },
    date: now,
  };
  fireAndLog(restApi.updateAppStates(tokenOf(getState()), [write], now));
  return change;
});

const updateEpubPages = createAppThunk(
  'reader/updateEpubPages',
  async (pages: { bookId: string; epubPages: string }, { getState }) => {
    fireAndLog(restApi.updateEpubPages(tokenOf(getState()), pages));
    return pages;
  },
);

const slice = createSlice({
  name: 'reader',
  initialState,
  reducers: {
    updateReaderData(state, action: PayloadAction<Partial<ReaderData>>) {
      Object.assign(state.readerData, action.payload);
    },
    updateLocalViewState(state, action: PayloadAction<Partial<ViewState>>) {
      Object.assign(state.readerData.viewState, action.payload);
    },
    updateDocumentControl(state, action: PayloadAction<DocumentControlActions>) {
      state.documentControl = action.payload;
    },
    clearDocumentControl(state) {
      state.documentControl = null;
    },
    updateAnnotationListControl(state, action: PayloadAction<AnnotationListControlActions | null>) {
      state.annotationListControl = action.payload;
    },
  },
  extraReducers: (builder) => {
    builder
      .addCase(updateViewState.fulfilled, (state, { payload }) => {
        Object.assign(state.readerData.viewState, payload);
      })
      .addCase(updateEpubPages.fulfilled, (state, { payload }) => {
        state.readerData.bookOptions = { ...state.readerData.bookOptions, epubPages: payload.epubPages };
      });
  },
});

/** Stores a navigation request, a new object each time so every viewer acts on it once. */
const updateDocumentControl = (request: DocumentControlActions) => (dispatch: AppDispatch, getState: () => RootState) => {
  if (request.type === 'gotoToc') {
    recordUsage('Webapp/NavigatedUsingTOC', () => {
      const { readerData } = getState().ReaderState;
      return {
        destination: request.payload.dest,
        tocTitle: request.payload.title,
        tocSubtitle: request.payload.subtitle,
        newWindow: request.payload.newWindow,
        bookId: readerData.bookId,
        cloudId: readerData.cloudId,
        visiblePageStart: readerData.viewState.pageNumberStart,
        visiblePageEnd: readerData.viewState.pageNumberEnd,
      };
    });
  }
  return dispatch(slice.actions.updateDocumentControl({ ...request } as DocumentControlActions));
};

export const readerReducer = slice.reducer;
export const readerActions = {
  updateReaderData: slice.actions.updateReaderData,
  updateLocalViewState: slice.actions.updateLocalViewState,
  updateDocumentControl,
  clearDocumentControl: slice.actions.clearDocumentControl,
  updateAnnotationListControl: slice.actions.updateAnnotationListControl,
  asyncActions: { updateViewState, updateEpubPages },
};

type ReaderView = Pick<RootState, 'ReaderState'>;
export const readerSelectors = {
  getReaderData: (state: ReaderView) => state.ReaderState.readerData,
  getViewState: (state: ReaderView) => state.ReaderState.readerData.viewState,
  getDocumentControl: (state: ReaderView) => state.ReaderState.documentControl,
  getAnnotationListControl: (state: ReaderView) => state.ReaderState.annotationListControl ?? null,
};
