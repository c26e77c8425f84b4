import { getDeltaAll } from '../library/deltaAll';
import type { RootState } from '../core/storeState';
import { applicationSlice } from './applicationSlice';
import { updateAnnoPrefs, updateNativeInterceptor } from './applicationThunks';

export const applicationReducer = applicationSlice.reducer;
export const applicationActions = { ...applicationSlice.actions, asyncActions: { updateAnnoPrefs, updateNativeInterceptor, getDeltaAll } };

type ApplicationView = Pick<RootState, 'ApplicationState'>;
export const applicationSelectors = {
  /** The whole slice; the name is spelt so. */
  getApplcationState: (state: ApplicationView) => state.ApplicationState,
  getUserPrefs: (state: ApplicationView) => state.ApplicationState.userPrefs,
  getAppConfig: (state: ApplicationView) => state.ApplicationState.config,
};
