// The in-book search ("search", key SearchState). The options are kept across restarts and sign-outs;
// the searched text is not kept past a sign-out, so the next person on a shared device never sees it.
import { createSlice, type PayloadAction } from '@reduxjs/toolkit';

export interface SearchState {
  query: string;
  matchCount: number;
  currentMatchCount: number;
  caseSensitive: boolean;
  highlightAll: boolean;
  /** The find engine's state number. */
  findState?: number;
  open: boolean;
  phraseSearch: boolean;
}

const initialState: SearchState = {
  query: '',
  matchCount: 0,
  currentMatchCount: 0,
  caseSensitive: false,
  highlightAll: false,
  open: false,
  phraseSearch: true,
};

const SIGN_OUT_STARTED = 'auth/logout/pending';

const slice = createSlice({
  name: 'search',
  initialState,
  reducers: {
    setSearchQuery(state, action: PayloadAction<string>) {
      state.query = action.payload;
    },
    togglePhraseSearch(state) {
      state.phraseSearch = !state.phraseSearch;
    },
    toggleCaseSensitive(state) {
      state.caseSensitive = !state.caseSensitive;
    },
    toggleHighlightAll(state) {
      state.highlightAll = !state.highlightAll;
    },
    setOpen(state, action: PayloadAction<boolean>) {
      state.open = action.payload;
    },
    setFindState(state, action: PayloadAction<number | undefined>) {
      state.findState = action.payload;
    },
    setCurrentMatchCount(state, action: PayloadAction<{ current: number; total: number } | number>) {
      if (typeof action.payload === 'number') state.currentMatchCount = action.payload;
      else {
        state.currentMatchCount = action.payload.current;
        state.matchCount = action.payload.total;
      }
    },
    setCloseAndClear() {
      return initialState;
    },
  },
  extraReducers: (builder) => {
    builder.addMatcher(
      (action) => action.type === SIGN_OUT_STARTED,
      (state) => ({ ...initialState, caseSensitive: state.caseSensitive, highlightAll: state.highlightAll, phraseSearch: state.phraseSearch }),
    );
  },
});

export const searchReducer = slice.reducer;
export const searchActions = slice.actions;
export const searchSelectors = {
  getSearchData: (state: { SearchState: SearchState }) => state.SearchState,
};
