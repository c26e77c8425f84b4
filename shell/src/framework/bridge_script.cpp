// The bridge's page scripts: the core script publishes `window.__LMF_SHELL__` (invoke, listen,
// convertFileSrc) in our own top frame and the hidden event entry the shell calls to deliver
// events (and, for the close, to wait until the page's handlers have settled); the message world
// script carries its JSON calls to the shell's script message handler.
#include <nlohmann/json.hpp>

#include "framework/app_core.h"
#include "framework/bridge_messages.h"

namespace lmf {

namespace {

// A template whose @NAME@ marks fill_in replaces. `invoke` sends bytes by POST and tries the
// message road first for JSON, keeping the promise in `pending` under a rising id until the answer
// event names that id. `fetchBytes` cuts as the shell does: 10 bytes in 4 parts have a longest
// part of 3, so the parts cover 0-3, 3-6, 6-9 and 9-10. `listen` wraps each handler in an entry of
// its own, so a handler registered twice runs twice and each returned function removes just one
// registration.
constexpr std::string_view kBridgeSource = R"JS((() => {
  if (window.top !== window || location.origin !== '@ORIGIN@' || window.__LMF_SHELL__) return;
  const KEY = '@KEY@';
  const MEDIA = '@MEDIA@';
  const ENDPOINT = '@ORIGIN@@IPC@';
  const send = window.fetch.bind(window);
  const raise = EventTarget.prototype.dispatchEvent.bind(window);
  const listeners = new Map();
  const pending = new Map();
  let lastCall = 0;

  // Raw bytes parked for the page: under the page origin, or the loopback server for large ones,
  // whose parts are fetched side by side. Each part is read straight into one buffer of the
  // announced size, and each piece's own buffer is let go of at once (a transfer detaches it)
  // rather than when the collector comes round, so the page holds little more than the answer
  // itself. WebKit has no reads into a buffer of ours.
  const release = ArrayBuffer.prototype.transfer;
  async function fetchPart(address, bytes, from, to) {
    const response = await send(address, { cache: 'no-store', headers: { 'X-Lmf-Key': KEY } });
    if (!response.ok) throw new Error('the answer was gone before the page fetched it');
    let at = from;
    const reader = response.body ? response.body.getReader() : null;
    while (reader) {
      const { done, value } = await reader.read();
      if (done) break;
      if (at + value.length > to) throw new Error('the answer is longer than announced');
      bytes.set(value, at);
      at += value.length;
      if (release) release.call(value.buffer, 0);
    }
    if (at !== to) throw new Error(`the answer ended after ${at - from} of ${to - from} bytes of a part`);
  }

  // Bytes still coming in when the answer came (a book downloading) stream part by part as they
  // arrive; when their filling fails, the parts end short and the answer's failure says why, in
  // the very words the command would have rejected with.
  async function failureOf(address) {
    try {
      const response = await send(`${address}/failure`, { cache: 'no-store', headers: { 'X-Lmf-Key': KEY } });
      return response.ok ? await response.text() : undefined;
    } catch {
      return undefined;
    }
  }

  // A ticket: the byte length, the number of parts and the address of the parts, with spaces
  // between. All parts but the last are as long as the first, which is ceil(length / parts).
  async function fetchBytes(ticket) {
    const [lengthText, partsText, address] = ticket.split(' ');
    const length = Number(lengthText);
    const parts = Number(partsText);
    const longest = Math.ceil(length / parts);
    const bytes = new Uint8Array(length);
    const fetches = [];
    for (let part = 0; part < parts; part++) {
      const from = Math.min(length, part * longest);
      fetches.push(fetchPart(`${address}/${part}`, bytes, from, Math.min(length, from + longest)));
    }
    try {
      await Promise.all(fetches);
    } catch (error) {
      throw (await failureOf(address)) ?? String(error && error.message ? error.message : error);
    }
    return bytes.buffer;
  }

  // A long JSON answer is fetched as its UTF-8 text, which is faster than any script message.
  const utf8 = new TextDecoder();
  async function fetchJson(ticket) {
    const bytes = await fetchBytes(ticket);
    try {
      return JSON.parse(utf8.decode(bytes));
    } catch (error) {
      throw String(error && error.message ? error.message : error);
    }
  }

