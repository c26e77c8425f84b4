// The PDF engine's settings, the page scale and the common page size ("pdf", key PDFState; kept across
// restarts and sign-outs).
import { createSlice, type PayloadAction } from '@reduxjs/toolkit';
import { isTouchDevice } from '@lumenleaf/common';
import type { PageViewMode } from '@lumenleaf/data';

export interface PDFSettings {
  renderMode: string;
  redrawDebounceTime: number;
  updateDebounceTime: number;
  maxCanvasPixels: number;
  bufferSize: number;
  flow: 'Horizontal' | 'Vertical' | string;
  workersEnabled: boolean;
  renderingEngine: string;
  darkMode: boolean;
  continuous: boolean;
  gutterSize: number;
}

export interface PDFState {
  slidesView: boolean;
  baseScale: number;
  /** Fit scale times zoom, written by the PDF viewer. */
  scale: number;
  mostCommonWidth: number;
  mostCommonHeight: number;
  pageViewMode: PageViewMode;
  settings: PDFSettings;
}

export const defaultPDFSettings: PDFSettings = {
  renderMode: 'canvas',
  redrawDebounceTime: 0,
  updateDebounceTime: 230,
  maxCanvasPixels: 9_000_000,
  bufferSize: 3,
  flow: 'Horizontal',
  workersEnabled: true,
  renderingEngine: 'Web',
  darkMode: true,
  continuous: true,
  gutterSize: 16,
};

function initialState(): PDFState {
  return {
    slidesView: isTouchDevice(),
    baseScale: 1,
    scale: 1,
    mostCommonWidth: 0,
    mostCommonHeight: 0,
    pageViewMode: 'OnePage',
    settings: defaultPDFSettings,
  };
}

const slice = createSlice({
  name: 'pdf',
  initialState,
  reducers: {
    updatePDFData(state, action: PayloadAction<Partial<PDFState>>) {
      Object.assign(state, action.payload);
    },
    updatePDFSettings(state, action: PayloadAction<Partial<PDFSettings>>) {
      Object.assign(state.settings, action.payload);
    },
  },
});

export const pdfReducer = slice.reducer;
export const pdfActions = slice.actions;
export const pdfSelectors = {
  getPDFData: (state: { PDFState: PDFState }) => state.PDFState,
};
