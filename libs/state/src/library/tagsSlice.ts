// The user's tags ("tags", key TagsState); they arrive with the delta poll.
import { createSlice, original, type PayloadAction } from '@reduxjs/toolkit';
import type { Tag } from '@lumenleaf/api-client';
import { mergeChangedList } from '../core/mergeChanges';
import type { RootState } from '../core/storeState';

export interface TagsState {
  tags: Tag[];
}

const initialState: TagsState = { tags: [] };

const slice = createSlice({
  name: 'tags',
  initialState,
  reducers: {
    clearTags() {
      return initialState;
    },
    deltaTags(state, action: PayloadAction<Tag[] | undefined>) {
      state.tags = mergeChangedList(original(state.tags) ?? [], action.payload);
    },
  },
});

export const tagsReducer = slice.reducer;
export const tagsActions = slice.actions;
export const tagsSelectors = {
  getTags: (state: Pick<RootState, 'TagsState'>) => state.TagsState.tags,
};
