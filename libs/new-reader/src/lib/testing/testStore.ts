// A small store of the slices the reader reads, for tests: the shapes and start values the application's
// store has, and reducers for the actions the reader sends. It records every action it is given.
import { combineReducers, configureStore, createReducer, type Middleware, type UnknownAction } from '@reduxjs/toolkit';
import {
  applicationActions,
  jobsActions,
  pdfActions,
  readerActions,
  type ApplicationState,
  type JobsState,
  type PDFState,
  type ReaderRootState,
  type ReaderState,
} from '../store/storeContract';

export const initialReaderState: ReaderState = {
  readerData: {
    bookId: '',
    title: '',
    fileUrl: '',
    viewState: { annotationFilter: '', epubFont: 'sans-serif' },
    bookOptions: { printable: false },
    loadingPageLabels: true,
    numPages: 0,
    printMode: false,
  },
  documentControl: null,
};

export const initialPDFState: PDFState = {
  baseScale: 1,
  scale: 1,
  mostCommonWidth: 0,
  mostCommonHeight: 0,
  settings: { flow: 'Horizontal', continuous: true, gutterSize: 16, bufferSize: 3, darkMode: true, maxCanvasPixels: 9_000_000 },
};

export const initialApplicationState: ApplicationState = {
  online: true,
  toolbarsOpen: false,
  tocSidebarOpen: false,
  bookmarksSidebarOpen: false,
  annotationsSidebarOpen: false,
  config: { deltaPollingIntervalSec: 300, deltaPollingRealtimeIntervalSec: 30 },
};

const reader = createReducer(initialReaderState, (builder) =>
  builder
    .addCase(readerActions.updateReaderData, (state, { payload }) => {
      Object.assign(state.readerData, payload);
    })
    .addCase(readerActions.updateLocalViewState, (state, { payload }) => {
      Object.assign(state.readerData.viewState, payload);
    })
    .addCase(readerActions.asyncActions.updateViewState.fulfilled, (state, { payload }) => {
      Object.assign(state.readerData.viewState, payload);
    })
    .addCase(readerActions.updateDocumentControl, (state, { payload }) => {
      state.documentControl = payload;
    })
    .addCase(readerActions.clearDocumentControl, (state) => {
      state.documentControl = null;
    }),
);

const pdf = createReducer(initialPDFState, (builder) =>
  builder
    .addCase(pdfActions.updatePDFData, (state, { payload }) => {
      Object.assign(state, payload);
    })
    .addCase(pdfActions.updatePDFSettings, (state, { payload }) => {
      Object.assign(state.settings, payload);
    }),
);

const application = createReducer(initialApplicationState, (builder) =>
  builder
    .addCase(applicationActions.updateApplication, (state, { payload }) => {
      Object.assign(state, payload);
    })
    .addCase(applicationActions.toggleToolbars, (state) => {
      state.toolbarsOpen = !state.toolbarsOpen;
    }),
);

const jobs = createReducer<JobsState>({ jobs: {} }, (builder) =>
  builder
    .addCase(jobsActions.addJob, (state, { payload }) => {
      state.jobs[payload.id] = payload;
    })
    .addCase(jobsActions.deleteJob, (state, { payload }) => {
      delete state.jobs[payload];
    }),
);

export interface TestStoreOptions {
  reader?: Partial<ReaderState['readerData']>;
  pdf?: Partial<PDFState>;
  application?: Partial<ApplicationState>;
  documentControl?: ReaderState['documentControl'];
}

export function makeTestStore(options: TestStoreOptions = {}) {
  const actions: UnknownAction[] = [];
  const preloadedState: ReaderRootState = {
    reader: {
      readerData: { ...initialReaderState.readerData, ...options.reader },
      documentControl: options.documentControl ?? null,
    },
    pdf: { ...initialPDFState, ...options.pdf },
    application: { ...initialApplicationState, ...options.application },
    jobs: { jobs: {} },
  };
  const record: Middleware = () => (next) => (action) => {
    actions.push(action as UnknownAction);
    return next(action);
  };
  const store = configureStore({
    reducer: combineReducers({ reader, pdf, application, jobs }),
    preloadedState,
    middleware: (defaults) => defaults({ serializableCheck: false, immutableCheck: false }).concat(record),
  });
  /** The payloads of every action of one type, in order. */
  const sent = <T = unknown>(type: string) => actions.filter((a) => a.type === type).map((a) => (a as { payload?: T }).payload as T);
  return Object.assign(store, { actions, sent });
}

export type TestStore = ReturnType<typeof makeTestStore>;
