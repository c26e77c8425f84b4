// Shows the store's queued jobs as toasts, each for `durationMs`, and takes a job off the queue when its
// toast closes.
import { toast } from '@lumenleaf/design-system';
import { jobsActions, jobsSelectors, useAppDispatch, useAppSelector } from '@lumenleaf/state';
import { useEffect, useRef } from 'react';

export function useJobToasts(durationMs: number): void {
  const jobs = useAppSelector(jobsSelectors.getJobs);
  const dispatch = useAppDispatch();
  const shown = useRef(new Set<string>());

  useEffect(() => {
    for (const job of Object.values(jobs)) {
      if (shown.current.has(job.id)) continue;
      shown.current.add(job.id);
      const close = () => {
        shown.current.delete(job.id);
        dispatch(jobsActions.deleteJob(job.id));
      };
      toast(job.name ?? job.description, {
        id: job.id,
        description: job.name ? job.description : undefined,
        duration: durationMs,
        onDismiss: close,
        onAutoClose: close,
      });
    }
  }, [dispatch, durationMs, jobs]);
}
