// The shell double as a page script, for pages that run the transport in Chromium outside the shell:
// its HTTP bridge is the browser's fetch, its SQL bridge the servers' sql service (real SQLite).
import { sqlBridgeOverHttp } from '@lumenleaf/servers/sqlBridge/page';
import { installShellDouble } from '@lumenleaf/shell-bridge/double';
import { httpBridgeAnswers } from '@lumenleaf/shell-bridge/double/http';

/** A page with nothing of the app in it, for the servers' page service to serve. */
export const BLANK_PAGE = '<!doctype html><html><head><title>Lumenleaf</title></head><body></body></html>';

/** `sqlEndpoint`: the sql service's URL followed by /sql/ and the test's own space. */
export function shellDoubleScript(sqlEndpoint: string): string {
  // Loaders that keep function names (tsx) wrap them in calls of a helper the page does not have.
  return `var __name = (target) => target;
  (${installShellDouble.toString()})({ answers: Object.assign(
    { should_use_proxy_fetch: false },
    (${httpBridgeAnswers.toString()})(),
    (${sqlBridgeOverHttp.toString()})(${JSON.stringify(sqlEndpoint)}),
  ) });`;
}
