// The reader page's preparation of one book file at a time: a new preparation aborts the previous
// one, and a cancelled one leaves nothing behind. A file the engine refuses leaves the cache.
import { cancelNativeDownloadByUrl, deleteBookCache, type DownloadStart } from '@lumenleaf/fetch-wrapper';
import type { DocumentPreparation, ErrorType, PreparedDocument } from '@lumenleaf/new-reader';
import { useCallback, useRef, useState } from 'react';
import { dropsCachedCopy } from './cachedCopy';
import { prepareNativeDocument } from './prepareNativeDocument';

const idle: PreparedDocument = { loading: false, progress: 0 };

export function usePrepareDocument(beforePrepare?: () => unknown): DocumentPreparation {
  const [state, setState] = useState<PreparedDocument>(idle);
  const run = useRef(0);
  const controller = useRef<AbortController | undefined>(undefined);
  const download = useRef<DownloadStart | undefined>(undefined);
  const firstStep = useRef(beforePrepare);
  firstStep.current = beforePrepare;
  const preparedUrl = useRef<string | undefined>(undefined);

  const prepareDocument = useCallback((fileUrl: string) => {
    if (!fileUrl) {
      setState((s) => ({ ...s, error: { type: 'DocumentNotFound' }, loading: false }));
      return;
    }
    const mine = ++run.current;
    preparedUrl.current = fileUrl;
    controller.current?.abort();
    const abort = (controller.current = new AbortController());
    download.current = undefined;
    setState((s) => ({ data: s.data, loading: true, progress: 0 }));
    const current = () => run.current === mine;
    void prepareNativeDocument(fileUrl, {
      beforePrepare: firstStep.current,
      signal: abort.signal,
      onProgress: (progress) => current() && setState((s) => ({ ...s, progress })),
      onDownloadStart: (start) => {
        if (current()) download.current = start;
      },
    }).then(
      ({ data, type, error, loading }) => current() && setState((s) => ({ ...s, data, type, error, loading })),
      (error: unknown) => current() && setState((s) => ({ ...s, error: { type: 'DownloadError', error }, loading: false })),
    );
  }, []);

  const cancelPrepare = useCallback(() => {
    run.current++;
    controller.current?.abort();
    const started = download.current;
    download.current = undefined;
    if (started) void cancelNativeDownloadByUrl(started.url);
    setState((s) => ({ ...s, loading: false }));
  }, []);

  const documentRefused = useCallback(async (error: ErrorType) => {
    const fileUrl = preparedUrl.current;
    if (fileUrl && dropsCachedCopy('engine', error)) await deleteBookCache(fileUrl);
  }, []);

  return { ...state, prepareDocument, cancelPrepare, documentRefused };
}
