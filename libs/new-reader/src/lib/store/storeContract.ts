// The part of the application store the reader uses, under the store's own names: its slices' shapes,
// selectors and actions. The reader reaches the store only through this module and `hooks.ts`, so that
// binding it to the application's store is a change here alone.
import { createAction, createAsyncThunk } from '@reduxjs/toolkit';
import type { DocumentControlActions, PageLabel, ReadStatEvent, TOCItem, ViewState } from '@lumenleaf/data';

export interface BookOptions {
  printable?: boolean;
  /** The EPUB engine's saved page starts, as one text. */
  epubPages?: string;
  [option: string]: unknown;
}

export interface ReaderData {
  bookId: string;
  cloudId?: string;
  title: string;
  fileUrl: string;
  isbn?: string;
  lqsData?: unknown;
  viewState: ViewState;
  version?: string;
  bookOptions: BookOptions;
  pageLabels?: PageLabel[];
  pageLabelsByLocation?: Record<string, PageLabel>;
  loadingPageLabels: boolean;
  numPages: number;
  outline?: TOCItem[] | null;
  printMode: boolean;
}

export interface ReaderState {
  readerData: ReaderData;
  documentControl: DocumentControlActions | null;
}

export interface PDFSettings {
  flow: 'Horizontal' | 'Vertical';
  continuous: boolean;
  gutterSize: number;
  bufferSize: number;
  darkMode: boolean;
  maxCanvasPixels: number;
  [setting: string]: unknown;
}

export interface PDFState {
  baseScale: number;
  scale: number;
  mostCommonWidth: number;
  mostCommonHeight: number;
  settings: PDFSettings;
}

export interface AppConfig {
  deltaPollingIntervalSec: number;
  deltaPollingRealtimeIntervalSec: number;
  readStat?: { minTimeOnPageSec?: number };
}

export interface ApplicationState {
  online: boolean;
  toolbarsOpen: boolean;
  tocSidebarOpen: boolean;
  bookmarksSidebarOpen: boolean;
  annotationsSidebarOpen: boolean;
  config: AppConfig;
  [flag: string]: unknown;
}

export interface Job {
  id: string;
  description: string;
}

export interface JobsState {
  jobs: Record<string, Job>;
}

/** The slices the reader reads, keyed as the store keys them. */
export interface ReaderRootState {
  reader: ReaderState;
  pdf: PDFState;
  application: ApplicationState;
  jobs: JobsState;
}

export const readerSelectors = {
  getReaderData: (state: ReaderRootState) => state.reader.readerData,
  getViewState: (state: ReaderRootState) => state.reader.readerData.viewState,
  getDocumentControl: (state: ReaderRootState) => state.reader.documentControl,
};

export const pdfSelectors = {
  getPDFData: (state: ReaderRootState) => state.pdf,
};

export const applicationSelectors = {
  getApplcationState: (state: ReaderRootState) => state.application,
  getAppConfig: (state: ReaderRootState) => state.application.config,
};

export const jobsSelectors = {
  getJobs: (state: ReaderRootState) => state.jobs.jobs,
};

export const readerActions = {
  updateReaderData: createAction<Partial<ReaderData>>('reader/updateReaderData'),
  updateLocalViewState: createAction<Partial<ViewState>>('reader/updateLocalViewState'),
  updateDocumentControl: createAction<DocumentControlActions>('reader/updateDocumentControl'),
  clearDocumentControl: createAction('reader/clearDocumentControl'),
  asyncActions: {
    /** Merges the change into the view state and sends the whole record, without waiting for the answer. */
    updateViewState: createAsyncThunk('reader/updateViewState', async (change: Partial<ViewState>) => change),
  },
};

export const pdfActions = {
  updatePDFData: createAction<Partial<Omit<PDFState, 'settings'>>>('pdf/updatePDFData'),
  updatePDFSettings: createAction<Partial<PDFSettings>>('pdf/updatePDFSettings'),
};

export const applicationActions = {
  updateApplication: createAction<Partial<ApplicationState>>('application/updateApplication'),
  toggleToolbars: createAction('application/toggleToolbars'),
};

export const jobsActions = {
  addJob: createAction<Job>('jobs/addJob'),
  deleteJob: createAction<string>('jobs/deleteJob'),
};

export const reportActions = {
  asyncActions: {
    /** One statistic per page from `pageStart` to `pageEnd`, sent together. */
    createReadStat: createAsyncThunk('report/createReadStat', async (event: ReadStatEvent) => event),
  },
};
