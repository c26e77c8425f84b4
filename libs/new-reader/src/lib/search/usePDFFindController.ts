// The PDF book's search: a thin layer over the engine's find controller, which searches the pages' text
// itself and has the page views on the same bus highlight the matches.
import * as React from 'react';
import type { PDFExtras } from '../pdf/pdfExtras';
import { FindState, type FindController, type FindParams, type FindStateValue } from './findTypes';

// The engine waits a while of its own before a search of an empty type; the typing delay has already
// waited, so a new search goes by a type of its own and starts at once.
const NEW_SEARCH = 'find';

interface Running {
  query: string | string[];
  caseSensitive: boolean;
  phraseSearch: boolean;
  highlightAll: boolean;
}

interface Counts {
  findState?: FindStateValue;
  total?: number;
  current?: number;
}

/** The query the engine is given: as typed, or with "Whole phrase" off the list of its words, any of which matches. */
export function pdfQuery(query: string, phraseSearch: boolean): string | string[] {
  if (phraseSearch) return query;
  return query.split(/\s+/).filter(Boolean);
}

/** Whether a new find only changes the highlighting of the search under way. */
export function onlyHighlightingChanged(running: Running | undefined, next: Running): boolean {
  return (
    !!running &&
    JSON.stringify(running.query) === JSON.stringify(next.query) &&
    running.caseSensitive === next.caseSensitive &&
    running.phraseSearch === next.phraseSearch &&
    running.highlightAll !== next.highlightAll
  );
}

export function usePDFFindController(extras: Partial<PDFExtras>): FindController | undefined {
  const { eventBus, pdfFindController } = extras;
  const [counts, setCounts] = React.useState<Counts>({});
  const running = React.useRef<Running | undefined>(undefined);

  React.useEffect(() => {
    if (!eventBus) return;
    running.current = undefined;
    setCounts({});
    const onCount = ({ matchesCount }: { matchesCount: { current: number; total: number } }) =>
      setCounts((previous) => ({ ...previous, current: matchesCount.current, total: matchesCount.total }));
    const onState = ({ state, matchesCount }: { state: FindStateValue; matchesCount?: { current: number; total: number } }) => {
      if (!running.current) return;
      setCounts((previous) => ({
        findState: state,
        current: matchesCount?.current ?? previous.current,
        total: matchesCount?.total ?? previous.total,
      }));
    };
    eventBus.on('updatefindmatchescount', onCount);
    eventBus.on('updatefindcontrolstate', onState);
    return () => {
      eventBus.off('updatefindmatchescount', onCount);
      eventBus.off('updatefindcontrolstate', onState);
    };
  }, [eventBus]);

  return React.useMemo<FindController | undefined>(() => {
    if (!eventBus || !pdfFindController) return undefined;
    const send = (type: string, search: Running, findPrevious = false) =>
      eventBus.dispatch('find', {
        source: null,
        type,
        query: search.query,
        caseSensitive: search.caseSensitive,
        entireWord: false,
        highlightAll: search.highlightAll,
        findPrevious,
        // Diacritics are ignored: café finds cafe.
        matchDiacritics: false,
      });
    const reset = () => {
      running.current = undefined;
      eventBus.dispatch('findbarclose', { source: null });
      setCounts({});
    };
    return {
      find({ query = '', caseSensitive, highlightAll, phraseSearch = true }: FindParams) {
        if (!query.trim()) return reset();
        const next: Running = { query: pdfQuery(query, phraseSearch), caseSensitive, phraseSearch, highlightAll };
        const redraw = onlyHighlightingChanged(running.current, next);
        running.current = next;
        if (redraw) send('highlightallchange', next);
        else {
          setCounts({ findState: FindState.PENDING });
          send(NEW_SEARCH, next);
        }
      },
      findNext() {
        if (running.current) send('again', running.current);
      },
      findPrevious() {
        if (running.current) send('again', running.current, true);
      },
      reset,
      totalMatchCount: counts.total,
      currentMatchCount: counts.current,
      findState: counts.findState,
    };
  }, [eventBus, pdfFindController, counts]);
}
