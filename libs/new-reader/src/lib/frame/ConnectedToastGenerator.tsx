// The reader's toasts: every job in the store shows as a dark toast, centred near the bottom of the window
// above everything else, and is deleted when it closes or after 3 seconds.
import * as React from 'react';
import { CenteredToasts } from '@lumenleaf/component-library';
import { jobsActions, jobsSelectors, useReaderDispatch, useReaderSelector } from '../store/hooks';

export const READER_TOAST_MS = 3000;

export function ConnectedToastGenerator() {
  const jobs = useReaderSelector(jobsSelectors.getJobs);
  const dispatch = useReaderDispatch();
  const notices = React.useMemo(() => Object.values(jobs).map((job) => ({ id: job.id, message: job.description })), [jobs]);
  return <CenteredToasts notices={notices} bodyVariant="dark" timeout={READER_TOAST_MS} onDone={(id) => dispatch(jobsActions.deleteJob(id))} />;
}
