// A developer page at /dev/reader that opens one book file in the reader with a store of its own, to see
// and test the reader's engines apart from sign-in and the library. Loaded on its own chunk.
//   /dev/reader?file=<address>[&bytes=1|&loader=1][&saved=<location>][&scale=<zoom>][&p=<place>][&epubPages=<stored pages>]
//               [&epubMode=<theme>][&epubFont=<font family>][&epubFontSize=<rem>][&printable=1][&user=<id>][&modules=<name>,<name>]
//               [&token=<access token>][&role=<role>][&version=<data version>]
// The file is handed over by address (as a cached book is), with bytes=1 fetched and handed over as bytes,
// or with loader=1 prepared by the reader page's own document loader (the file cache inside the shell).
// The reader's tour areas register with a table of hosts on `window.__LMF_TOUR_HOSTS__`, so that a test can
// call a step's actions as a running tour does.
// `modules` signs a user (`user`, else "harness-user") in with those modules, as "Immersive" for reader view
// and "TTS" for read aloud; `token` is their access token for the API (the speech and translation services);
// `role` ("Teacher") and `version` ("3", the book's data version) as Add resource asks for them.
import * as React from 'react';
import { Provider } from 'react-redux';
import { QueryClientProvider } from '@tanstack/react-query';
import { BrowserRouter } from 'react-router-dom';
import { inertTourApi, TourHostTable, TourRuntimeContext, type TourRuntime } from '@lumenleaf/tour';
import { NewReader, documentDataOf, getType, type PreparedDocument } from '@lumenleaf/new-reader';
import type { ViewState } from '@lumenleaf/data';
import type { AppStore } from '@lumenleaf/state';
import { makeReaderStore } from '@lumenleaf/new-reader/testing';
import { createQueryClient } from './AppRoot';
import { usePrepareDocument } from './reader/usePrepareDocument';

declare global {
  interface Window {
    __LMF_READER_STORE__?: AppStore;
    __LMF_TOUR_HOSTS__?: TourHostTable;
  }
}

function useHarnessDocument(file: string, asBytes: boolean, attempt: number): PreparedDocument {
  const [prepared, setPrepared] = React.useState<PreparedDocument>({ loading: true, progress: 0 });
  React.useEffect(() => {
    const type = getType(file);
    if (!asBytes) {
      setPrepared({ data: file, type, loading: false, progress: 0 });
      return;
    }
    let current = true;
    setPrepared({ loading: true, progress: 0 });
    fetch(file)
      .then((answer) => (answer.ok ? answer.arrayBuffer() : Promise.reject(new Error(`HTTP error! status: ${answer.status}`))))
      .then(
        (bytes) => current && setPrepared({ data: bytes, type, loading: false, progress: 0 }),
        (error: unknown) => current && setPrepared({ error: { type: 'DownloadError', error }, loading: false, progress: 0 }),
      );
    return () => {
      current = false;
    };
  }, [file, asBytes, attempt]);
  return prepared;
}

export default function ReaderHarnessPage() {
  const query = new URLSearchParams(window.location.search);
  const file = query.get('file') ?? '';
  const [store] = React.useState(() => {
    const saved = query.get('saved');
    const scale = Number(query.get('scale'));
    // A saved EPUB style, as a reader who once chose a theme, a font or a size has one.
    const style: ViewState = {
      ...(query.get('epubMode') ? { epubMode: query.get('epubMode') as ViewState['epubMode'] } : {}),
      ...(query.get('epubFont') ? { epubFont: query.get('epubFont')! } : {}),
      ...(Number(query.get('epubFontSize')) ? { epubFontSize: Number(query.get('epubFontSize')) } : {}),
    };
    const made = makeReaderStore({
      readerData: {
        bookId: query.get('bookId') ?? 'harness-book',
        cloudId: 'harness-cloud',
        title: file.split('/').pop() ?? '',
        fileUrl: file,
        bookOptions: { printable: query.get('printable') === '1', ...(query.get('epubPages') ? { epubPages: query.get('epubPages')! } : {}) },
        viewState: { ...(saved ? { location: saved } : {}), ...(scale ? { scale } : {}), ...style },
        ...(query.get('version') ? { version: query.get('version')! } : {}),
      },
      ...(query.get('modules') !== null
        ? {
            user: {
              id: query.get('user') || 'harness-user',
              permissions: query.get('modules')!.split(',').filter(Boolean),
              ...(query.get('role') ? { role: query.get('role') as 'Teacher' } : {}),
              ...(query.get('token') ? { access_token: query.get('token')! } : {}),
            },
          }
        : {}),
    });
    window.__LMF_READER_STORE__ = made;
    return made;
  });
  const [queryClient] = React.useState(createQueryClient);
  const [tours] = React.useState<TourRuntime>(() => {
    const hosts = new TourHostTable();
    window.__LMF_TOUR_HOSTS__ = hosts;
    return { hosts, api: inertTourApi };
  });
  const [attempt, setAttempt] = React.useState(0);
  const useLoader = query.get('loader') === '1';
  const handedOver = useHarnessDocument(useLoader ? '' : file, query.get('bytes') === '1', attempt);
  const loader = usePrepareDocument();
  const { prepareDocument } = loader;
  React.useEffect(() => {
    if (useLoader) prepareDocument(file);
  }, [useLoader, file, attempt, prepareDocument]);
  const prepared = useLoader ? loader : handedOver;
  return (
    <Provider store={store}>
      <QueryClientProvider client={queryClient}>
        <TourRuntimeContext.Provider value={tours}>
          <BrowserRouter>
            <div
              style={{ height: '100vh' }}
              data-testid="reader-harness"
              data-handed-over={typeof prepared.data === 'string' ? prepared.data : prepared.data ? 'bytes' : ''}
            >
              <NewReader
                documentData={documentDataOf(prepared)}
                book={{ title: file.split('/').pop() }}
                onGoBack={() => window.history.back()}
                onReload={() => setAttempt((n) => n + 1)}
                onDocumentRefused={useLoader ? loader.documentRefused : undefined}
                className="lmf-h-full lmf-w-full"
              />
            </div>
          </BrowserRouter>
        </TourRuntimeContext.Provider>
      </QueryClientProvider>
    </Provider>
  );
}
