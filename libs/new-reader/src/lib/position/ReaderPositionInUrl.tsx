// Keeps the address's `p` on the place being read and follows changes of `p` the reader did not make
// (Back, Forward, a link to another place of the same book). A new path starts afresh.
import * as React from 'react';
import { useLocation, useNavigate, useNavigationType } from 'react-router-dom';
import { useDocumentWithExtras } from '../document/DocumentWithExtrasContext';
import { readerActions, readerSelectors, useReaderDispatch, useReaderSelector } from '../store/hooks';
import { createPositionTracker, FROM_READER_POSITION, isReaderPositionWrite, type PositionTracker } from './positionTracker';

/** The place being read: a PDF's page number, an EPUB's start of what is shown as saved. */
function useReaderPlace(): string | undefined {
  const { type, location } = useDocumentWithExtras();
  const saved = useReaderSelector((state) => readerSelectors.getViewState(state).location);
  return type === 'EPUB' ? saved : type === 'PDF' ? location : undefined;
}

function PositionInUrl() {
  const place = useReaderPlace();
  const location = useLocation();
  const navigationType = useNavigationType();
  const navigate = useNavigate();
  const dispatch = useReaderDispatch();
  const latest = React.useRef({ location, navigate });
  latest.current = { location, navigate };
  const placeBefore = React.useRef(place);
  const [tracker] = React.useState<PositionTracker>(() =>
    createPositionTracker({
      placeBefore: placeBefore.current,
      query: () => latest.current.location.search,
      write: (search) => {
        const { location: now, navigate: go } = latest.current;
        // Back or Forward changes the address before the router renders it: a place that settles in
        // between would replace the entry just gone to (the clouds, say) with this book.
        if (window.location.pathname !== now.pathname) return;
        go({ pathname: now.pathname, search, hash: now.hash }, { replace: true, state: { [FROM_READER_POSITION]: true } });
      },
      go: (target) => dispatch(readerActions.updateDocumentControl({ type: 'changeLocation', payload: { location: target } })),
    }),
  );
  React.useEffect(() => () => tracker.dispose(), [tracker]);
  React.useEffect(() => tracker.placeReported(place), [tracker, place]);

  const seen = React.useRef(location.search);
  React.useEffect(() => {
    if (location.search === seen.current) return;
    seen.current = location.search;
    tracker.queryChanged(navigationType === 'REPLACE' && isReaderPositionWrite(location.state));
  }, [tracker, location.search, location.state, navigationType]);
  return null;
}

export function ReaderPositionInUrl() {
  const { pathname } = useLocation();
  return <PositionInUrl key={pathname} />;
}
