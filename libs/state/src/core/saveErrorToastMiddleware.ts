// Turns a refused save of a note or a comment into a toast. Such saves reject only when the server
// refused the change (the transport queues what cannot reach the server), so each toast is a refusal the
// user must see. Loads and delta polls never produce one.
import type { Middleware } from '@reduxjs/toolkit';
import { jobsActions } from './jobsSlice';

const SAVE_REJECTED = /^(annotations|comment)\/(add|update|delete)\/rejected$/;

interface RejectedAction {
  type: string;
  error?: { message?: string };
  meta?: { requestId?: string; aborted?: boolean; condition?: boolean };
}

export const saveErrorToastMiddleware: Middleware = (api) => (next) => (action) => {
  const rejected = action as RejectedAction;
  if (typeof rejected.type === 'string' && SAVE_REJECTED.test(rejected.type) && !rejected.meta?.aborted && !rejected.meta?.condition) {
    const subject = rejected.type.startsWith('comment') ? 'Comment' : 'Annotation';
    const reason = rejected.error?.message;
    api.dispatch(
      jobsActions.addJob({
        id: `save-error-${rejected.meta?.requestId ?? Date.now()}`,
        description: reason ? `${subject} not saved: ${reason}` : `${subject} could not be saved`,
      }),
    );
  }
  return next(action);
};
