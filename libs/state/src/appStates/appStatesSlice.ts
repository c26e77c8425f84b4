// The user's synced app states ("appStates", key AppStatesState): written optimistically, rolled back
// when refused, and overlaid on every read while a write is still out, so a reload never loses one.
import { createSlice } from '@reduxjs/toolkit';
import { apiRefusal, checkedLists, getAllResult, restApi, type AppState, type AppStateTags, type GetAll } from '@lumenleaf/api-client';
import { createAppThunk, tokenOf } from '../core/createAppThunk';
import type { LoadStatus } from '../core/loadStatus';
import type { RootState } from '../core/storeState';
import type { LoadArguments } from '../library/bulkRead';
import { bulkReadBody } from '../library/bulkRead';

export interface PendingWrite {
  tags: AppStateTags;
  /** The state before the write; absent when there was no such app state. */
  previous?: Record<string, unknown>;
  /** The written state as JSON text. */
  wrote: string;
}

export interface AppStatesState {
  appStates: AppState[];
  status: LoadStatus;
  loadRequestId?: string;
  /** The user whose whole set `appStates` is; absent after a partial read or before any read succeeded. */
  loadedForUserId?: string;
  pendingWrites: Record<string, PendingWrite>;
}

const initialState: AppStatesState = { appStates: [], status: 'idle', pendingWrites: {} };

/** Two app states are one exactly when their tags have the same members with the same values. */
export function sameTags(a: Readonly<Record<string, string>>, b: Readonly<Record<string, string>>): boolean {
  const keys = Object.keys(a);
  return keys.length === Object.keys(b).length && keys.every((key) => Object.hasOwn(b, key) && a[key] === b[key]);
}

function findByTags(appStates: readonly AppState[], tags: AppStateTags): AppState | undefined {
  return appStates.find((appState) => sameTags(appState.tags, tags));
}

function putState(appStates: AppState[], tags: AppStateTags, state: Record<string, unknown>): void {
  const stored = findByTags(appStates, tags);
  if (stored) stored.state = state;
  else appStates.push({ tags, state, version: '3' });
}

const getAppStates = createAppThunk(
  'appStates/getAppStates',
  async (args: Pick<LoadArguments, 'filterBookIds' | 'userEmail'> = {}, { getState }) => {
    const userId = getState().AuthState.user.id ?? undefined;
    const body = bulkReadBody({ appStateOpts: { get: true } }, args);
    const result = await getAllResult<GetAll>(await restApi.getAll(tokenOf(getState()), body), 'Your saved settings');
    if (!Array.isArray(result.appStates)) throw new Error("Your saved settings couldn't be loaded");
    const { appStates = [] } = checkedLists<GetAll>(result, 'Your saved settings', ['appStates'], 'empty');
    const whole = args.filterBookIds === undefined && args.userEmail === undefined;
    return { appStates, forUserId: whole ? userId : undefined };
  },
);

export interface AppStateWrite {
  tags: AppStateTags;
  state: Record<string, unknown>;
}

const updateAppState = createAppThunk<{ tags: AppStateTags; state: Record<string, unknown>; date: string }, AppStateWrite, { rejectValue: { status?: number } }>(
  'appStates/updateAppState',
  async ({ tags, state }, { getState, rejectWithValue }) => {
    const now = new Date();
    const date = now.toISOString();
    let response: Response;
    try {
      response = await restApi.updateAppStates(tokenOf(getState()), [{ tags, state, date, version: '3' }], now.getTime());
    } catch (error) {
      const status = (error as { status?: unknown } | null)?.status;
      return rejectWithValue({ status: typeof status === 'number' ? status : undefined });
    }
    if (!response.ok || (await apiRefusal(response))) return rejectWithValue({ status: response.status });
    return { tags, state, date };
  },
  {
    // The state before the write must be read before the pending phase replaces it.
    getPendingMeta: ({ arg }, { getState }) => ({ previous: findByTags(getState().AppStatesState.appStates, arg.tags)?.state }),
  },
);

const slice = createSlice({
  name: 'appStates',
  initialState,
  reducers: {
    clearAppStates() {
      return initialState;
    },
  },
  extraReducers: (builder) => {
    builder
      .addCase(getAppStates.pending, (state, { meta }) => {
        if (state.status !== 'loaded') state.status = 'loading';
        state.loadRequestId = meta.requestId;
      })
      .addCase(getAppStates.fulfilled, (state, { payload, meta }) => {
        if (meta.requestId !== state.loadRequestId) return;
        const appStates = payload.appStates.map((appState) => ({ ...appState }));
        for (const write of Object.values(state.pendingWrites)) putState(appStates, write.tags, JSON.parse(write.wrote) as Record<string, unknown>);
        state.appStates = appStates;
        state.status = 'loaded';
        state.loadedForUserId = payload.forUserId;
      })
      .addCase(getAppStates.rejected, (state, { meta }) => {
        if (meta.requestId !== state.loadRequestId) return;
        if (state.status !== 'loaded') state.status = 'failed';
      })
      .addCase(updateAppState.pending, (state, { meta }) => {
        const { tags, state: written } = meta.arg;
        putState(state.appStates, tags, written);
        const { previous } = meta as typeof meta & { previous?: Record<string, unknown> };
        state.pendingWrites[meta.requestId] = { tags, previous, wrote: JSON.stringify(written) };
      })
      .addCase(updateAppState.fulfilled, (state, { meta }) => {
        delete state.pendingWrites[meta.requestId];
      })
      .addCase(updateAppState.rejected, (state, { meta }) => {
        const write = state.pendingWrites[meta.requestId];
        if (!write) return;
        delete state.pendingWrites[meta.requestId];
        const index = state.appStates.findIndex((appState) => sameTags(appState.tags, write.tags));
        if (index < 0 || JSON.stringify(state.appStates[index]!.state) !== write.wrote) return;
        if (write.previous === undefined) state.appStates.splice(index, 1);
        else state.appStates[index]!.state = write.previous;
      });
  },
});

export const appStatesReducer = slice.reducer;
export const appStatesActions = { ...slice.actions, asyncActions: { getAppStates, updateAppState } };

type AppStatesView = Pick<RootState, 'AppStatesState' | 'AuthState'>;
export const appStatesSelectors = {
  getAppStates: (state: Pick<RootState, 'AppStatesState'>) => state.AppStatesState.appStates,
  getAppStatesStatus: (state: Pick<RootState, 'AppStatesState'>) => state.AppStatesState.status,
  /** Whether the signed-in user's whole set is here, so a missing app state really is missing. */
  getAppStatesLoaded: (state: AppStatesView) => {
    const userId = state.AuthState.user.id;
    return state.AppStatesState.status === 'loaded' && !!userId && state.AppStatesState.loadedForUserId === userId;
  },
  getAppStatesFailed: (state: Pick<RootState, 'AppStatesState'>) => state.AppStatesState.status === 'failed',
};
