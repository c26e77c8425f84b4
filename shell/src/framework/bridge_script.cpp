// The core page script: publishes `window.__LMF_SHELL__` (invoke, listen) in our own top frame and
// the hidden event entry the shell calls to deliver events.
#include <nlohmann/json.hpp>

#include "framework/app_core.h"

namespace lmf {

namespace {

constexpr std::string_view kBridgeSource = R"JS((() => {
  if (window.top !== window || location.origin !== '@ORIGIN@' || window.__LMF_SHELL__) return;
  const KEY = '@KEY@';
  const MEDIA = '@MEDIA@';
  const ENDPOINT = '@ORIGIN@@IPC@';
  const send = window.fetch.bind(window);
  const listeners = new Map();

  async function invoke(command, args) {
    const raw = args instanceof ArrayBuffer || ArrayBuffer.isView(args);
    let response;
    try {
      response = await send(ENDPOINT + encodeURIComponent(command), {
        method: 'POST',
        cache: 'no-store',
        headers: { 'Content-Type': raw ? 'application/octet-stream' : 'application/json', 'X-Lmf-Key': KEY },
        body: raw ? args : JSON.stringify(args === undefined ? {} : args),
      });
    } catch (error) {
      throw String(error);
    }
    const kind = response.headers.get('X-Lmf-Answer');
    if (kind === 'bytes') return response.arrayBuffer();
    const text = await response.text();
    if (kind === 'json') return JSON.parse(text);
    throw text;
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
    value: Object.freeze({ deliver }), enumerable: false, writable: false, configurable: false,
  });
})();
)JS";

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::string core_bridge_script(std::string_view bridge_key, std::string_view media_base) {
  std::string script(kBridgeSource);
  replace_all(script, "@MEDIA@", media_base);
  replace_all(script, "@ASSET@", kAssetScheme);
  replace_all(script, "@ORIGIN@", kPageOrigin);
  replace_all(script, "@IPC@", kIpcPath);
  replace_all(script, "@KEY@", bridge_key);
  return script;
}

std::string event_delivery_script(std::string_view event, std::string_view payload_json) {
  // Both go in as JSON string literals, so no payload can break out of the call.
  return "window.__LMF_SHELL_IPC__&&window.__LMF_SHELL_IPC__.deliver(" +
         nlohmann::json(std::string(event)).dump() + "," + nlohmann::json(std::string(payload_json)).dump() +
         ");";
}

}  // namespace lmf
