import type { Router } from 'express';
import type { ApiContext } from '../context';
import { sendResult } from '../envelope';

/** GET /api/v14/user_scope_params: the publisher and school-cloud parameters of the user's scopes. */
export function registerUserScope(router: Router, { users }: ApiContext): void {
  router.get('/api/v14/user_scope_params', (req, res) => {
    const user = users.get(req.claims!.userId);
    sendResult(res, user?.userScopeParams ?? {});
  });
}
