// A refused save of a note or a comment becomes a toast. Such saves reject only when the server refused
// them (a network failure is queued by the transport and fulfils), so each toast is a refusal the user
// must see; loads and delta polls never make one.
import type { Middleware, UnknownAction } from '@reduxjs/toolkit';
import { jobsActions } from './slices/jobsSlice';

const SAVE_REJECTED = /^(annotations|comment)\/(add|update|delete)\/rejected$/;

interface RejectedAction extends UnknownAction {
  meta?: { requestId?: string; aborted?: boolean; condition?: boolean };
  error?: { message?: string };
}

export const saveErrorToastMiddleware: Middleware = (api) => (next) => (action) => {
  const rejected = action as RejectedAction;
  if (typeof rejected.type === 'string' && SAVE_REJECTED.test(rejected.type) && !rejected.meta?.aborted && !rejected.meta?.condition) {
    const subject = rejected.type.startsWith('comment') ? 'Comment' : 'Annotation';
    const reason = rejected.error?.message;
    api.dispatch(
      jobsActions.addJob({
        id: `save-error-${rejected.meta?.requestId ?? ''}`,
        description: reason ? `${subject} not saved: ${reason}` : `${subject} could not be saved`,
      }),
    );
  }
  return next(action);
};
