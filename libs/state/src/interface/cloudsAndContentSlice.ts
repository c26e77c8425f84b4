// The library's scroll position ("cloudsAndContent", key CloudsAndContentState), stored before an item
// opens and restored when the user comes back.
import { createSlice, type PayloadAction } from '@reduxjs/toolkit';

export interface ScrollPosition {
  /** The library's vertical offset. */
  containerPosition: number;
  /** The cloud whose row was scrolled, and that row's sideways offset. */
  cloudId: string | null;
  cloudPosition: number;
  [member: string]: unknown;
}

export interface CloudsAndContentState {
  scrollPosition: ScrollPosition;
}

const initialState: CloudsAndContentState = { scrollPosition: { containerPosition: 0, cloudId: null, cloudPosition: 0 } };

const slice = createSlice({
  name: 'cloudsAndContent',
  initialState,
  reducers: {
    updateScrollPosition(state, action: PayloadAction<ScrollPosition>) {
      state.scrollPosition = action.payload;
    },
  },
});

export const cloudsAndContentReducer = slice.reducer;
export const cloudsAndContentActions = slice.actions;
export const cloudsAndContentSelectors = {
  getCloudsAndContentState: (state: { CloudsAndContentState: CloudsAndContentState }) => state.CloudsAndContentState,
};
