// Reading statistics and user activities: stored as they come, for the user of the token.
import type { Router } from 'express';
import { jsonBody } from '../../http/body';
import type { ApiContext } from '../context';
import { sendError, sendResult } from '../envelope';

interface ReadStat {
  bookID?: unknown;
  page?: unknown;
  timeOpened?: unknown;
  timeClosed?: unknown;
}

export function registerReports(router: Router, context: ApiContext): void {
  router.post('/api/v14/add/statistics', (req, res) => {
    const records = jsonBody<ReadStat[]>(req);
    if (!Array.isArray(records)) return sendError(res, 400, 'The body must be a list of page reads');
    const insert = context.db.prepare('INSERT INTO read_statistics (user_id, book_id, page, time_opened, time_closed) VALUES (?, ?, ?, ?, ?)');
    const userId = req.claims!.userId;
    context.db.transaction(() => {
      for (const record of records) {
        if (typeof record.bookID !== 'string' || !Number.isInteger(record.page)) continue;
        insert.run(userId, record.bookID, record.page, String(record.timeOpened ?? ''), String(record.timeClosed ?? ''));
      }
    })();
    sendResult(res, { count: records.length });
  });

  router.post('/api/v14/user_activity', (req, res) => {
    const records = jsonBody<unknown[]>(req);
    if (!Array.isArray(records)) return sendError(res, 400, 'The body must be a list of activities');
    const insert = context.db.prepare('INSERT INTO user_activities (user_id, record) VALUES (?, json(?))');
    for (const record of records) insert.run(req.claims!.userId, JSON.stringify(record));
    sendResult(res, { count: records.length });
  });
}
