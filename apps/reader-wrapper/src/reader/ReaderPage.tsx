// The screen behind /read/:cloudId/:bookId: finds the book and its cloud in the store, loads what the
// reader needs beside the file (the user's app states, the book's notes and bookmarks), keeps the notes
// fresh while the window has the focus, prepares the book's file once per book, and hands it all to the
// reader. Each book opened gets a fresh instance, so nothing of one book (its place, its timers, its
// download) reaches the next.
import { useHasWindowFocus } from '@lumenleaf/common';
import { NewReader, documentDataOf, readerCloud } from '@lumenleaf/new-reader';
import {
  annotationsActions,
  appStatesActions,
  appStatesSelectors,
  applicationActions,
  applicationSelectors,
  authSelectors,
  bookmarksActions,
  bookSelectors,
  cloudSelectors,
  readerActions,
  useAppDispatch,
  useAppSelector,
} from '@lumenleaf/state';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useNavigate, useSearchParams } from 'react-router-dom';
import { usePageContext } from '../pages/Page';
import { initialPlaceOf } from './initialPlace';
// A plain function despite its name: the reader record is built inside an effect.
import { bookFileUrl, loadingBookOf, useReaderState as readerRecordOf, type ReaderAppState, type ReaderRecord } from './readerRecord';
import { usePrepareDocument } from './usePrepareDocument';

const DEFAULT_REALTIME_POLL_SEC = 30;

/** The route's book and cloud come from the route table's match, as the page routes are no router routes. */
export function ReaderPage({ cloudId, bookId }: { cloudId: string; bookId: string }) {
  return (
    <div className="lmf-h-screen lmf-w-full">
      <BookReader key={`${cloudId}/${bookId}`} cloudId={cloudId} bookId={bookId} />
    </div>
  );
}

