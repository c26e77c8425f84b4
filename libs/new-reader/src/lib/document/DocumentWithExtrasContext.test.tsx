import * as React from 'react';
import { act } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { readerActions } from '../store/hooks';
import { renderInReader } from '../testing/renderReader';
import { makeTestStore } from '../testing/testStore';
import { DocumentWithExtrasProvider, useDocumentWithExtras, type DocumentWithExtras } from './DocumentWithExtrasContext';

// The engine cannot load without a canvas; these tests open no PDF.
vi.mock('../pdf/engine', () => ({}));
vi.mock('../pdf/pdfExtras', () => ({ makePDFExtras: vi.fn() }));

let doc: DocumentWithExtras;
function Probe() {
  doc = useDocumentWithExtras();
  return null;
}

const SAVED = 'reader/updateViewState/fulfilled';
const READ = 'report/createReadStat/fulfilled';

function mount(type = 'PDF', minTimeOnPageSec?: number) {
  const store = makeTestStore({
    reader: { bookId: 'b1' },
    application: minTimeOnPageSec === undefined ? {} : { config: { deltaPollingIntervalSec: 300, deltaPollingRealtimeIntervalSec: 30, readStat: { minTimeOnPageSec } } },
  });
  const view = renderInReader(
    <DocumentWithExtrasProvider>
      <Probe />
    </DocumentWithExtrasProvider>,
    { store },
  );
  act(() => doc.setType(type));
  return { ...view, store };
}

/** Lets the store's asynchronous actions settle under fake timers. */
const settle = () => act(async () => {
  await vi.advanceTimersByTimeAsync(0);
});

describe('the document state', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(Date.UTC(2025, 2, 1, 9, 0, 0));
  });
  afterEach(() => vi.useRealTimers());

  it('saves the PDF page 300 ms after the last report, and counts a page read after 5 s', async () => {
    const { store } = mount();
    act(() => doc.setLocation('3'));
    act(() => doc.setLocation('4'));
    expect(doc.location).toBe('4');
    await act(() => vi.advanceTimersByTimeAsync(300));
    expect(store.sent(SAVED)).toEqual([{ location: '4', pageNumberStart: 4, pageNumberEnd: 4 }]);
    await act(() => vi.advanceTimersByTimeAsync(4700));
    act(() => doc.setLocation('5'));
    await settle();
    expect(store.sent(READ)).toEqual([
      { type: 'pageOpened', pageStart: 4, pageEnd: 4, timeOpened: Date.UTC(2025, 2, 1, 9, 0, 5), timeClosed: Date.UTC(2025, 2, 1, 9, 0, 5) },
    ]);
  });

  it('takes the configured minimum time on a page', async () => {
    const { store } = mount('PDF', 1);
    act(() => doc.setLocation('2'));
    await act(() => vi.advanceTimersByTimeAsync(1000));
    act(() => doc.setLocation('3'));
    await settle();
    expect(store.sent(READ)).toHaveLength(1);
  });

  it('keeps an EPUB place as the page index of its start and saves its CFIs and indexes', async () => {
    const { store } = mount('EPUB');
    const cfi = (n: number) => `epubcfi(/6/${n})`;
    const rank = (text: string) => Number(/\/6\/(\d+)/.exec(text)![1]);
    const rendition = { book: { locations: { _locations: [cfi(1), cfi(10), cfi(20), cfi(30)], epubcfi: { compare: (a: string, b: string) => rank(a) - rank(b) } } } };
    act(() => doc.setLocation(cfi(15), rendition, cfi(25)));
    expect(doc.location).toBe('1');
    await act(() => vi.advanceTimersByTimeAsync(300));
    expect(store.sent(SAVED)).toEqual([{ location: cfi(15), pageNumberStart: 1, pageNumberEnd: 2 }]);
  });

  it('never saves one book\'s place or statistics into the next book', async () => {
    const { store } = mount();
    act(() => doc.setLocation('7'));
    await act(() => vi.advanceTimersByTimeAsync(5000));
    act(() => doc.setLocation('8'));
    await settle();
    const sentBefore = store.sent(READ).length;
    act(() => {
      store.dispatch(readerActions.updateReaderData({ bookId: 'b2' }));
    });
    await act(() => vi.advanceTimersByTimeAsync(10_000));
    expect(store.sent(SAVED)).toEqual([{ location: '7', pageNumberStart: 7, pageNumberEnd: 7 }]);
    expect(store.sent(READ)).toHaveLength(sentBefore);
  });

  it('commits the zoom 300 ms after the gesture and saves it for a PDF only', async () => {
    const { store } = mount();
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(store.sent(SAVED)).toEqual([]);
    act(() => doc.setTemporaryScale(1.5));
    act(() => doc.setTemporaryScale((scale) => scale + 0.25));
    expect([doc.scale, doc.temporaryScale]).toEqual([1, 1.75]);
    await act(() => vi.advanceTimersByTimeAsync(300));
    expect(doc.scale).toBe(1.75);
    expect(store.sent(SAVED)).toEqual([{ scale: 1.75 }]);
    act(() => doc.setScale(2));
    expect([doc.scale, doc.temporaryScale]).toEqual([2, 2]);
    await act(() => vi.advanceTimersByTimeAsync(300));
    expect(store.sent(SAVED)).toEqual([{ scale: 1.75 }, { scale: 2 }]);

    const epub = mount('EPUB');
    act(() => doc.setTemporaryScale(1.5));
    await act(() => vi.advanceTimersByTimeAsync(300));
    expect(epub.store.sent(SAVED)).toEqual([]);
  });
});
