// A scripted stand-in for the network in unit tests: answers requests from a list of rules and records
// every request it saw, with its body parsed.
export interface SeenRequest {
  method: string;
  url: URL;
  path: string;
  headers: Record<string, string>;
  body: unknown;
  keepalive: boolean;
}

export type Answer = { status?: number; body?: unknown; text?: string } | Error;
type Rule = { method: string; path: string | RegExp; answer: Answer | ((request: SeenRequest) => Answer | Promise<Answer>); once: boolean };

export interface ScriptedFetch {
  fetch: (input: string | URL | Request, init?: RequestInit) => Promise<Response>;
  requests: SeenRequest[];
  /** Answers every matching request (newest rule first). */
  on(method: string, path: string | RegExp, answer: Rule['answer']): ScriptedFetch;
  /** Answers the next matching request only. */
  once(method: string, path: string | RegExp, answer: Rule['answer']): ScriptedFetch;
  /** Requests whose path is `path`. */
  to(path: string): SeenRequest[];
}

function parseBody(body: BodyInit | null | undefined): unknown {
  if (typeof body !== 'string') return body ?? undefined;
  try {
    return JSON.parse(body) as unknown;
  } catch {
    return body;
  }
}

export function scriptedFetch(): ScriptedFetch {
  const rules: Rule[] = [];
  const requests: SeenRequest[] = [];
  const matches = (rule: Rule, request: SeenRequest) =>
    rule.method === request.method && (typeof rule.path === 'string' ? rule.path === request.path : rule.path.test(request.path));

  const scripted: ScriptedFetch = {
    requests,
    async fetch(input, init = {}) {
      const url = new URL(typeof input === 'string' ? input : input instanceof URL ? input.href : input.url, 'http://api.test');
      const request: SeenRequest = {
        method: init.method ?? 'GET',
        url,
        path: url.pathname,
        headers: { ...(init.headers as Record<string, string>) },
        body: parseBody(init.body),
        keepalive: init.keepalive === true,
      };
      requests.push(request);
      const index = rules.findIndex((rule) => matches(rule, request));
      if (index < 0) return new Response(JSON.stringify({ result: null, error: 'No scripted answer' }), { status: 404 });
      const rule = rules[index]!;
      if (rule.once) rules.splice(index, 1);
      const answer = typeof rule.answer === 'function' ? await rule.answer(request) : rule.answer;
      if (answer instanceof Error) throw answer;
      const text = answer.text ?? (answer.body === undefined ? '' : JSON.stringify(answer.body));
      return new Response(text, { status: answer.status ?? 200, headers: { 'Content-Type': 'application/json' } });
    },
    on(method, path, answer) {
      rules.unshift({ method, path, answer, once: false });
      return scripted;
    },
    once(method, path, answer) {
      rules.unshift({ method, path, answer, once: true });
      return scripted;
    },
    to(path) {
      return requests.filter((request) => request.path === path);
    },
  };
  return scripted;
}
