import { restApi } from '@lumenleaf/api-client';
import { USER_PREF_REALM } from '@lumenleaf/data';
import { fireAndLog, getReaderAnalyticsContext, recordUsage } from '../core/analyticsContext';
import { createAppThunk, tokenOf } from '../core/createAppThunk';
import type { NativeInterceptorStatus } from './applicationSlice';

/** Saves a default annotation style: at once in the store, and sent without waiting for the answer. */
export const updateAnnoPrefs = createAppThunk(
  'application/updateAnnoPrefs',
  async ({ type, data }: { type: string; data: unknown }, { getState }) => {
    const annoPrefs = { ...(getState().ApplicationState.userPrefs.annoPrefs as Record<string, unknown>), [type]: data };
    recordUsage('Webapp/AnnotationPreferencesUpdated', () => ({ preferences: annoPrefs, ...getReaderAnalyticsContext(getState) }));
    const now = new Date();
    const write = { tags: { realm: USER_PREF_REALM }, state: { annoPrefs }, date: now.toISOString(), version: '3' };
    fireAndLog(restApi.updateAppStates(tokenOf(getState()), [write], now.getTime()));
    return { type, data };
  },
);

export const updateNativeInterceptor = createAppThunk(
  'application/updateNativeInterceptor',
  async (status: NativeInterceptorStatus) => status,
);
