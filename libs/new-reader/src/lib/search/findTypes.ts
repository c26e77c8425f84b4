// What a search over the open book is asked and answers, the same for both kinds of book.

export interface FindParams {
  query?: string;
  caseSensitive: boolean;
  highlightAll: boolean;
  phraseSearch?: boolean;
}

/** The find states; WRAPPED is the engine's and never produced by the reader's own search. */
export const FindState = { FOUND: 0, NOT_FOUND: 1, WRAPPED: 2, PENDING: 3 } as const;
export type FindStateValue = (typeof FindState)[keyof typeof FindState];

export interface FindController {
  find(params: FindParams): void;
  findNext(): void;
  findPrevious(): void;
  reset(): void;
  totalMatchCount?: number;
  /** The match shown, from 1; 0 while none is. */
  currentMatchCount?: number;
  findState?: FindStateValue;
}

/** Typing waits this long before a search starts. */
export const SEARCH_DELAY = 200;
