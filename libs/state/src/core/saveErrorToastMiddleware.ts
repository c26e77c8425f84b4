// Turns a refused save of a note, a comment or a bookmark into a toast. Such saves reject only when the server
// refused the change (the transport queues what cannot reach the server), so each toast is a refusal the
// user must see. Loads and delta polls never produce one.
import type { Middleware } from '@reduxjs/toolkit';
import { jobsActions } from './jobsSlice';

const SAVE_REJECTED = /^(annotations|comment|bookmarks)\/(add|update|delete)\/rejected$/;

const subjects: Record<string, string> = { annotations: 'Annotation', comment: 'Comment', bookmarks: 'Bookmark' };

interface RejectedAction {
  type: string;
  error?: { message?: string };
  meta?: { requestId?: string; aborted?: boolean; condition?: boolean };
}

export const saveErrorToastMiddleware: Middleware = (api) => (next) => (action) => {
  const rejected = action as RejectedAction;
  if (typeof rejected.type === 'string' && SAVE_REJECTED.test(rejected.type) && !rejected.meta?.aborted && !rejected.meta?.condition) {
    const subject = subjects[rejected.type.slice(0, rejected.type.indexOf('/'))] ?? 'Annotation';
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
