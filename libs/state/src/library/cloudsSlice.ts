// The user's clouds by id, the school's clouds, and whether the user may create clouds ("clouds", key
// CloudsState).
import { createSelector, createSlice, original, type PayloadAction } from '@reduxjs/toolkit';
import {
  checkedLists,
  ensureOkResponse,
  markRefusal,
  restApi,
  type Cloud,
  type CloudPermissions,
  type Envelope,
  type GetAll,
} from '@lumenleaf/api-client';
import { cloudBookIds, cloudHasBook } from '@lumenleaf/data';
import { createAppThunk, tokenOf } from '../core/createAppThunk';
import { loadFailed, loadStarted, type LoadStatus } from '../core/loadStatus';
import { mergeChangedMap } from '../core/mergeChanges';
import type { RootState } from '../core/storeState';
import { bulkReadBody, loadLibrary, wantedOpts, type LoadArguments } from './bulkRead';

export interface CloudsState {
  clouds: Record<string, Cloud>;
  institutionClouds: Record<string, Cloud>;
  /** Absent until the first load. */
  permissions?: { canAddCloud: boolean };
  status: LoadStatus;
  loadRequestId?: string;
  /** The code of the last load's failure (`NOTHING_SAVED`, offline with no copy), until a load succeeds. */
  failureCode?: string;
}

const initialState: CloudsState = { clouds: {}, institutionClouds: {}, status: 'idle' };

interface CloudsAnswer {
  clouds: Cloud[];
  permissions?: { canAddCloud: boolean };
}

function withPermissions(clouds: Cloud[] | undefined, permissions: Record<string, CloudPermissions> | undefined): Cloud[] {
  return (clouds ?? []).map((cloud) => ({ ...cloud, permissions: permissions?.[cloud.id] }));
}

function byId(clouds: readonly Cloud[]): Record<string, Cloud> {
  const map: Record<string, Cloud> = {};
  for (const cloud of clouds) map[cloud.id] = cloud;
  return map;
}

const getClouds = createAppThunk('clouds/getClouds', async (args: LoadArguments = {}, { getState, dispatch }): Promise<CloudsAnswer> => {
  const body = bulkReadBody({ cloudOpts: wantedOpts('-updated', args) }, args);
  const result = await loadLibrary(getState, dispatch, body, 'My clouds', ['clouds']);
  return { clouds: withPermissions(result.clouds, result.cloudPermissions), permissions: result.permissions };
});

// The school's clouds are not part of the delta, so this read leaves the delta stamps alone: moving them
// would skip changes of books and clouds made since the last full load.
const getInstitutionClouds = createAppThunk('clouds/getInstitutionClouds', async (_: void, { getState }): Promise<CloudsAnswer> => {
  const body = bulkReadBody({ schoolCloudOpts: wantedOpts('-updated') });
  const response = await restApi.getAll(tokenOf(getState()), body);
  const answer = (await response.json().catch(() => undefined)) as Envelope<GetAll> | undefined;
  const result = answer?.result;
  if (!Array.isArray(result?.schoolClouds)) throw new Error(`School clouds couldn't be loaded (${response.status})`);
  const { schoolClouds } = checkedLists<GetAll>(result, 'School clouds', ['schoolClouds'], 'empty');
  return { clouds: withPermissions(schoolClouds, result.cloudPermissions), permissions: result.permissions };
});

export interface NewCloud {
  name: string;
  description?: string;
  members: string[];
  admins: string[];
  books: string[];
  addBookAdminOnly?: boolean;
  [member: string]: unknown;
}

const addCloud = createAppThunk('clouds/addCloud', async (fields: NewCloud, { getState }) => {
  const response = await ensureOkResponse(await restApi.addCloud(tokenOf(getState()), fields)).catch((error: unknown) => {
    throw markRefusal(error);
  });
  const answer = (await response.json().catch(() => undefined)) as Envelope<{ id?: string }> | undefined;
  const id = answer?.result?.id;
  if (!id) throw new Error('The cloud could not be created: the server gave it no id');
  const permissions: CloudPermissions = { cloudId: id, canEdit: true, canAddContent: true, canRemoveContent: true, canDelete: true };
  return { ...fields, id, permissions };
});

export type CloudUpdate = Partial<Cloud> & { id: string };

