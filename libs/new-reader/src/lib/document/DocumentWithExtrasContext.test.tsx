import * as React from 'react';
import { act } from '@testing-library/react';
import { routeFetchTo, scriptedFetch, type ScriptedFetch } from '@lumenleaf/api-client/testing';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { readerActions } from '../store/hooks';
import { renderInReader } from '../testing/renderReader';
import { makeReaderStore } from '../testing/testStore';
import { DocumentWithExtrasProvider, useDocumentWithExtras, type DocumentWithExtras } from './DocumentWithExtrasContext';

// The engine cannot load without a canvas; these tests open no PDF.
vi.mock('../pdf/engine', () => ({}));
vi.mock('../pdf/pdfExtras', () => ({ makePDFExtras: vi.fn() }));

let doc: DocumentWithExtras;
function Probe() {
  doc = useDocumentWithExtras();
  return null;
}

let network: ScriptedFetch;
/** The view states the store sent to the server, in order. */
const savedStates = () => network.to('/api/v14/update/app_state').map((request) => (request.body as Array<{ state: Record<string, unknown>; tags: unknown }>)[0]!);
/** The pages of every statistics request. */
const readStats = () => network.to('/api/v14/add/statistics').map((request) => request.body as Array<Record<string, unknown>>);

function mount(type = 'PDF', minTimeOnPageSec?: number) {
  const store = makeReaderStore({
    token: 'token-1',
    readerData: { bookId: 'b1', viewState: { epubFont: 'sans-serif', annotationFilter: '', epubMode: 'night' } },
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

/** Lets the store's asynchronous actions and their requests run under fake timers. */
const settle = () =>
  act(async () => {
    await vi.advanceTimersByTimeAsync(0);
  });
const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

describe('the document state', () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
    vi.setSystemTime(Date.UTC(2025, 2, 1, 9, 0, 0));
    network = routeFetchTo(scriptedFetch());
    network.on('PUT', '/api/v14/update/app_state', { body: { result: {} } }).on('POST', '/api/v14/add/statistics', { body: { result: {} } });
  });
  afterEach(() => vi.useRealTimers());

  it('saves the whole view state with the PDF page 300 ms after the last report', async () => {
    mount();
    act(() => doc.setLocation('3'));
    act(() => doc.setLocation('4'));
    expect(doc.location).toBe('4');
    await advance(299);
    expect(savedStates()).toEqual([]);
    await advance(1);
    expect(savedStates()).toEqual([
      {
        state: { epubFont: 'sans-serif', annotationFilter: '', epubMode: 'night', location: '4', pageNumberStart: 4, pageNumberEnd: 4 },
        tags: { webComponent: 'Reader', realm: 'ViewState', bookId: 'b1' },
        date: Date.UTC(2025, 2, 1, 9, 0, 0, 300),
      },
    ]);
  });

  it('reports a page stayed on for 5 s once the reader moves on, with when it counted and when it was left', async () => {
    const { store } = mount();
    act(() => doc.setLocation('4'));
    await advance(4999);
    act(() => doc.setLocation('5'));
    await settle();
    expect(readStats()).toEqual([]);
    await advance(12_000);
    act(() => doc.setLocation('6'));
    await settle();
    expect(readStats()).toEqual([
      [{ bookID: 'b1', userID: store.getState().AuthState.user.id, page: 5, timeOpened: '2025-03-01T09:00:09.999Z', timeClosed: '2025-03-01T09:00:16.999Z' }],
    ]);
  });

  it('takes the configured minimum time on a page', async () => {
    mount('PDF', 1);
    act(() => doc.setLocation('2'));
    await advance(1000);
    act(() => doc.setLocation('3'));
    await settle();
    expect(readStats()).toHaveLength(1);
  });

  it('keeps an EPUB place as the page index of its start and counts every page it spans', async () => {
    mount('EPUB');
    const cfi = (n: number) => `epubcfi(/6/${n})`;
    const rank = (text: string) => Number(/\/6\/(\d+)/.exec(text)![1]);
    const rendition = { book: { locations: { _locations: [cfi(1), cfi(10), cfi(20), cfi(30)], epubcfi: { compare: (a: string, b: string) => rank(a) - rank(b) } } } };
    act(() => doc.setLocation(cfi(15), rendition, cfi(25)));
    expect(doc.location).toBe('1');
    await advance(5000);
    act(() => doc.setLocation(cfi(31), rendition, cfi(32)));
    await settle();
    expect(savedStates()[0]!.state).toMatchObject({ location: cfi(15), pageNumberStart: 1, pageNumberEnd: 2 });
    expect(readStats()[0]!.map((record) => record.page)).toEqual([1, 2]);
  });

  it('never saves one book\'s place or statistics into the next book', async () => {
    const { store } = mount();
    act(() => doc.setLocation('7'));
    await advance(5000);
    act(() => doc.setLocation('8'));
    await settle();
    const statsBefore = readStats().length;
    act(() => {
      store.dispatch(readerActions.updateReaderData({ bookId: 'b2' }));
    });
    await advance(10_000);
    expect(savedStates().map((write) => write.state.location)).toEqual(['7']);
    expect(readStats()).toHaveLength(statsBefore);
  });

  it('commits the zoom 300 ms after the gesture and saves it for a PDF only', async () => {
    mount();
    await advance(1000);
    expect(savedStates()).toEqual([]);
    act(() => doc.setTemporaryScale(1.5));
    act(() => doc.setTemporaryScale((scale) => scale + 0.25));
    expect([doc.scale, doc.temporaryScale]).toEqual([1, 1.75]);
    await advance(300);
    expect(doc.scale).toBe(1.75);
    act(() => doc.setScale(2));
    expect([doc.scale, doc.temporaryScale]).toEqual([2, 2]);
    await advance(300);
    expect(savedStates().map((write) => write.state.scale)).toEqual([1.75, 2]);

    network.requests.length = 0;
    mount('EPUB');
    act(() => doc.setTemporaryScale(1.5));
    await advance(300);
    expect(savedStates()).toEqual([]);
  });
});