  // An answer's text: its kind, then the JSON answer, the rejection text or the ticket of the raw
  // bytes or of the long JSON text.
  function settle(text) {
    const kind = text[0];
    if (kind === 'j') return JSON.parse(text.slice(1));
    if (kind === 'b') return fetchBytes(text.slice(1));
    if (kind === 't') return fetchJson(text.slice(1));
    throw kind === 'e' ? text.slice(1) : text;
  }

  // The scheme road: a POST to the page origin, for bytes payloads and wherever the message road
  // is missing.
  const post = (command, headers, body) => postTo(ENDPOINT + encodeURIComponent(command), headers, body);
  async function postTo(address, headers, body) {
    let response;
    try {
      response = await send(address, {
        method: 'POST',
        cache: 'no-store',
        headers: { ...headers, 'X-Lmf-Key': KEY },
        body,
      });
    } catch (error) {
      throw String(error);
    }
    const text = await response.text();
    if (!response.ok) throw text;
    return settle(text);
  }

  // The message road for JSON calls: the shell's script message handler, which only the bridge's
  // own script world reaches, through its listener of @CALL@ events (see the second script).
  window.addEventListener('@ANSWER@', (event) => {
    const detail = event.detail;
    if (typeof detail !== 'string') return;
    const space = detail.indexOf(' ');
    const id = Number(detail.slice(0, space));
    const call = pending.get(id);
    if (!call) return;
    pending.delete(id);
    try {
      call.resolve(settle(detail.slice(space + 1)));
    } catch (error) {
      call.reject(error);
    }
  });

