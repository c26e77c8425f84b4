// The reader's toasts: every job in the store shows as a dark toast, centred near the bottom of the window
// above everything else, and is deleted when it closes or after 3 seconds.
import * as React from 'react';
import { Toast } from '@lumenleaf/component-library';
import { jobsActions, jobsSelectors, useReaderDispatch, useReaderSelector } from '../store/hooks';
import './toasts.css';

export const READER_TOAST_MS = 3000;
export const CENTERED_TOAST_ROOT_ID = 'centered-toast-root';

export function ConnectedToastGenerator() {
  const jobs = useReaderSelector(jobsSelectors.getJobs);
  const dispatch = useReaderDispatch();
  return (
    <>
      {Object.values(jobs).map((job) => (
        <Toast
          key={job.id}
          message={job.description}
          bodyVariant="dark"
          timeout={READER_TOAST_MS}
          rootElementId={CENTERED_TOAST_ROOT_ID}
          rootClassName="lmf-centered-toast-root"
          onTimeout={() => dispatch(jobsActions.deleteJob(job.id))}
          onClose={() => dispatch(jobsActions.deleteJob(job.id))}
        />
      ))}
    </>
  );
}
