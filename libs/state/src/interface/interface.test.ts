import { describe, expect, it, vi } from 'vitest';
import { ok, testStore } from '../testing/testStore';
import { applicationActions } from './applicationActions';
import { pdfActions } from './pdfSlice';
import { readerActions } from './readerSlice';
import { searchActions } from './searchSlice';

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('the reader position', () => {
  it('sends the whole merged view state without waiting, and keeps it even when the server fails', async () => {
    const { store, network } = testStore();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    store.dispatch(readerActions.updateReaderData({ bookId: 'b1' }));
    store.dispatch(readerActions.updateLocalViewState({ pageNumberStart: 4, pageNumberEnd: 4 }));
    network.on('PUT', '/api/v14/update/app_state', { status: 500, body: {} });
    await store.dispatch(readerActions.asyncActions.updateViewState({ scale: 1.5 }));
    await flush();
    const [request] = network.to('/api/v14/update/app_state');
    expect(request!.body).toEqual([
      {
        state: { annotationFilter: '', epubFont: 'sans-serif', pageNumberStart: 4, pageNumberEnd: 4, scale: 1.5 },
        tags: { webComponent: 'Reader', realm: 'ViewState', bookId: 'b1' },
        date: expect.any(Number),
      },
    ]);
    expect(store.getState().ReaderState.readerData.viewState.scale).toBe(1.5);
    vi.restoreAllMocks();
  });

  it('stores the EPUB page map in the book options', async () => {
    const { store, network } = testStore();
    network.on('PUT', '/api/v14/update/book_epub_pages/wc', ok({}));
    await store.dispatch(readerActions.asyncActions.updateEpubPages({ bookId: 'b1', epubPages: '[1,5]' }));
    expect(store.getState().ReaderState.readerData.bookOptions).toEqual({ printable: false, epubPages: '[1,5]' });
    expect(network.requests[0]!.body).toEqual({ bookId: 'b1', epubPages: '[1,5]' });
  });

  it('gives every navigation request a new object', () => {
    const { store } = testStore();
    const request = { type: 'next' } as const;
    store.dispatch(readerActions.updateDocumentControl(request));
    const first = store.getState().ReaderState.documentControl;
    store.dispatch(readerActions.updateDocumentControl(request));
    expect(store.getState().ReaderState.documentControl).not.toBe(first);
    store.dispatch(readerActions.clearDocumentControl());
    expect(store.getState().ReaderState.documentControl).toBeNull();
  });
});

describe('interface slices', () => {
  it('saves a default style for one type and sends every preference', async () => {
    const { store, network } = testStore();
    network.on('PUT', '/api/v14/update/app_state', ok({}));
    await store.dispatch(applicationActions.asyncActions.updateAnnoPrefs({ type: 'Text', data: { color: 'red' } }));
    await store.dispatch(applicationActions.asyncActions.updateAnnoPrefs({ type: 'Path', data: { color: 'blue' } }));
    expect(store.getState().ApplicationState.userPrefs.annoPrefs).toEqual({ Text: { color: 'red' }, Path: { color: 'blue' } });
    const last = network.to('/api/v14/update/app_state')[1]!.body as { tags: object; state: object; version: string }[];
    expect(last).toEqual([{ tags: { realm: 'UserPrefState' }, state: { annoPrefs: { Text: { color: 'red' }, Path: { color: 'blue' } } }, date: expect.any(String), version: '3' }]);
  });

  it('merges PDF settings and clears a search back to its start', () => {
    const { store } = testStore();
    store.dispatch(pdfActions.updatePDFSettings({ darkMode: false }));
    expect(store.getState().PDFState.settings).toMatchObject({ darkMode: false, gutterSize: 16, bufferSize: 3, flow: 'Horizontal' });
    store.dispatch(searchActions.setSearchQuery('tide'));
    store.dispatch(searchActions.togglePhraseSearch());
    store.dispatch(searchActions.setOpen(true));
    store.dispatch(searchActions.setCloseAndClear());
    expect(store.getState().SearchState).toMatchObject({ query: '', open: false, phraseSearch: true, matchCount: 0 });
  });

  it.each([
    ['sets unset stamps', { allServerMillisec: 0 }, 10, { allServerMillisec: 10, annotationsServerMillisec: 10 }],
    ['never moves them on', { allServerMillisec: 100, annotationsServerMillisec: 100 }, 200, { allServerMillisec: 100, annotationsServerMillisec: 100 }],
    ['takes each back to an earlier time', { allServerMillisec: 100, annotationsServerMillisec: 150 }, 120, { allServerMillisec: 100, annotationsServerMillisec: 120 }],
    ['unsets both for an answer without a time', { allServerMillisec: 100, annotationsServerMillisec: 100 }, undefined, { allServerMillisec: undefined, annotationsServerMillisec: undefined }],
  ])('a library load answered at a server time %s', (_case, before, answered, after) => {
    const { store } = testStore();
    store.dispatch(applicationActions.updateApplication({ lastPoll: before }));
    store.dispatch(applicationActions.libraryLoadAnswered(answered));
    expect(store.getState().ApplicationState.lastPoll).toEqual(after);
  });

  it('stops the polls with a stamp set from an answer without a server time', () => {
    const { store } = testStore();
    store.dispatch(applicationActions.setAllServerMilliSec(undefined));
    expect(store.getState().ApplicationState.lastPoll).toEqual({ allServerMillisec: undefined, annotationsServerMillisec: undefined });
  });
});
