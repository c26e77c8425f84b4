// The people the user shares clouds with ("users", key UserState).
import { createSelector, createSlice, original, type PayloadAction } from '@reduxjs/toolkit';
import type { User } from '@lumenleaf/api-client';
import { cloudHasBook } from '@lumenleaf/data';
import { createAppThunk } from '../core/createAppThunk';
import { mergeChangedList } from '../core/mergeChanges';
import type { RootState } from '../core/storeState';
import { bulkReadBody, loadLibrary, wantedOpts, type LoadArguments } from './bulkRead';

export interface UserState {
  users: User[];
  /** The load whose answer counts; an answer of an older load or one from before a clear is dropped. */
  loadRequestId?: string;
}

const initialState: UserState = { users: [] };

const getConnectedUsers = createAppThunk('users/getConnectedUsers', async (args: LoadArguments = {}, { getState, dispatch }) => {
  const body = bulkReadBody({ userOpts: wantedOpts('-updated') }, args);
  const result = await loadLibrary(getState, dispatch, body, 'People', ['users']);
  return result.users ?? [];
});

const slice = createSlice({
  name: 'users',
  initialState,
  reducers: {
    clearUsers() {
      return initialState;
    },
    deltaUsers(state, action: PayloadAction<User[] | undefined>) {
      state.users = mergeChangedList(original(state.users) ?? [], action.payload);
    },
  },
  extraReducers: (builder) => {
    builder
      .addCase(getConnectedUsers.pending, (state, { meta }) => {
        state.loadRequestId = meta.requestId;
      })
      .addCase(getConnectedUsers.fulfilled, (state, { payload, meta }) => {
        if (meta.requestId !== state.loadRequestId) return;
        state.users = payload;
      });
  },
});

export const usersReducer = slice.reducer;
export const usersActions = { ...slice.actions, asyncActions: { getConnectedUsers } };

const getUsers = (state: Pick<RootState, 'UserState'>) => state.UserState.users;

export const usersSelectors = {
  getUsers,
  /** The people in the stored clouds that hold the book open in the reader, in the people list's order. */
  getKnownUsers: createSelector(
    [getUsers, (state: Pick<RootState, 'CloudsState'>) => state.CloudsState.clouds, (state: Pick<RootState, 'ReaderState'>) => state.ReaderState.readerData.bookId],
    (users, clouds, bookId) => {
      const members = new Set<string>();
      for (const cloud of Object.values(clouds)) {
        if (cloudHasBook(cloud, bookId)) for (const id of cloud.members ?? []) members.add(id);
      }
      return users.filter((user) => members.has(user.id));
    },
  ),
};
