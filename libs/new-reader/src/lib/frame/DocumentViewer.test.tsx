import { act, fireEvent, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { DocumentData } from '../document/types';
import { readerActions } from '../store/hooks';
import { renderInReader } from '../testing/renderReader';
import { makeReaderStore } from '../testing/testStore';
import { NewReader } from './NewReader';

vi.mock('../pdf/engine', () => ({}));
vi.mock('../pdf/pdfExtras', () => ({ makePDFExtras: vi.fn() }));
vi.mock('../pdf/PDFViewer', () => ({ PDFViewer: () => <div data-testid="pdf-viewer" /> }));

const loading: DocumentData = { data: null, type: '', progress: 0, loading: true };

function mountReader(documentData: DocumentData, store = makeReaderStore({ readerData: { bookId: 'b1' }, application: { toolbarsOpen: true } })) {
  const onGoBack = vi.fn();
  const onReload = vi.fn();
  const view = renderInReader(<NewReader documentData={documentData} book={{ title: 'The River Atlas' }} onGoBack={onGoBack} onReload={onReload} />, { store });
  const update = (next: DocumentData) =>
    view.rerender(<NewReader documentData={next} book={{ title: 'The River Atlas' }} onGoBack={onGoBack} onReload={onReload} />);
  return { ...view, store, onGoBack, onReload, update };
}

describe('what the reader shows of the document', () => {
  it('shows the loading screen while the loader prepares the book', () => {
    mountReader({ ...loading, progress: 42 });
    expect(screen.getByRole('progressbar', { name: 'Opening The River Atlas' })).toHaveAttribute('aria-valuenow', '42');
  });

  it.each([
    ['OfflineNotCached', 'Download required for offline access'],
    ['DownloadError', 'Could not read the document'],
    ['DocumentNotFound', 'Document not found'],
  ] as const)('shows the error screen for %s and closes the bars', (type, text) => {
    const { store, onReload, onGoBack } = mountReader({ ...loading, loading: false, error: { type } });
    expect(screen.getByRole('alert')).toHaveTextContent(`Error Loading Content${text}`);
    expect(store.getState().ApplicationState.toolbarsOpen).toBe(false);
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    fireEvent.click(screen.getByRole('button', { name: 'Back to safety' }));
    expect(onReload).toHaveBeenCalledOnce();
    expect(onGoBack).toHaveBeenCalledOnce();
  });

  it('goes from the error screen back to loading when the loader starts again', () => {
    const { update } = mountReader({ ...loading, loading: false, error: { type: 'DownloadError' } });
    update(loading);
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.getByRole('progressbar')).toBeInTheDocument();
  });

  it('shows "Cannot load this content." for a type it has no viewer for', () => {
    mountReader({ data: new Uint8Array([1]), type: 'UNKNOWN', progress: 100, loading: false });
    expect(screen.getByRole('alert')).toHaveTextContent('Cannot load this content.');
  });

  it('plays a YouTube link through the web application’s embed page, not a site player', () => {
    mountReader({ data: 'https://www.youtube.com/watch?v=dQw4w9WgXcQ', type: 'PLAYER', progress: 100, loading: false });
    const frame = screen.getByTitle('YouTube video');
    expect(frame.getAttribute('src')).toMatch(/\/embed\/youtube\.html\?v=dQw4w9WgXcQ$/);
    expect(screen.getByTestId('media-viewer').querySelectorAll('iframe')).toHaveLength(1);
  });

  it('keeps a request made while the book loads, and forgets requests when the book changes', () => {
    const store = makeReaderStore({ readerData: { bookId: 'b1' } });
    store.dispatch(readerActions.updateDocumentControl({ type: 'changeLocation', payload: { location: 9 } }));
    mountReader(loading, store);
    expect(store.getState().ReaderState.documentControl).toEqual({ type: 'changeLocation', payload: { location: 9 } });
    act(() => {
      store.dispatch(readerActions.updateReaderData({ bookId: 'b2' }));
    });
    expect(store.getState().ReaderState.documentControl).toBeNull();
  });

  it('forgets the last request when the reader closes', () => {
    const { store, unmount } = mountReader(loading);
    store.dispatch(readerActions.updateDocumentControl({ type: 'next' }));
    unmount();
    expect(store.getState().ReaderState.documentControl).toBeNull();
  });
});
