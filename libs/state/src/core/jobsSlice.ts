// The toast queue ("jobs", key JobsState). The library and the reader show each queued job as a toast
// and delete it when the toast closes.
import { createSlice, type PayloadAction } from '@reduxjs/toolkit';

export interface Job {
  id: string;
  /** An optional heading. */
  name?: string;
  /** The text shown. */
  description: string;
}

export interface JobsState {
  jobs: Record<string, Job>;
}

const initialState: JobsState = { jobs: {} };

const slice = createSlice({
  name: 'jobs',
  initialState,
  reducers: {
    addJob(state, action: PayloadAction<Job>) {
      state.jobs[action.payload.id] = action.payload;
    },
    updateJob(state, action: PayloadAction<Partial<Job> & { id: string }>) {
      const job = state.jobs[action.payload.id];
      if (job) Object.assign(job, action.payload);
    },
    deleteJob(state, action: PayloadAction<string>) {
      delete state.jobs[action.payload];
    },
  },
});

export const jobsReducer = slice.reducer;
export const jobsActions = slice.actions;
export const jobsSelectors = {
  getJobs: (state: { JobsState: JobsState }) => state.JobsState.jobs,
};
