// Scripted answers and the request log that tests drive through the control service. A script answers
// the requests of one path (optionally one service and method) in place of the real handler, or delays
// them, or drops their connection; the log records every request every service received.
import { InFlightBook } from './inFlight';
import { DictionaryPace } from './dictionaryPace';

export interface ScriptedAnswer {
  /** Service name ("api", "content", ...); any service when absent. */
  service?: string;
  /** HTTP method in any case; any method when absent. */
  method?: string;
  /** The request path without its query; a trailing "*" matches every path that starts with the rest. */
  path: string;
  /** Status of the scripted answer; 200 when a body is given without one. */
  status?: number;
  /** JSON value (sent as JSON) or text (sent as it stands). */
  body?: unknown;
  headers?: Record<string, string>;
  /** Wait this long first; with neither status, body nor drop, the real handler answers afterwards. */
  delayMs?: number;
  /** Destroy the connection without answering (after the delay). */
  drop?: boolean;
  /** Apply to this many requests, then retire; until cleared when absent. */
  times?: number;
}

export interface LoggedRequest {
  seq: number;
  time: string;
  service: string;
  method: string;
  path: string;
  query: Record<string, string | string[]>;
  headers: Record<string, string | string[] | undefined>;
  /** The body as text (bodies of more than 64 KiB are cut there); absent without a body. */
  body?: string;
  /** Set when a script answered, delayed or dropped the request. */
  scripted?: boolean;
}

const LOGGED_BODY_LIMIT = 64 * 1024;

function matches(script: ScriptedAnswer, service: string, method: string, path: string): boolean {
  if (script.service && script.service !== service) return false;
  if (script.method && script.method.toUpperCase() !== method.toUpperCase()) return false;
  return script.path.endsWith('*') ? path.startsWith(script.path.slice(0, -1)) : path === script.path;
}

// Secrets stay out of the log: credentials keep only their scheme, cookies only their names.
function redactHeaders(headers: Record<string, string | string[] | undefined>) {
  const redacted = { ...headers };
  for (const name of ['authorization', 'proxy-authorization']) {
    const value = redacted[name];
    if (typeof value === 'string') redacted[name] = `${value.split(' ')[0]} [redacted]`;
  }
  if (typeof redacted.cookie === 'string') {
    redacted.cookie = redacted.cookie
      .split(';')
      .map((pair) => `${pair.split('=')[0]!.trim()}=[redacted]`)
      .join('; ');
  }
  return redacted;
}

export class ControlBook {
  /** The requests each path has in flight. */
  readonly inFlight = new InFlightBook();
  /** How the dictionary streams its answers. */
  readonly dictionary = new DictionaryPace();
  private scripts: ScriptedAnswer[] = [];
  private log: LoggedRequest[] = [];
  private seq = 0;
  private feedback: unknown[] = [];

  /** A feedback record the page sent, kept whole (the log cuts long bodies, and a screenshot is long). */
  keepFeedback(record: unknown): void {
    this.feedback.push(record);
  }

  feedbackReceived(): readonly unknown[] {
    return this.feedback;
  }

  addScript(script: ScriptedAnswer): void {
    // The latest script for a path wins, so a test can override an earlier one.
    this.scripts.unshift({ ...script });
  }

  clearScripts(): void {
    this.scripts = [];
  }

  listScripts(): readonly ScriptedAnswer[] {
    return this.scripts;
  }

  /** The script that takes this request, counting it against the script's `times`. */
  take(service: string, method: string, path: string): ScriptedAnswer | undefined {
    const index = this.scripts.findIndex((script) => matches(script, service, method, path));
    if (index < 0) return undefined;
    const script = this.scripts[index]!;
    if (script.times !== undefined) {
      script.times -= 1;
      if (script.times <= 0) this.scripts.splice(index, 1);
    }
    return script;
  }

  record(entry: Omit<LoggedRequest, 'seq' | 'time' | 'headers' | 'body'> & {
    headers: LoggedRequest['headers'];
    body?: Buffer;
  }): LoggedRequest {
    const { body, headers, ...rest } = entry;
    const logged: LoggedRequest = {
      seq: ++this.seq,
      time: new Date().toISOString(),
      ...rest,
      headers: redactHeaders(headers),
      ...(body && body.length > 0 ? { body: body.subarray(0, LOGGED_BODY_LIMIT).toString('utf8') } : {}),
    };
    this.log.push(logged);
    return logged;
  }

  requests(filter: { service?: string; path?: string; method?: string; since?: number } = {}): LoggedRequest[] {
    return this.log.filter(
      (entry) =>
        (!filter.service || entry.service === filter.service) &&
        (!filter.method || entry.method === filter.method.toUpperCase()) &&
        (!filter.path || matches({ path: filter.path }, entry.service, entry.method, entry.path)) &&
        (filter.since === undefined || entry.seq > filter.since),
    );
  }

  clearRequests(): void {
    this.log = [];
    this.feedback = [];
  }
}
