// The library's display settings ("home", key HomeSettingsState; kept across restarts and sign-outs).
import { createSlice, type PayloadAction } from '@reduxjs/toolkit';

/** Any other value keeps the cloud in its alphabetical place. */
export type SpecialCloudPosition = 'top' | 'bottom' | 'hide' | (string & {});

export interface HomeSettingsState {
  tileSize: 'small' | 'medium' | 'large';
  myInteractiveLoginsPosition: SpecialCloudPosition;
  myPurchasesCloudPosition: SpecialCloudPosition;
  hideTitle: boolean;
  hideEmptyClouds: boolean;
  layout: 'grid' | 'list';
}
export type HomeSettings = HomeSettingsState;

const initialState: HomeSettingsState = {
  tileSize: 'medium',
  myInteractiveLoginsPosition: 'bottom',
  myPurchasesCloudPosition: 'bottom',
  hideTitle: true,
  hideEmptyClouds: false,
  layout: 'grid',
};

const slice = createSlice({
  name: 'home',
  initialState,
  reducers: {
    updateHomeSettings(state, action: PayloadAction<Partial<HomeSettingsState>>) {
      Object.assign(state, action.payload);
    },
  },
});

export const homeSettingsReducer = slice.reducer;
export const homeSettingsActions = slice.actions;
export const homeSettingsSelectors = {
  getSettings: (state: { HomeSettingsState: HomeSettingsState }) => state.HomeSettingsState,
};
