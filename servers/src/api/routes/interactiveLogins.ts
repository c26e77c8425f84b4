// Interactive logins: the page checks that an item's interactive session can start
// (GET /api/lmf/v14/lti_launch_data?bookId=, bearer token), then opens the signed launch address
// (GET /api/lmf/v14/lti_launch?auth={token}&bookId=) in the system browser, where a form starts the
// session by itself. The launch address is opened outside the page, so it carries its token in the query
// and is served ahead of the bearer-token check; the launch page is never cached and sends no referrer.
import type { Router } from 'express';
import type { WireRecord } from '../../db/collections';
import { Viewer } from '../access';
import type { ApiContext } from '../context';
import { sendError, sendResult } from '../envelope';

const escapeHtml = (text: string) =>
  text.replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]!);

function launchForm(book: WireRecord): string {
  const title = escapeHtml(String(book.title ?? ''));
  return `<form id="lti-launch" method="post" action="/lti/session"><input type="hidden" name="bookId" value="${escapeHtml(book.id)}"><noscript><button type="submit">Start ${title}</button></noscript></form>`;
}

/** The book the user may open that has interactive-login data, or the status that refuses it. */
function interactiveBook(context: ApiContext, viewer: Viewer, bookId: string): WireRecord | number {
  const book = context.books.get(bookId);
  if (!book || !viewer.bookIds().has(bookId)) return 403;
  return book.intLoginData ? book : 404;
}

export function registerInteractiveLogins(router: Router, context: ApiContext): void {
  router.get('/api/lmf/v14/lti_launch_data', (req, res) => {
    const found = interactiveBook(context, new Viewer(context, req.claims!), String(req.query.bookId ?? ''));
    if (typeof found === 'number') return sendError(res, found, found === 403 ? 'You cannot open this item' : 'This item has no interactive login');
    sendResult(res, { html: launchForm(found) });
  });
}

/** The launch page and the stand-in's interactive session, both without a bearer header. */
export function registerInteractiveLaunch(router: Router, context: ApiContext): void {
  router.get('/api/lmf/v14/lti_launch', async (req, res, next) => {
    try {
      res.setHeader('Cache-Control', 'no-store');
      res.setHeader('Referrer-Policy', 'no-referrer');
      const claims = await context.tokens.verify(String(req.query.auth ?? ''));
      if (!claims) return sendError(res, 401, 'Invalid or expired token');
      const found = interactiveBook(context, new Viewer(context, claims), String(req.query.bookId ?? ''));
      if (typeof found === 'number') return sendError(res, found, 'This item cannot be launched');
      res.type('html').send(
        `<!doctype html><html><head><meta charset="utf-8"><title>Starting ${escapeHtml(String(found.title ?? ''))}</title></head>` +
          `<body>${launchForm(found)}<script>document.getElementById('lti-launch').submit()</script></body></html>`,
      );
    } catch (error) {
      next(error);
    }
  });

  router.post('/lti/session', (req, res) => {
    const bookId = new URLSearchParams(req.rawBody?.toString('utf8') ?? '').get('bookId') ?? '';
    const book = context.books.get(bookId);
    if (!book?.intLoginData) return sendError(res, 404, 'No such interactive item');
    res.type('html').send(`<!doctype html><html><body><h1>Interactive session: ${escapeHtml(String(book.title ?? ''))}</h1></body></html>`);
  });
}