function BookReader({ cloudId, bookId }: { cloudId: string; bookId: string }) {
  const dispatch = useAppDispatch();
  const navigate = useNavigate();
  const [searchParams] = useSearchParams();
  const { setPageSubtitles } = usePageContext();
  const user = useAppSelector(authSelectors.getUser);
  const books = useAppSelector(bookSelectors.getBooks);
  const booksStatus = useAppSelector(bookSelectors.getStatus);
  const clouds = useAppSelector(cloudSelectors.getClouds);
  const appStates = useAppSelector(appStatesSelectors.getAppStates) as readonly ReaderAppState[];
  const { config, lastPoll } = useAppSelector(applicationSelectors.getApplcationState);
  const hasFocus = useHasWindowFocus();

  // The link's place, read once for this book and cloud.
  const [initialPlace] = useState(() => initialPlaceOf(searchParams.get('p')));

  // 1. The user's app states, once; settled either way, they count as read.
  const [appStatesRead, setAppStatesRead] = useState(false);
  useEffect(() => {
    let current = true;
    void dispatch(appStatesActions.asyncActions.getAppStates({})).finally(() => current && setAppStatesRead(true));
    return () => {
      current = false;
    };
  }, [dispatch]);

  // 2. The book and the cloud, once the user's books are known.
  const picked = useMemo(
    () => (books.length ? readerCloud(bookId, cloudId, books, clouds, user.id ?? undefined) : undefined),
    [books, clouds, bookId, cloudId, user.id],
  );
  const book = picked?.book;
  const cloud = picked?.cloud;

  // 3. The reader data, built when both are known; later app-state changes do not rebuild it. App states
  // the store already holds for this user (the library loaded them) do as well as fresh ones, so a book
  // opened from the library shows its saved place at once instead of after a round trip to the server.
  const appStatesHeld = useAppSelector(appStatesSelectors.getAppStatesLoaded);
  const [record, setRecord] = useState<ReaderRecord<typeof user>>({});
  const built = useRef(false);
  useEffect(() => {
    if (built.current || !(appStatesRead || appStatesHeld) || !picked || !book || !cloud) return;
    built.current = true;
    setRecord(readerRecordOf(book, cloud, appStates, user, initialPlace.pageNumber, initialPlace.location));
  }, [appStatesRead, appStatesHeld, picked, book, cloud, appStates, user, initialPlace]);

  // 4, 5. One preparation of the file per book, from the book's record alone.
  const preparation = usePrepareDocument();
  const { prepareDocument, cancelPrepare } = preparation;
  const fileUrl = book ? bookFileUrl(book) : undefined;
  const started = useRef<string | undefined>(undefined);
  useEffect(() => {
    if (!picked || !book?.id || !fileUrl || started.current === book.id) return;
    started.current = book.id;
    prepareDocument(fileUrl);
  }, [picked, book?.id, fileUrl, prepareDocument]);
  // A book the library does not hold, or one without a file (once the library has loaded, or failed to),
  // ends on the error screen rather than on the loading screen for ever.
  const absent = (booksStatus === 'loaded' || booksStatus === 'failed') && (!book || !fileUrl);
  useEffect(() => {
    if (absent) prepareDocument('');
  }, [absent, prepareDocument]);
  useEffect(
    () => () => {
      cancelPrepare();
      started.current = undefined;
    },
    [cancelPrepare],
  );

  // 6. The user's annotation styles.
  useEffect(() => {
    const prefs = appStates.find((appState) => appState.tags?.realm === 'UserPrefState');
    if (prefs?.state) dispatch(applicationActions.updateApplication({ userPrefs: prefs.state as never }));
  }, [appStates, dispatch]);

  // 7. The book's facts and saved view state into the store; the engines own the page facts.
  const reader = record.reader;
  useEffect(() => {
    if (!reader) return;
    const { bookId: id, cloudId: cloud, title, fileUrl: file, isbn, lqsData, bookOptions, version } = reader;
    dispatch(
      readerActions.updateReaderData({
        bookId: id,
        cloudId: cloud,
        title: title ?? '',
        fileUrl: file ?? '',
        isbn: isbn ?? '',
        lqsData,
        bookOptions,
        version,
      }),
    );
    dispatch(readerActions.updateLocalViewState(reader.viewState ?? {}));
    // Only a new book id carries new facts.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [reader?.bookId, dispatch]);

  // 8. The book's notes and bookmarks.
  useEffect(() => {
    if (!reader?.bookId) return;
    void dispatch(annotationsActions.asyncActions.getAnnotations({ filterBookIds: [reader.bookId] }));
    void dispatch(bookmarksActions.asyncActions.getBookmarks({ filterBookIds: [reader.bookId] }));
  }, [reader?.bookId, dispatch]);

  // 9, 10. Fresh notes when the window regains the focus, and every so often while it has it.
  const hadFocus = useRef(hasFocus);
  useEffect(() => {
    if (hasFocus && !hadFocus.current) void dispatch(annotationsActions.asyncActions.getDeltaAnnotations({}));
    hadFocus.current = hasFocus;
  }, [hasFocus, dispatch]);
  const realtimeSec = config.deltaPollingRealtimeIntervalSec;
  const stamped = lastPoll.annotationsServerMillisec !== undefined && lastPoll.annotationsServerMillisec !== null;
  useEffect(() => {
    if (!realtimeSec || !stamped || !hasFocus) return;
    const everyMs = Number.isFinite(realtimeSec * 1000) ? realtimeSec * 1000 : DEFAULT_REALTIME_POLL_SEC * 1000;
    const timer = setInterval(() => void dispatch(annotationsActions.asyncActions.getDeltaAnnotations({})), everyMs);
    return () => clearInterval(timer);
  }, [realtimeSec, stamped, hasFocus, dispatch]);

  // 11. The window's subtitle is the book's title.
  useEffect(() => {
    setPageSubtitles(...(book?.title ? [book.title] : []));
  }, [book?.title, setPageSubtitles]);

  // 12. The document as the reader receives it.
  const documentData = useMemo(
    () => documentDataOf(preparation),
    // The five fields, not the preparation object, decide when it changes.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [preparation.error, preparation.data, preparation.type, preparation.progress, preparation.loading],
  );

  return (
    <NewReader
      documentData={documentData}
      book={loadingBookOf(book)}
      onGoBack={() => {
        cancelPrepare();
        navigate('/');
      }}
      onReload={() => prepareDocument(fileUrl ?? '')}
      onDocumentRefused={preparation.documentRefused}
      className="lmf-h-full lmf-w-full"
    />
  );
}
