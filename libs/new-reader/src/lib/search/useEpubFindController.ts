// The EPUB book's search: walks the spine from the section shown, one section per step, gathering the
// matches as it goes, and shows them one at a time as highlights.
import * as React from 'react';
import type Book from 'epubjs/types/book';
import type Rendition from 'epubjs/types/rendition';
import { lmfLogger } from '@lumenleaf/common';
import type { EpubHandle } from '../epub/EpubDocumentContext';
import { findInSection } from './findInSection';
import { FindState, type FindController, type FindParams, type FindStateValue } from './findTypes';
import { cacheMatches, cachedMatches, matchCacheKey } from './matchCache';
import { setTimeoutOnWorker } from './setTimeoutOnWorker';
import { Task } from './task';

export const EPUB_STEP_MS = 30;
export const SEARCH_MATCH_FILL = '#00d97e';
export const MIN_EPUB_QUERY = 2;

export interface EpubMatch {
  cfi: string;
  excerpt: string;
  /** The section's index in the spine. */
  section: number;
}

interface SearchWork {
  query: string;
  caseSensitive: boolean;
  bookKey: string;
  spineLength: number;
  startIndex: number;
  steps: number;
  matches: EpubMatch[];
}

interface SpineSection {
  index: number;
  document?: Document;
  load(request: unknown): Promise<unknown>;
  unload(): void;
  cfiFromRange(range: Range): string;
}

interface Counts {
  findState?: FindStateValue;
  total?: number;
  current?: number;
}

const bookKeyOf = (book: Book) => {
  try {
    return book.key();
  } catch {
    return String(book.url ?? '');
  }
};

/** The section index a search visits at a step: from the section shown, around the spine. */
export function sectionAtStep(steps: number, startIndex: number, spineLength: number): number {
  return (steps + startIndex) % spineLength;
}

export function useEpubFindController(handle: EpubHandle | undefined): FindController | undefined {
  const [counts, setCounts] = React.useState<Counts>({});
  const matches = React.useRef<EpubMatch[]>([]);
  const shown = React.useRef<{ index: number; cfi: string } | undefined>(undefined);
  const task = React.useRef<Task<SearchWork> | undefined>(undefined);
  const book = handle?.book;
  const rendition = handle?.rendition;

  const unhighlight = React.useCallback(() => {
    const was = shown.current;
    shown.current = undefined;
    if (!was || !rendition) return;
    try {
      rendition.annotations.remove(was.cfi, 'highlight');
    } catch {
      // Already gone with its section.
    }
  }, [rendition]);

  const show = React.useCallback(
    (index: number) => {
      const match = matches.current[index];
      if (!match || !rendition) return;
      unhighlight();
      shown.current = { index, cfi: match.cfi };
      void Promise.resolve(rendition.display(match.cfi))
        .then(() => {
          if (shown.current?.cfi !== match.cfi) return;
          rendition.annotations.highlight(match.cfi, {}, undefined, 'lmf-search-match', { fill: SEARCH_MATCH_FILL, 'fill-opacity': '0.4' });
        })
        .catch((error: unknown) => lmfLogger.warn('A search match could not be shown', error));
      setCounts((previous) => ({ ...previous, current: index + 1 }));
    },
    [rendition, unhighlight],
  );

  const stop = React.useCallback(() => {
    task.current?.pause();
    task.current = undefined;
  }, []);

  const clear = React.useCallback(() => {
    stop();
    unhighlight();
    matches.current = [];
    setCounts({});
  }, [stop, unhighlight]);

  // The book going takes its search with it.
  React.useEffect(() => () => stop(), [stop, book]);

  return React.useMemo<FindController | undefined>(() => {
    if (!book || !rendition) return undefined;
    const spine = book.spine as unknown as { length: number; get(index: number): SpineSection | null };
    const find = ({ query, caseSensitive }: FindParams) => {
      const at = (rendition as Rendition & { location?: { start?: { index?: number } } }).location?.start;
      if (!at) return;
      if (!query || query.length < MIN_EPUB_QUERY) {
        clear();
        return;
      }
      stop();
      unhighlight();
      matches.current = [];
      setCounts({ findState: FindState.PENDING, total: 0, current: 0 });
      const work: SearchWork = {
        query,
        caseSensitive,
        bookKey: bookKeyOf(book),
        spineLength: spine.length,
        startIndex: at.index ?? 0,
        steps: 0,
        matches: [],
      };
      const finishWith = (done: SearchWork) => {
        if (task.current !== running) return;
        matches.current = done.matches;
        setCounts((previous) => ({ ...previous, findState: done.matches.length ? FindState.FOUND : FindState.NOT_FOUND, total: done.matches.length }));
        if (done.matches.length && !shown.current) show(0);
      };
      const running: Task<SearchWork> = new Task<SearchWork>({
        work,
        minStepMs: EPUB_STEP_MS,
        wait: (ms) => setTimeoutOnWorker(ms).promise,
        step: async (current) => {
          if (current.steps >= current.spineLength) return undefined;
          const index = sectionAtStep(current.steps, current.startIndex, current.spineLength);
          const key = matchCacheKey(current.bookKey, index, current.caseSensitive, current.query);
          let found = cachedMatches(key);
          if (!found) {
            const section = spine.get(index);
            if (!section) return { ...current, steps: current.steps + 1 };
            try {
              await section.load(book.load.bind(book));
              found = section.document ? findInSection(section.document, (range) => section.cfiFromRange(range), current.query, current.caseSensitive) : [];
            } catch (error) {
              // A section that cannot be read ends the search with what was found.
              lmfLogger.warn('The search stopped at a section it could not read', error);
              running.finish();
              return undefined;
            } finally {
              section.unload();
            }
            cacheMatches(key, found);
          }
          return { ...current, steps: current.steps + 1, matches: [...current.matches, ...found.map((match) => ({ ...match, section: index }))] };
        },
        onProgress: (progress) => {
          if (task.current !== running) return;
          matches.current = progress.matches;
          setCounts((previous) => ({ ...previous, findState: progress.matches.length ? FindState.FOUND : FindState.PENDING, total: progress.matches.length }));
        },
        onFinish: finishWith,
      });
      task.current = running;
      void running.start();
    };
    const step = (direction: 1 | -1) => {
      const list = matches.current;
      if (!list.length) return;
      const current = shown.current?.index;
      let next: number;
      if (current === undefined) next = 0;
      else if (direction === 1) next = current + 1 >= list.length ? 0 : current + 1;
      else next = current - 1 < 0 ? list.length - 1 : current - 1;
      if (next === current) return;
      show(next);
    };
    return {
      find,
      findNext: () => step(1),
      findPrevious: () => step(-1),
      reset: clear,
      totalMatchCount: counts.total,
      currentMatchCount: counts.current,
      findState: counts.findState,
    };
  }, [book, rendition, counts, clear, stop, unhighlight, show]);
}
