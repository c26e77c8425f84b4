// The pages reader view has loaded for the shown book: each page wanted and not yet on its way is
// loaded; a failed load is tried again after 1 and 2 seconds, and after the third failure counts as a
// page without blocks until the shown page or its neighbours change, when it is tried again.
import * as React from 'react';
import type { ReaderBlock } from './readerText';
import type { ReaderSource } from './useReaderSource';

/** The waits before the second and the third try. */
export const RETRY_MS = [1000, 2000] as const;

export interface ReaderPages {
  loaded: ReadonlyMap<number, readonly ReaderBlock[]>;
  /** Loads each of these pages not loaded and not on its way. */
  want(pages: readonly number[]): void;
  /** Forgets the pages that failed three times, so that the next `want` tries them again. */
  forgetFailed(): void;
}

export function useReaderPages(source: ReaderSource | undefined): ReaderPages {
  const [loaded, setLoaded] = React.useState<ReadonlyMap<number, readonly ReaderBlock[]>>(() => new Map());
  const inFlight = React.useRef(new Set<number>());
  const failed = React.useRef(new Set<number>());
  const timers = React.useRef(new Set<ReturnType<typeof setTimeout>>());
  const current = React.useRef(source);

  // Everything belongs to one book: another book starts again.
  React.useLayoutEffect(() => {
    current.current = source;
    inFlight.current = new Set();
    failed.current = new Set();
    for (const timer of timers.current) clearTimeout(timer);
    timers.current.clear();
    setLoaded(new Map());
  }, [source?.key]); // eslint-disable-line react-hooks/exhaustive-deps -- the key says when the book changes
  React.useEffect(
    () => () => {
      for (const timer of timers.current) clearTimeout(timer);
    },
    [],
  );

  const loadedRef = React.useRef(loaded);
  loadedRef.current = loaded;

  const want = React.useCallback((pages: readonly number[]) => {
    const book = current.current;
    if (!book) return;
    const flight = inFlight.current;
    for (const page of pages) {
      if (flight.has(page) || loadedRef.current.has(page)) continue;
      flight.add(page);
      const attempt = (tries: number) => {
        book.load(page).then(
          (blocks) => {
            if (current.current !== book || inFlight.current !== flight) return;
            flight.delete(page);
            setLoaded((before) => new Map(before).set(page, blocks));
          },
          () => {
            if (current.current !== book || inFlight.current !== flight) return;
            const wait = RETRY_MS[tries - 1];
            if (wait !== undefined) {
              const timer = setTimeout(() => {
                timers.current.delete(timer);
                attempt(tries + 1);
              }, wait);
              timers.current.add(timer);
              return;
            }
            flight.delete(page);
            failed.current.add(page);
            setLoaded((before) => new Map(before).set(page, []));
          },
        );
      };
      attempt(1);
    }
  }, []);

  const forgetFailed = React.useCallback(() => {
    if (!failed.current.size) return;
    const forgotten = failed.current;
    failed.current = new Set();
    loadedRef.current = new Map([...loadedRef.current].filter(([page]) => !forgotten.has(page)));
    setLoaded((before) => new Map([...before].filter(([page]) => !forgotten.has(page))));
  }, []);

  return React.useMemo(() => ({ loaded, want, forgetFailed }), [loaded, want, forgetFailed]);
}
