// For tests: the network under the shell's HTTP bridge as a script. Each request is answered by the
// first rule that takes it; requests no rule takes fail as a connection failure would.
export interface SentRequest {
  url: string;
  method: string;
  headers: Record<string, string>;
  body: string | null;
}

/** A response; a text, which fails the request with it; 'hang', which never answers (until aborted). */
type Answer = Response | string | ((request: SentRequest) => Response | string | Promise<Response | string>);

interface Rule {
  matches: (request: SentRequest) => boolean;
  answer: Answer;
  times: number;
}

export interface ScriptedNetwork {
  sent: SentRequest[];
  /** Answers requests whose URL contains the text (and whose method is the one given). A text answer is a failure. */
  on(urlPart: string, answer: Answer, options?: { method?: string; times?: number }): void;
  /** Everything fails without an answer, as when the cable is out. */
  down(): void;
  reset(): void;
  fetch(url: string, init?: RequestInit): Promise<Response>;
}

export function json(value: unknown, status = 200, headers: Record<string, string> = {}): Response {
  return new Response(JSON.stringify(value), { status, headers: { 'Content-Type': 'application/json', ...headers } });
}

export function scriptedNetwork(): ScriptedNetwork {
  let rules: Rule[] = [];
  const network: ScriptedNetwork = {
    sent: [],
    on(urlPart, answer, { method, times = Infinity } = {}) {
      rules.unshift({ matches: (r) => r.url.includes(urlPart) && (!method || r.method === method), answer, times });
    },
    down() {
      rules = [];
    },
    reset() {
      rules = [];
      network.sent.length = 0;
    },
    async fetch(url, init = {}) {
      if (init.signal?.aborted) throw init.signal.reason;
      const headers = Object.fromEntries(new Headers(init.headers as HeadersInit).entries());
      const body =
        init.body === undefined || init.body === null
          ? null
          : typeof init.body === 'string'
            ? init.body
            : await new Response(init.body).text();
      const request: SentRequest = { url, method: (init.method ?? 'GET').toUpperCase(), headers, body };
      network.sent.push(request);
      const rule = rules.find((r) => r.times > 0 && r.matches(request));
      if (!rule) throw `error sending request for url (${url})`;
      rule.times -= 1;
      if (rule.answer === 'hang') {
        return new Promise<Response>((_resolve, reject) =>
          init.signal?.addEventListener('abort', () => reject(init.signal!.reason), { once: true }),
        );
      }
      const answer = typeof rule.answer === 'function' ? await rule.answer(request) : rule.answer;
      if (typeof answer === 'string') throw answer;
      return answer instanceof Response ? answer.clone() : answer;
    },
  };
  return network;
}
