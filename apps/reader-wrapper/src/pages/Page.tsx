// A page of the application: it titles the window and gives its children a way to add subtitles (the
// reader adds the book's title). The subtitles live outside the render state, so setting them writes
// the title without re-rendering the page.
import { LoadingIcon } from '@lumenleaf/component-library';
import { createContext, Suspense, useCallback, useContext, useEffect, useMemo, useRef, type ReactNode } from 'react';
import { windowTitle } from './pageTitle';

export interface PageContextValue {
  readonly subtitles: readonly string[];
  setPageSubtitles(...subtitles: string[]): void;
}

const PageContext = createContext<{ subtitles: { current: string[] }; set(subtitles: string[]): void } | undefined>(undefined);

export function Page({ title, children }: { title: string; children?: ReactNode }) {
  const subtitles = useRef<string[]>([]);
  const titleRef = useRef(title);
  titleRef.current = title;
  const set = useCallback((next: string[]) => {
    subtitles.current = next;
    document.title = windowTitle(titleRef.current, next);
  }, []);
  useEffect(() => {
    document.title = windowTitle(title, subtitles.current);
  }, [title]);
  const value = useMemo(() => ({ subtitles, set }), [set]);
  return (
    <PageContext.Provider value={value}>
      <div className="lmf-h-full lmf-w-full">{children}</div>
    </PageContext.Provider>
  );
}

/** The subtitles of the enclosing page; those a child set are cleared when it unmounts. */
export function usePageContext(): PageContextValue {
  const page = useContext(PageContext);
  if (!page) throw new Error('usePageContext must be used within a Page component');
  const setByMe = useRef(false);
  useEffect(
    () => () => {
      if (setByMe.current) page.set([]);
    },
    [page],
  );
  return useMemo(
    () => ({
      get subtitles() {
        return page.subtitles.current;
      },
      setPageSubtitles(...subtitles: string[]) {
        setByMe.current = true;
        page.set(subtitles);
      },
    }),
    [page],
  );
}

/** A page whose children load on first use, with a loading indicator meanwhile. */
export function LazyPage({ title, children }: { title: string; children?: ReactNode }) {
  return (
    <Page title={title}>
      <Suspense fallback={<LoadingIcon loading position="relative" />}>{children}</Suspense>
    </Page>
  );
}
