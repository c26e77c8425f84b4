import { useCallback, useEffect, useState } from 'react';
import { cacheFileExists } from './cacheFiles';
import { sanitizeUrlToFilename } from './cacheFileName';

export interface BookCachedState {
  isCached: boolean;
  isLoading: boolean;
  /** Asks the disk again, e.g. after a download or after removing the offline copy. */
  refresh: () => void;
}

/** Whether the book's file is on this device, asked of the disk each time the URL changes or on `refresh`. */
export function useIsBookCached(contentUrl: string | null | undefined): BookCachedState {
  const [isCached, setIsCached] = useState(false);
  const [isLoading, setIsLoading] = useState(true);
  const [version, setVersion] = useState(0);
  const refresh = useCallback(() => setVersion((v) => v + 1), []);

  useEffect(() => {
    if (!contentUrl) {
      setIsLoading(false);
      setIsCached(false);
      return;
    }
    let current = true;
    setIsLoading(true);
    cacheFileExists(sanitizeUrlToFilename(contentUrl))
      .catch(() => false)
      .then((exists) => {
        if (!current) return;
        setIsCached(exists);
        setIsLoading(false);
      });
    return () => {
      current = false;
    };
  }, [contentUrl, version]);

  return { isCached, isLoading, refresh };
}
