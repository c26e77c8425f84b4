// The interface state of the application ("application", key ApplicationState): the reader's panels and
// dialogs, the user's default annotation styles, the polling settings and the server stamps of the last
// loads, from which the delta polls continue.
import { createSlice, type PayloadAction } from '@reduxjs/toolkit';
import type { UserPrefState } from '@lumenleaf/data';
import { updateAnnoPrefs, updateNativeInterceptor } from './applicationThunks';

export type NativeInterceptorStatus = 'on' | 'off';

export type { UserPrefState };

export interface AppConfig {
  /** The full delta poll. */
  deltaPollingIntervalSec: number;
  /** The open book's notes delta poll. */
  deltaPollingRealtimeIntervalSec: number;
  readStat?: { minTimeOnPageSec?: number };
}

export interface LastPoll {
  /** Server milliseconds of the last bulk read or full delta; absent after an answer without a server time. */
  allServerMillisec?: number;
  annotationsServerMillisec?: number;
}

export interface ApplicationState {
  toolbarsOpen: boolean;
  annotationsSidebarOpen: boolean;
  bookmarksSidebarOpen: boolean;
  tocSidebarOpen: boolean;
  annotationAddModalOpen: boolean;
  annotationUpdateModalOpen: boolean;
  bookmarkModalOpen: boolean;
  dictionaryPopoverOpen: boolean;
  offlineModalOpen: boolean;
  /** Nothing in the store changes it; the transport keeps the real online state. */
  online: boolean;
  nativeInterceptorStatus: NativeInterceptorStatus;
  userPrefs: UserPrefState;
  config: AppConfig;
  lastPoll: LastPoll;
}

export const initialApplicationState: ApplicationState = {
  toolbarsOpen: false,
  annotationsSidebarOpen: false,
  bookmarksSidebarOpen: false,
  tocSidebarOpen: false,
  annotationAddModalOpen: false,
  annotationUpdateModalOpen: false,
  bookmarkModalOpen: false,
  dictionaryPopoverOpen: false,
  offlineModalOpen: false,
  online: true,
  nativeInterceptorStatus: 'off',
  userPrefs: { annoPrefs: {} },
  config: { deltaPollingIntervalSec: 300, deltaPollingRealtimeIntervalSec: 30 },
  lastPoll: { allServerMillisec: 0 },
};

export const applicationSlice = createSlice({
  name: 'application',
  initialState: initialApplicationState,
  reducers: {
    updateApplication(state, action: PayloadAction<Partial<ApplicationState>>) {
      Object.assign(state, action.payload);
    },
    toggleToolbars(state) {
      state.toolbarsOpen = !state.toolbarsOpen;
    },
    setAllServerMilliSec(state, action: PayloadAction<number | undefined>) {
      state.lastPoll.allServerMillisec = action.payload;
      state.lastPoll.annotationsServerMillisec = action.payload;
    },
    setAnnotationsServerMilliSec(state, action: PayloadAction<number | undefined>) {
      state.lastPoll.annotationsServerMillisec = action.payload;
    },
    /**
     * A full load of books, clouds or people answered at the given server time. It holds those three as
     * they were then, but none of the notes, comments, bookmarks and tags changed since the last poll, so
     * it may set a stamp that is unset or take it back to its own earlier time, never move it on: only
     * the polls do that, and no change is skipped. An answer without a time (from the offline copy)
     * leaves both stamps unset, which stops the polls until a server answers again.
     */
    libraryLoadAnswered(state, action: PayloadAction<number | undefined>) {
      const answered = action.payload;
      const { lastPoll } = state;
      if (answered === undefined) {
        lastPoll.allServerMillisec = undefined;
        lastPoll.annotationsServerMillisec = undefined;
        return;
      }
      if (!lastPoll.allServerMillisec || lastPoll.allServerMillisec > answered) lastPoll.allServerMillisec = answered;
      if (!lastPoll.annotationsServerMillisec || lastPoll.annotationsServerMillisec > answered) lastPoll.annotationsServerMillisec = answered;
    },
  },
  extraReducers: (builder) => {
    builder
      .addCase(updateAnnoPrefs.fulfilled, (state, { payload }) => {
        (state.userPrefs.annoPrefs as Record<string, unknown>)[payload.type] = payload.data;
      })
      .addCase(updateNativeInterceptor.fulfilled, (state, { payload }) => {
        state.nativeInterceptorStatus = payload;
      });
  },
});

export const { setAllServerMilliSec, setAnnotationsServerMilliSec, libraryLoadAnswered } = applicationSlice.actions;