  // Bytes go as the body itself, with their length first so the shell reads them into one buffer.
  // Arguments beside them go in a head as JSON with every character past ASCII escaped, so the
  // bytes are never copied into one buffer with them. Bytes longer than a piece go ahead of the
  // call in pieces, in turn, into the shell's one buffer for them, and the call names them: a
  // request body then costs each side little more than one piece on the way (a file picked for an
  // upload is read from disk a piece at a time). A blob is read into buffers: WebKit ends the
  // shell's process when a blob is posted to the page's own scheme.
  const PIECE = @PIECE@;
  const BODIES = '@ORIGIN@@BODIES@';
  const ascii = (text) => text.replace(/[\u007f-\uffff]/g, (c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, '0')}`);
  const isBytes = (value) => value instanceof ArrayBuffer || ArrayBuffer.isView(value) || value instanceof Blob;
  const lengthOf = (bytes) => (bytes instanceof Blob ? bytes.size : bytes.byteLength);
  async function piece(bytes, from, to) {
    if (bytes instanceof Blob) return bytes.slice(from, to).arrayBuffer();
    const view = ArrayBuffer.isView(bytes) ? bytes : new Uint8Array(bytes);
    return new Uint8Array(view.buffer, view.byteOffset + from, to - from);
  }
  async function sendAhead(bytes, length) {
    const token = await postTo(BODIES, { 'X-Lmf-Length': String(length) }, undefined);
    // The next piece is read while the last one crosses.
    let next = piece(bytes, 0, Math.min(length, PIECE));
    for (let at = 0; at < length; at += PIECE) {
      const to = Math.min(length, at + PIECE);
      const body = await next;
      if (to < length) next = piece(bytes, to, Math.min(length, to + PIECE));
      await postTo(BODIES + token, { 'Content-Type': 'application/octet-stream', 'X-Lmf-Length': String(to - at), 'X-Lmf-Offset': String(at) }, body);
      // A piece read from a blob is let go of at once rather than when the collector comes round.
      if (release && body instanceof ArrayBuffer) release.call(body, 0);
    }
    return token;
  }
  async function postBytes(command, args, bytes) {
    const headers = { 'Content-Type': 'application/octet-stream' };
    if (args !== undefined) headers['X-Lmf-Args'] = ascii(JSON.stringify(args) ?? '{}');
    const length = lengthOf(bytes);
    if (length > PIECE) return post(command, { ...headers, 'X-Lmf-Body': await sendAhead(bytes, length) }, undefined);
    const body = bytes instanceof Blob ? await bytes.arrayBuffer() : bytes;
    return post(command, { ...headers, 'X-Lmf-Length': String(length) }, body);
  }

  async function invoke(command, args, bytes) {
    if (isBytes(args)) return postBytes(command, undefined, args);
    if (bytes !== undefined && bytes !== null) {
      if (!isBytes(bytes)) throw 'the bytes of a call are an ArrayBuffer, a typed array, a DataView or a Blob';
      return postBytes(command, args ?? {}, bytes);
    }
    const body = JSON.stringify(args === undefined ? {} : args) ?? '{}';
    const id = ++lastCall;
    const message = `${id} [${JSON.stringify(String(command))},${body}]`;
    return new Promise((resolve, reject) => {
      pending.set(id, { resolve, reject });
      // The bridge world takes the call by cancelling the event.
      if (raise(new CustomEvent('@CALL@', { detail: message, cancelable: true }))) {
        pending.delete(id);
        post(command, { 'Content-Type': 'application/json' }, body).then(resolve, reject);
      }
    });
  }

  function listen(event, handler) {
    let handlers = listeners.get(event);
    if (!handlers) listeners.set(event, (handlers = new Set()));
    const entry = { handler };
    handlers.add(entry);
    return Promise.resolve(() => {
      handlers.delete(entry);
    });
  }

  function deliver(event, payloadText) {
    const handlers = listeners.get(event);
    if (!handlers) return;
    const payload = JSON.parse(payloadText);
    for (const { handler } of [...handlers]) {
      try {
        handler({ event, payload });
      } catch (error) {
        console.error(error);
      }
    }
  }

  // An event the shell waits for, the close: settles once every handler has settled, each with
  // whatever it gave or threw, since one failed save must not hold up the others or the close.
  function deliverAwaited(event, payloadText) {
    const handlers = listeners.get(event);
    if (!handlers) return Promise.resolve(null);
    const payload = JSON.parse(payloadText);
    const runs = [...handlers].map(({ handler }) => {
      try {
        return Promise.resolve(handler({ event, payload })).catch((error) => console.error(error));
      } catch (error) {
        console.error(error);
        return undefined;
      }
    });
    return Promise.all(runs).then(() => null);
  }

  // An absolute file path as a URL the view loads straight from disk: the asset protocol (ranges,
  // CORS for this page), or for audio and video the loopback media server, since the view plays no
  // media from a custom scheme.
  function convertFileSrc(filePath, protocol = 'asset') {
    const encoded = encodeURIComponent(filePath);
    if (protocol === 'media') {
      if (!MEDIA) throw new Error('The media server is not running');
      return MEDIA + encoded;
    }
    return '@ASSET@://localhost/' + encoded;
  }

  const bridge = { invoke, listen, convertFileSrc };
  Object.defineProperty(window, '__LMF_SHELL__', { value: bridge, enumerable: false, writable: false, configurable: false });
  Object.defineProperty(window, '__LMF_SHELL_IPC__', {
    value: Object.freeze({ deliver, deliverAwaited }), enumerable: false, writable: false, configurable: false,
  });
})();
)JS";

// Runs in the bridge's own script world, the only one whose scripts reach the shell's script
// message handler: no script of a page or of its frames can post to the shell but through the
// call event of our own top frame, whose page script adds the run's key.
constexpr std::string_view kMessageWorldSource = R"JS((() => {
  if (window.top !== window || location.origin !== '@ORIGIN@' || window.__lmfMessageWorld) return;
  window.__lmfMessageWorld = true;
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers['@HANDLER@'];
  if (!handler) return;
  const KEY = '@KEY@';
  const raise = EventTarget.prototype.dispatchEvent.bind(window);
  window.addEventListener('@CALL@', (event) => {
    const detail = event.detail;
    if (typeof detail !== 'string') return;
    event.preventDefault();
    const space = detail.indexOf(' ');
    const id = detail.slice(0, space);
    const answer = (text) => raise(new CustomEvent('@ANSWER@', { detail: `${id} ${text}` }));
    handler.postMessage(KEY + detail.slice(space + 1)).then(
      (reply) => answer(typeof reply === 'string' ? reply : 'e@REFUSED@'),
      (error) => answer('e' + String(error && error.message ? error.message : error)),
    );
  });
})();
)JS";

// Replaces each occurrence of `from` in place, from left to right. `from` must not be empty: an
// empty text is found at every position, and with a non-empty `to` the loop would never end.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
  // The search goes on behind the inserted text, so a `to` that contains `from` is not replaced
  // again. With an empty `to` it goes on at the same position, which now holds the character that
  // followed the mark.
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
}

// Fills the marks of either script; a mark the source does not contain is simply not found. The
// values land between single quotes in JavaScript without any escaping, except the piece size,
// which stands as a bare number, so they must hold no quote, backslash or line break. Each pass
// also searches the values put in before it, so a value must not contain a mark that is replaced
// later.
std::string fill_in(std::string_view source, std::string_view bridge_key, std::string_view media_base) {
  std::string script(source);
  // An empty base leaves MEDIA as an empty string, on which convertFileSrc throws for the "media"
  // protocol instead of returning a URL that leads nowhere.
  replace_all(script, "@MEDIA@", media_base);
  replace_all(script, "@ASSET@", kAssetScheme);
  replace_all(script, "@ORIGIN@", kPageOrigin);
  replace_all(script, "@IPC@", kIpcPath);
  replace_all(script, "@BODIES@", kBodiesPath);
  // The page cuts long bodies by the shell's own constant, 8388608 bytes. A body of exactly that
  // size still goes in one request. One of 20 MiB first gets a token from an empty POST, then goes
  // as pieces of 8, 8 and 4 MiB at the offsets 0, 8388608 and 16777216, and the call itself names
  // the token in X-Lmf-Body.
  replace_all(script, "@PIECE@", std::to_string(kBodyPiece));
  // Both scripts must agree on this event name. Dispatching is synchronous: when the message world
  // has cancelled the event, dispatchEvent returns false and the page waits for the answer event.
  // When nobody cancelled it, the page drops the pending entry and posts the call instead.
  replace_all(script, "@CALL@", "__lmf_call__");
  // The event's text is the call's id, a space and the answer text: "7 j[1,2]" resolves call 7
  // with the array [1,2]. An id no longer in `pending` is ignored, so a call settles at most once
  // this way.
  replace_all(script, "@ANSWER@", "__lmf_answer__");
  // Has to match the name the handler is registered under. If the handler is missing, the message
  // world script returns before it listens, so call events stay uncancelled and JSON calls go by
  // POST.
  replace_all(script, "@HANDLER@", kMessageHandler);
  // Used when the handler replies with something other than a string: the page then gets
  // "erefused" and rejects the call with "refused".
  replace_all(script, "@REFUSED@", kRefused);
  // Comes last, so no other mark is searched for inside the key. The page script sends the key in
  // the X-Lmf-Key header; the message world script puts it straight before the JSON text, where
  // read_bridge_call splits it off by its length.
  replace_all(script, "@KEY@", bridge_key);
  return script;
}

}  // namespace

// The script for the page's own world. It holds the run's key in a constant inside its function,
// so the key is not a property of the published bridge object. Running it a second time in the
// same document does nothing, because `__LMF_SHELL__` is already there.
std::string core_bridge_script(std::string_view bridge_key, std::string_view media_base) {
  return fill_in(kBridgeSource, bridge_key, media_base);
}

// This source has no @MEDIA@ mark, so the empty media base changes nothing. The key must be the
// one read_bridge_call is given, or each call on the message road is refused.
std::string message_world_script(std::string_view bridge_key) { return fill_in(kMessageWorldSource, bridge_key, ""); }

// The payload is already JSON and is encoded once more as a string: {"n":1} goes in as
// "{\"n\":1}", and `deliver` parses it back. It is parsed once per event, so the handlers share
// one payload object, and a change made by one is seen by the next. An error thrown by a handler
// is logged and the others still run. In a document without the bridge the && makes the script do
// nothing. Both texts must be valid UTF-8, since dump() throws otherwise.
std::string event_delivery_script(std::string_view event, std::string_view payload_json) {
  // Both go in as JSON string literals, so no payload can break out of the call.
  return "window.__LMF_SHELL_IPC__&&window.__LMF_SHELL_IPC__.deliver(" +
         nlohmann::json(std::string(event)).dump() + "," + nlohmann::json(std::string(payload_json)).dump() +
         ");";
}

// Unlike event_delivery_script this text is constant: the event and payload arrive as function
// arguments, so nothing has to be quoted into it. The promise settles with null whatever the
// handlers return or throw, so the caller learns when they are done but not how they fared. It
// sets no time limit of its own: a handler whose promise stays open keeps this one open. Without
// the bridge or without listeners the result is null straight away.
std::string awaited_event_delivery_body() {
  // Run with the arguments `event` and `payload` (its JSON text); the view waits for the promise.
  return "const ipc = window.__LMF_SHELL_IPC__;"
         "return ipc ? ipc.deliverAwaited(event, payload) : null;";
}

}  // namespace lmf
