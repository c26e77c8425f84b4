// The two timers behind every change of place: the position is saved 300 ms after the last change, and a
// place counts as read once the reader has stayed on it for the minimum time; it is reported when the
// reader moves on. A place left sooner, and the place on screen when the reader closes, are never reported.
import type { ReadStatEvent, ViewState } from '@lumenleaf/data';
import type { AppConfig } from '../store/hooks';

export const SAVE_DELAY_MS = 300;
export const DEFAULT_MIN_TIME_ON_PAGE_MS = 5000;

/** A place as the viewers report it: what the saved position gets and which pages it covers. */
export interface ReportedPlace {
  saved: Pick<ViewState, 'location' | 'pageNumberStart' | 'pageNumberEnd'>;
  pageStart: number;
  pageEnd: number;
}

/** A PDF page; a location that is not a page number is saved as page 1. */
export function pdfPlace(location: string): ReportedPlace {
  const page = /^\d+$/.test(location.trim()) && Number(location) >= 1 ? Number(location) : 1;
  return { saved: { location: String(page), pageNumberStart: page, pageNumberEnd: page }, pageStart: page, pageEnd: page };
}

/** An EPUB place from its start CFI and the page indexes (from 0) of its start and end. */
export function epubPlace(startCfi: string, startIndex: number, endIndex: number): ReportedPlace {
  const end = Math.max(startIndex, endIndex);
  return { saved: { location: startCfi, pageNumberStart: startIndex, pageNumberEnd: end }, pageStart: startIndex, pageEnd: end };
}

export function minTimeOnPageMs(config: AppConfig | undefined): number {
  const seconds = config?.readStat?.minTimeOnPageSec;
  return typeof seconds === 'number' && Number.isFinite(seconds) && seconds >= 0 ? seconds * 1000 : DEFAULT_MIN_TIME_ON_PAGE_MS;
}

export interface LocationReportSinks {
  saveViewState(change: ReportedPlace['saved']): void;
  sendReadStat(record: ReadStatEvent): void;
  minTimeOnPageMs(): number;
  now(): number;
}

export interface LocationReports {
  report(place: ReportedPlace): void;
  /** Stops both timers and forgets the pending record: nothing of this book is saved or sent later. */
  dispose(): void;
}

export function createLocationReports(sinks: LocationReportSinks): LocationReports {
  let saveTimer: ReturnType<typeof setTimeout> | undefined;
  let readTimer: ReturnType<typeof setTimeout> | undefined;
  let pending: ReadStatEvent | undefined;

  return {
    report(place) {
      if (pending) {
        const record = { ...pending, timeClosed: sinks.now() };
        pending = undefined;
        sinks.sendReadStat(record);
      }
      clearTimeout(saveTimer);
      saveTimer = setTimeout(() => {
        saveTimer = undefined;
        sinks.saveViewState(place.saved);
      }, SAVE_DELAY_MS);
      clearTimeout(readTimer);
      readTimer = setTimeout(() => {
        readTimer = undefined;
        pending = { type: 'pageOpened', pageStart: place.pageStart, pageEnd: place.pageEnd, timeOpened: sinks.now() };
      }, sinks.minTimeOnPageMs());
    },
    dispose() {
      clearTimeout(saveTimer);
      clearTimeout(readTimer);
      saveTimer = readTimer = pending = undefined;
    },
  };
}
