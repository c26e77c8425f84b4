// The search bar: takes the top bar's row while open, searches as the reader types and steps through
// the matches.
import * as React from 'react';
import { ChevronDown, ChevronUp, Loader2, SlidersHorizontal, X } from 'lucide-react';
import { Button, Input, Label, Popover, PopoverContent, PopoverTrigger, Switch, Tooltip, TooltipContent, TooltipTrigger } from '@lumenleaf/design-system';
import { searchActions, searchSelectors } from '@lumenleaf/state';
import { useDocumentWithExtras } from '../document/DocumentWithExtrasContext';
import { useReaderDispatch, useReaderSelector } from '../store/hooks';
import { SEARCH_DELAY } from './findTypes';
import { matchStatus, NO_MATCHES } from './matchStatus';

const LAYER = 'lmf-z-[1300]';

function WithTooltip({ text, children }: { text: string; children: React.ReactElement }) {
  return (
    <Tooltip>
      <TooltipTrigger asChild>{children}</TooltipTrigger>
      <TooltipContent className={LAYER}>{text}</TooltipContent>
    </Tooltip>
  );
}

function OptionSwitch({ id, label, checked, onChange }: { id: string; label: string; checked: boolean; onChange(): void }) {
  return (
    <div className="lmf-flex lmf-items-center lmf-justify-between lmf-gap-3">
      <Label htmlFor={id}>{label}</Label>
      <Switch id={id} checked={checked} onCheckedChange={onChange} />
    </div>
  );
}

export function SearchBar() {
  const dispatch = useReaderDispatch();
  const { query, caseSensitive, highlightAll, phraseSearch, open } = useReaderSelector(searchSelectors.getSearchData);
  const { findController, type } = useDocumentWithExtras();
  const controller = React.useRef(findController);
  controller.current = findController;
  const input = React.useRef<HTMLInputElement>(null);

  React.useEffect(() => {
    if (!open) return;
    input.current?.focus();
    input.current?.select();
  }, [open]);

  // Search as you type: the controller is read when the timer fires, so a new controller (one comes with
  // every count) starts nothing.
  React.useEffect(() => {
    if (!open || !query) return;
    const timer = setTimeout(() => controller.current?.find({ query, caseSensitive, highlightAll, phraseSearch }), SEARCH_DELAY);
    return () => clearTimeout(timer);
  }, [open, query, caseSensitive, highlightAll, phraseSearch]);

  const close = () => {
    controller.current?.reset();
    dispatch(searchActions.setCloseAndClear());
  };
  const status = matchStatus(query, findController);
  const total = findController?.totalMatchCount ?? 0;
  const canStep = total > 0 && !(status.kind === 'text' && status.text === NO_MATCHES);
  const pdf = type === 'PDF';

  return (
    <div className="lmf-flex lmf-h-10 lmf-w-full lmf-items-center lmf-gap-1 lmf-px-2" role="search">
      <Input
        ref={input}
        name="query"
        type="search"
        placeholder="Search this book"
        aria-label="Search this book"
        autoComplete="off"
        className="lmf-h-8 lmf-min-w-0 lmf-flex-1"
        value={query}
        onChange={(event) => {
          dispatch(searchActions.setSearchQuery(event.target.value));
          // An emptied field clears the matches at once.
          if (!event.target.value) controller.current?.reset();
        }}
        onKeyDown={(event) => {
          if (event.key === 'Enter') {
            event.preventDefault();
            if (event.shiftKey) controller.current?.findPrevious();
            else controller.current?.findNext();
          } else if (event.key === 'Escape') {
            event.preventDefault();
            event.stopPropagation();
            close();
          }
        }}
      />
      <span role="status" className="lmf-min-w-[4.5rem] lmf-whitespace-nowrap lmf-text-center lmf-text-sm lmf-text-muted-foreground">
        {status.kind === 'pending' && <Loader2 className="lmf-inline lmf-h-4 lmf-w-4 lmf-animate-spin" aria-label="Searching" />}
        {status.kind === 'text' && status.text}
      </span>
      <WithTooltip text="Previous match (Shift+Enter)">
        <Button variant="ghost" size="icon" aria-label="Previous match" disabled={!canStep} onClick={() => controller.current?.findPrevious()}>
          <ChevronUp className="lmf-h-4 lmf-w-4" aria-hidden />
        </Button>
      </WithTooltip>
      <WithTooltip text="Next match (Enter)">
        <Button variant="ghost" size="icon" aria-label="Next match" disabled={!canStep} onClick={() => controller.current?.findNext()}>
          <ChevronDown className="lmf-h-4 lmf-w-4" aria-hidden />
        </Button>
      </WithTooltip>
      <Popover>
        <PopoverTrigger asChild>
          <Button variant="ghost" size="icon" aria-label="Search options">
            <SlidersHorizontal className="lmf-h-4 lmf-w-4" aria-hidden />
          </Button>
        </PopoverTrigger>
        <PopoverContent className={`${LAYER} lmf-grid lmf-w-64 lmf-gap-3`} align="end">
          <OptionSwitch id="lmf-search-case" label="Match case" checked={caseSensitive} onChange={() => dispatch(searchActions.toggleCaseSensitive())} />
          {pdf && (
            <>
              <OptionSwitch id="lmf-search-all" label="Highlight all" checked={highlightAll} onChange={() => dispatch(searchActions.toggleHighlightAll())} />
              <OptionSwitch
                id="lmf-search-phrase"
                label="Whole phrase (off: any of the words)"
                checked={phraseSearch}
                onChange={() => dispatch(searchActions.togglePhraseSearch())}
              />
            </>
          )}
        </PopoverContent>
      </Popover>
      <WithTooltip text="Close search (Esc)">
        <Button variant="ghost" size="icon" aria-label="Close search" onClick={close}>
          <X className="lmf-h-4 lmf-w-4" aria-hidden />
        </Button>
      </WithTooltip>
    </div>
  );
}
