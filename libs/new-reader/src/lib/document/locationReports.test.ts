import type { ReadStatEvent } from '@lumenleaf/data';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createLocationReports, epubPlace, minTimeOnPageMs, pdfPlace, type ReportedPlace } from './locationReports';

function reports(minTime = 5000) {
  const saved: ReportedPlace['saved'][] = [];
  const stats: ReadStatEvent[] = [];
  const timers = createLocationReports({
    saveViewState: (change) => saved.push(change),
    sendReadStat: (record) => stats.push(record),
    minTimeOnPageMs: () => minTime,
    now: () => Date.now(),
  });
  return { saved, stats, timers };
}

describe('location reports', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(Date.UTC(2025, 2, 1, 9, 0, 0));
  });
  afterEach(() => vi.useRealTimers());

  it('saves once, 300 ms after the last of a burst, with the last place', () => {
    const { saved, timers } = reports();
    timers.report(pdfPlace('3'));
    vi.advanceTimersByTime(200);
    timers.report(pdfPlace('4'));
    vi.advanceTimersByTime(299);
    expect(saved).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(saved).toEqual([{ location: '4', pageNumberStart: 4, pageNumberEnd: 4 }]);
  });

  it('sends nothing for a page left before the minimum time', () => {
    const { stats, timers } = reports();
    timers.report(pdfPlace('3'));
    vi.advanceTimersByTime(4999);
    timers.report(pdfPlace('4'));
    expect(stats).toEqual([]);
  });

  it('reports a page stayed on past the minimum time when the reader moves on, once', () => {
    const { stats, timers } = reports();
    const opened = Date.now();
    timers.report(pdfPlace('3'));
    vi.advanceTimersByTime(5000);
    vi.advanceTimersByTime(7000);
    timers.report(pdfPlace('4'));
    timers.report(pdfPlace('5'));
    expect(stats).toEqual([{ type: 'pageOpened', pageStart: 3, pageEnd: 3, timeOpened: opened + 5000, timeClosed: opened + 12000 }]);
  });

  it('takes the configured minimum time in seconds, else 5 s', () => {
    expect(minTimeOnPageMs({ deltaPollingIntervalSec: 300, deltaPollingRealtimeIntervalSec: 30, readStat: { minTimeOnPageSec: 2 } })).toBe(2000);
    expect(minTimeOnPageMs({ deltaPollingIntervalSec: 300, deltaPollingRealtimeIntervalSec: 30 })).toBe(5000);
    const { stats, timers } = reports(2000);
    timers.report(pdfPlace('1'));
    vi.advanceTimersByTime(2000);
    timers.report(pdfPlace('2'));
    expect(stats).toHaveLength(1);
  });

  it('covers both pages of an EPUB place that spans two', () => {
    const { saved, stats, timers } = reports();
    timers.report(epubPlace('epubcfi(/6/8!/4/2)', 4, 5));
    vi.advanceTimersByTime(5000);
    timers.report(epubPlace('epubcfi(/6/10!/4/2)', 6, 6));
    expect(saved[0]).toEqual({ location: 'epubcfi(/6/8!/4/2)', pageNumberStart: 4, pageNumberEnd: 5 });
    expect(stats[0]).toMatchObject({ pageStart: 4, pageEnd: 5 });
  });

  it('saves and sends nothing more once disposed', () => {
    const { saved, stats, timers } = reports();
    timers.report(pdfPlace('7'));
    vi.advanceTimersByTime(5000);
    timers.report(pdfPlace('8'));
    timers.dispose();
    stats.length = 0;
    vi.advanceTimersByTime(60_000);
    timers.report(pdfPlace('1'));
    expect(saved).toEqual([{ location: '7', pageNumberStart: 7, pageNumberEnd: 7 }]);
    expect(stats).toEqual([]);
  });

  it.each([
    ['12', '12'],
    ['abc', '1'],
    ['-2', '1'],
    ['', '1'],
    ['0', '1'],
  ])('saves the PDF location %j as %j', (location, savedAs) => {
    expect(pdfPlace(location).saved.location).toBe(savedAs);
  });
});
