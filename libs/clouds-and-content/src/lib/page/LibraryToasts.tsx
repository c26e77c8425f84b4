// The store's notices on the library page: centred toasts titled with the notice's name, each for 10
// seconds unless the user closes it first, then taken off the queue.
import { CenteredToasts } from '@lumenleaf/component-library';
import { jobsActions, jobsSelectors, useAppDispatch, useAppSelector } from '@lumenleaf/state';
import { useMemo } from 'react';

export const LIBRARY_TOAST_MS = 10_000;

export function LibraryToasts() {
  const jobs = useAppSelector(jobsSelectors.getJobs);
  const dispatch = useAppDispatch();
  const notices = useMemo(() => Object.values(jobs).map((job) => ({ id: job.id, title: job.name, message: job.description })), [jobs]);
  return <CenteredToasts notices={notices} timeout={LIBRARY_TOAST_MS} onDone={(id) => dispatch(jobsActions.deleteJob(id))} />;
}