const updateCloud = createAppThunk('clouds/updateCloud', async (update: CloudUpdate, { getState }) => {
  const stored = getState().CloudsState.clouds[update.id];
  if (!stored) throw new Error(`Cloud ${update.id} not found in state, cannot update.`);
  const merged = { ...stored, ...update };
  const body = {
    name: merged.name,
    description: merged.description,
    members: merged.members,
    admins: merged.admins,
    books: update.books ?? cloudBookIds(stored),
    archivedFor: merged.archivedFor ?? [],
    addBookAdminOnly: merged.addBookAdminOnly ?? false,
    persistent: merged.persistent ?? false,
    customBookSortOrder: merged.customBookSortOrder ?? false,
    extConfig: merged.extConfig ?? {},
  };
  await ensureOkResponse(await restApi.updateCloud(tokenOf(getState()), update.id, body)).catch((error: unknown) => {
    throw markRefusal(error);
  });
  return update;
});

const deleteCloud = createAppThunk('clouds/deleteCloud', async (id: string, { getState }) => {
  await ensureOkResponse(await restApi.deleteCloud(tokenOf(getState()), id)).catch((error: unknown) => {
    throw markRefusal(error);
  });
  return id;
});

function newCloudDefaults(): Omit<Cloud, 'id' | 'name' | 'members' | 'admins' | 'books'> {
  const now = new Date().toISOString();
  return {
    archivedFor: [],
    institutions: [],
    resellers: [],
    axcelerateId: '',
    institution: '',
    subject: '',
    yearLevel: '',
    deleted: false,
    customBookSortOrder: false,
    persistent: true,
    type: 'User',
    created: now,
    updated: now,
    extConfig: {},
  };
}

const slice = createSlice({
  name: 'clouds',
  initialState,
  reducers: {
    clearClouds() {
      return { ...initialState, permissions: { canAddCloud: false } };
    },
    deltaClouds(state, action: PayloadAction<Cloud[] | undefined>) {
      const stored = original(state.clouds) ?? {};
      // What the user may do with a cloud comes with the full load; a changed cloud that brings none keeps
      // the stored cloud's, so a rename never takes the teacher's edit rights away until the next load.
      const changes = action.payload?.map((change) => {
        const known = stored[change.id]?.permissions;
        return change.permissions || change.deleted || !known ? change : { ...change, permissions: known };
      });
      state.clouds = mergeChangedMap(stored, changes);
    },
  },
  extraReducers: (builder) => {
    builder
      .addCase(getClouds.pending, (state, { meta }) => {
        state.status = loadStarted(state.status);
        state.loadRequestId = meta.requestId;
      })
      .addCase(getClouds.fulfilled, (state, { payload, meta }) => {
        if (meta.requestId !== state.loadRequestId) return;
        state.clouds = byId(payload.clouds);
        state.permissions = payload.permissions;
        state.status = 'loaded';
        delete state.failureCode;
      })
      .addCase(getClouds.rejected, (state, { meta, error }) => {
        if (meta.requestId !== state.loadRequestId) return;
        state.status = loadFailed(state.status);
        state.failureCode = error.code;
      })
      .addCase(getInstitutionClouds.fulfilled, (state, { payload }) => {
        state.institutionClouds = byId(payload.clouds);
      })
      .addCase(addCloud.fulfilled, (state, { payload }) => {
        state.clouds[payload.id] = { ...newCloudDefaults(), ...payload } as Cloud;
      })
      .addCase(updateCloud.fulfilled, (state, { payload }) => {
        const cloud = state.clouds[payload.id];
        if (cloud) Object.assign(cloud, payload);
      })
      .addCase(deleteCloud.fulfilled, (state, { payload }) => {
        delete state.clouds[payload];
      });
  },
});

export const cloudsReducer = slice.reducer;
export const cloudsActions = {
  ...slice.actions,
  asyncActions: { getClouds, getInstitutionClouds, addCloud, updateCloud, deleteCloud },
};

type CloudsView = Pick<RootState, 'CloudsState'>;
const getCloudsMap = (state: CloudsView) => state.CloudsState.clouds;
const readerBookId = (state: Pick<RootState, 'ReaderState'>) => state.ReaderState.readerData.bookId;

export const cloudSelectors = {
  getClouds: getCloudsMap,
  getStatus: (state: CloudsView): LoadStatus => state.CloudsState.status ?? 'idle',
  getFailureCode: (state: CloudsView) => state.CloudsState.failureCode,
  getInstitutionClouds: (state: CloudsView) => state.CloudsState.institutionClouds,
  getPermissions: (state: CloudsView) => state.CloudsState.permissions,
  /** The stored clouds that hold the book open in the reader. */
  getKnownClouds: createSelector([getCloudsMap, readerBookId], (clouds, bookId) =>
    Object.values(clouds).filter((cloud) => cloudHasBook(cloud, bookId)),
  ),
};
