// The shell's HTTP bridge for the shell double: its five commands answered over a fetch function (the
// browser's own in Chromium, a scripted one in unit tests), with the shell's answer shapes and failure
// texts. Self-contained, so Playwright can inject it into a page as it stands:
//   installShellDouble({ answers: { ...httpBridgeAnswers() } })
type Send = (url: string, init: RequestInit) => Promise<Response>;

export function httpBridgeAnswers(send?: Send): Record<string, (args: unknown, bytes?: ArrayBuffer | ArrayBufferView | Blob) => unknown> {
  const fetchWith: Send = send ?? ((url, init) => fetch(url, init));
  interface Exchange {
    url: string;
    init: RequestInit;
    controller: AbortController;
    reader?: ReadableStreamDefaultReader<Uint8Array>;
  }
  const exchanges = new Map<number, Exchange>();
  let nextRid = 1;
  const textOf = (error: unknown) => (error instanceof Error ? error.message : String(error));
  const exchange = (args: unknown) => {
    const rid = (args as { rid?: unknown }).rid;
    const found = typeof rid === 'number' ? exchanges.get(rid) : undefined;
    if (!found) throw `The request ${String(rid)} is not in progress`;
    return { rid: rid as number, found };
  };
  const cancel = (args: unknown) => {
    const rid = (args as { rid?: unknown }).rid as number;
    exchanges.get(rid)?.controller.abort();
    exchanges.delete(rid);
    return null;
  };

  return {
    'plugin:http|fetch': (args, bytes) => {
      const config = (args as { clientConfig?: Record<string, unknown> }).clientConfig;
      if (!config || typeof config.url !== 'string') throw 'invalid args `clientConfig`: missing field `url`';
      if (!/^https?:/i.test(config.url)) throw `url not allowed on the configured scope: ${config.url}`;
      const encoded = typeof config.data_b64 === 'string';
      if (bytes !== undefined && encoded) throw "invalid args `clientConfig`: a body both in data_b64 and as the call's bytes";
      const method = typeof config.method === 'string' ? config.method : 'GET';
      const sendsBody = method !== 'GET' && method !== 'HEAD';
      const data =
        !sendsBody ? null
        : bytes !== undefined ? (bytes as BodyInit)
        : encoded ? Uint8Array.from(atob(config.data_b64 as string), (c) => c.charCodeAt(0))
        : null;
      const controller = new AbortController();
      const rid = nextRid++;
      exchanges.set(rid, {
        url: config.url,
        controller,
        init: {
          method,
          headers: (config.headers as [string, string][] | null) ?? [],
          body: data,
          redirect: config.maxRedirections === 0 ? 'manual' : 'follow',
          signal: controller.signal,
        },
      });
      return rid;
    },
    'plugin:http|fetch_send': async (args) => {
      const { rid, found } = exchange(args);
      let response: Response;
      try {
        response = await fetchWith(found.url, found.init);
      } catch (error) {
        exchanges.delete(rid);
        throw found.controller.signal.aborted ? 'Request canceled' : `error sending request: ${textOf(error)}`;
      }
      found.reader = response.body?.getReader();
      return { status: response.status, statusText: response.statusText, url: response.url || found.url, headers: [...response.headers], rid };
    },
    'plugin:http|fetch_read_body': async (args) => {
      const { rid, found } = exchange(args);
      if (!found.reader) {
        exchanges.delete(rid);
        return null;
      }
      try {
        const { done, value } = await found.reader.read();
        if (done) {
          exchanges.delete(rid);
          return null;
        }
        return value.slice().buffer;
      } catch (error) {
        exchanges.delete(rid);
        throw found.controller.signal.aborted ? 'Request canceled' : `error reading the body: ${textOf(error)}`;
      }
    },
    'plugin:http|fetch_cancel': cancel,
    'plugin:http|fetch_cancel_body': cancel,
  };
}
