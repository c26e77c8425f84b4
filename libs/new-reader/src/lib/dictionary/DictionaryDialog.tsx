// The dictionary's dialog: the selected text captured as it opens, looked up on the API server and shown
// as the definition streams in. Every query gets a lookup of its own, so nothing of the last one shows.
import * as React from 'react';
import { trackEvent } from '@lumenleaf/common';
import { LoadingIcon } from '@lumenleaf/component-library';
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '@lumenleaf/design-system';
import { authSelectors } from '@lumenleaf/state';
import type { SelectionState } from '../selection/TextSelectionProvider';
import { useReaderSelector } from '../store/hooks';
import { dictionaryDescription, isUsableQuery } from './dictionaryQuery';
import { lookUp } from './lookUp';

const FAILED_TEXT = 'Couldn\u2019t look that up. Check your connection and try again.';

export interface DictionarySearchProps {
  query: string;
  loading: boolean;
  definition: string;
  error?: string;
  /** The answer has been read to its end. */
  finished?: boolean;
}

export function DictionarySearch({ loading, definition, error, finished }: DictionarySearchProps) {
  if (loading) return <LoadingIcon loading position="relative" />;
  if (error) return <h3 className="lmf-py-4 lmf-text-center lmf-text-base lmf-font-semibold">{error}</h3>;
  if (finished && definition.trim() === '') return <p className="lmf-text-[14px] lmf-text-muted-foreground">No definition found.</p>;
  return (
    <div className="lmf-whitespace-pre-wrap lmf-text-[14px]" data-definition>
      {definition}
    </div>
  );
}

interface Lookup {
  loading: boolean;
  definition: string;
  error?: string;
  finished: boolean;
}

export function DictionaryPopover({ query }: { query: string }) {
  const token = useReaderSelector(authSelectors.getAccessToken);
  const [lookup, setLookup] = React.useState<Lookup>({ loading: true, definition: '', finished: false });
  React.useEffect(() => {
    const abort = new AbortController();
    setLookup({ loading: true, definition: '', finished: false });
    trackEvent('Webapp/DictionaryUsed', { query });
    lookUp(query, token, {
      onAnswer: () => !abort.signal.aborted && setLookup((now) => ({ ...now, loading: false })),
      onText: (piece) => !abort.signal.aborted && setLookup((now) => ({ ...now, definition: now.definition + piece })),
    }, abort.signal).then(
      (whole) => {
        if (abort.signal.aborted) return;
        setLookup((now) => ({ ...now, loading: false, finished: true }));
        trackEvent('Webapp/DictionaryResultShown', { query, result: whole });
      },
      (error: unknown) => {
        if (abort.signal.aborted) return;
        console.error('The dictionary lookup failed', error);
        // Whatever arrived before the failure gives way to the message.
        setLookup({ loading: false, definition: '', error: FAILED_TEXT, finished: true });
      },
    );
    return () => abort.abort();
    // A new token looks the query up again; its text replaces what was shown.
  }, [query, token]);
  return <DictionarySearch query={query} {...lookup} />;
}

export interface ConnectedDictionaryDialogProps {
  open: boolean;
  onClose(): void;
  selectionState: SelectionState | undefined;
}

export function ConnectedDictionaryDialog({ open, onClose, selectionState }: ConnectedDictionaryDialogProps) {
  // Captured in the render that opens the dialog: opening it can clear the selection, and a lookup must
  // never start with the word looked up before.
  const [opened, setOpened] = React.useState(false);
  const [query, setQuery] = React.useState('');
  if (open !== opened) {
    setOpened(open);
    setQuery(open ? (selectionState?.selectedText ?? '').trim() : '');
  }
  return (
    <Dialog open={open} onOpenChange={(next) => !next && onClose()}>
      <DialogContent className="lmf-z-[1100] lmf-flex lmf-max-h-[80vh] lmf-max-w-[28rem] lmf-flex-col">
        <DialogHeader>
          <DialogTitle>Dictionary</DialogTitle>
          <DialogDescription className="lmf-line-clamp-3">{dictionaryDescription(query)}</DialogDescription>
        </DialogHeader>
        {open && isUsableQuery(query) && (
          <div className="lmf-min-h-0 lmf-flex-1 lmf-overflow-y-auto" aria-live="polite">
            <DictionaryPopover key={query} query={query} />
          </div>
        )}
      </DialogContent>
    </Dialog>
  );
}
