// The page origin's scheme handler: the embedded page files; command calls from the page that
// carry a bytes payload (or find no message road), which arrive as POST requests carrying the
// run's bridge key and the page origin, and large bytes payloads sent ahead of their call in
// pieces the same way; and the smaller raw-byte answers, fetched the same way.
#include <libsoup/soup.h>

#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "framework/app_core.h"
#include "framework/bridge_messages.h"
#include "framework/posted_call.h"
#include "framework/main_thread.h"
#include "framework/page_headers.h"
#include "platform/input_excerpt.h"

namespace lmf {

namespace {

void release_part(gpointer data) { delete static_cast<AnswerPart*>(data); }

// Hands bytes to WebKit without copying them; WebKit lets go of them when it has read them.
GInputStream* stream_of(AnswerPart part, gint64& length) {
  auto* owned = new AnswerPart(std::move(part));
  length = static_cast<gint64>(owned->length);
  GBytes* bytes = g_bytes_new_with_free_func(owned->bytes->data() + owned->offset, owned->length, release_part, owned);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  return stream;
}

void respond(WebKitURISchemeRequest* request, guint status, std::string_view content_type, AnswerPart body,
             const HeaderList& extra = {}) {
  gint64 length = 0;
  GInputStream* stream = stream_of(std::move(body), length);
  auto* response = webkit_uri_scheme_response_new(stream, length);
  webkit_uri_scheme_response_set_status(response, status, nullptr);
  std::string mime(content_type.substr(0, content_type.find(';')));
  webkit_uri_scheme_response_set_content_type(response, mime.c_str());
  auto* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", std::string(content_type).c_str());
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  for (const auto& [name, value] : extra) soup_message_headers_append(headers, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

void respond(WebKitURISchemeRequest* request, guint status, std::string_view content_type, SharedBytes body,
             const HeaderList& extra = {}) {
  std::size_t size = body->size();
  respond(request, status, content_type, AnswerPart{std::move(body), 0, size, nullptr}, extra);
}

void respond(WebKitURISchemeRequest* request, guint status, std::string_view content_type,
             std::vector<std::uint8_t> body, const HeaderList& extra = {}) {
  respond(request, status, content_type, std::make_shared<const Bytes>(std::move(body)), extra);
}

std::vector<std::uint8_t> text_bytes(std::string_view text) { return {text.begin(), text.end()}; }

// An answer goes back as its text (see answer_text); raw bytes wait to be fetched.
void respond_answer(WebKitURISchemeRequest* request, std::string text) {
  respond(request, 200, "text/plain; charset=utf-8", text_bytes(text));
}

// The request's body straight into `place`, which is as long as the body was announced to be.
Status read_body_into(WebKitURISchemeRequest* request, std::span<std::uint8_t> place) {
  GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
  if (stream == nullptr) return place.empty() ? ok() : Status(Failure{"the body is shorter than announced"});
  std::unique_ptr<GInputStream, void (*)(gpointer)> owned(stream, g_object_unref);
  gsize read = 0;
  if (!g_input_stream_read_all(stream, place.data(), place.size(), &read, nullptr, nullptr) || read != place.size()) {
    return Failure{"the body is shorter than announced"};
  }
  std::uint8_t more = 0;
  if (g_input_stream_read(stream, &more, 1, nullptr, nullptr) != 0) return Failure{"the body is longer than announced"};
  return ok();
}

// The body into one buffer of the announced length, so a large one is neither grown nor copied on
// the way; without a length it grows as it is read. Fails when the body is not as long as announced.
Result<std::vector<std::uint8_t>> read_body(WebKitURISchemeRequest* request, std::optional<std::uint64_t> length) {
  std::vector<std::uint8_t> body;
  if (length) {
    try {
      body.resize(*length);
    } catch (const std::exception&) {
      return Failure{"the body is too large to hold"};
    }
    if (auto read = read_body_into(request, body); !read) return read.failure();
    return body;
  }
  GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
  if (stream == nullptr) return body;
  std::unique_ptr<GInputStream, void (*)(gpointer)> owned(stream, g_object_unref);
  std::uint8_t chunk[64 * 1024];
  for (;;) {
    gssize n = g_input_stream_read(stream, chunk, sizeof chunk, nullptr, nullptr);
    if (n <= 0) break;
    body.insert(body.end(), chunk, chunk + n);
  }
  return body;
}

std::string percent_decode(std::string_view text) {
  char* decoded = g_uri_unescape_segment(text.data(), text.data() + text.size(), nullptr);
  std::string out = decoded ? decoded : "";
  g_free(decoded);
  return out;
}

std::string window_label_of(const AppCore& core, WebKitWebView* view) {
  for (const auto& w : core.windows) {
    if (w.view == view) return w.label;
  }
  return {};
}

// The calling window's label when `request` comes from our own page in one of our windows, with
// `method` and this run's key; empty otherwise. WebKit sends no Origin for our page's own requests
// and the foreign origin for a remote frame's; a remote frame has no key either. A refusal gives no
// hint of why.
std::string caller_of(const AppCore& core, WebKitURISchemeRequest* request, const char* method) {
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* sent_method = webkit_uri_scheme_request_get_http_method(request);
  const char* origin = headers ? soup_message_headers_get_one(headers, "Origin") : nullptr;
  const char* key = headers ? soup_message_headers_get_one(headers, "X-Lmf-Key") : nullptr;
  if (sent_method == nullptr || std::strcmp(sent_method, method) != 0 || (origin != nullptr && kPageOrigin != origin) ||
      key == nullptr || !same_secret(key, core.bridge_key)) {
    return {};
  }
  return window_label_of(core, webkit_uri_scheme_request_get_web_view(request));
}

void handle_ipc(const std::shared_ptr<AppCore>& core, WebKitURISchemeRequest* request, std::string_view path) {
  std::string label = caller_of(*core, request, "POST");
  if (label.empty()) {
    respond(request, 403, "text/plain; charset=utf-8", text_bytes(kRefused));
    return;
  }
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  std::string command = percent_decode(path.substr(kIpcPath.size()));
  const char* type = soup_message_headers_get_content_type(headers, nullptr);
  auto length = posted_length(command, soup_message_headers_get_one(headers, kLengthHead));
  if (!length) {
    respond_answer(request, "e" + length.error());
    return;
  }
  // A body sent ahead in pieces, or the request's own.
  const char* sent_ahead = soup_message_headers_get_one(headers, kBodyHead);
  auto body = sent_ahead != nullptr ? core->bodies->take(sent_ahead) : read_body(request, *length);
  if (!body) {
    respond_answer(request, "einvalid args for command `" + excerpt(command) + "`: " + body.error());
    return;
  }
  auto args = posted_call(command, type, soup_message_headers_get_one(headers, kArgsHead),
                          std::move(body).value());
  if (!args) {
    respond_answer(request, "e" + args.error());
    return;
  }
  g_object_ref(request);
  auto held = std::shared_ptr<WebKitURISchemeRequest>(request, [](WebKitURISchemeRequest* r) { unref_on_main(r); });
  Responder responder([held, core](Outcome outcome) { respond_answer(held.get(), answer_for_page(core, std::move(outcome))); },
                      [](std::function<void()> job) { post_to_main(std::move(job)); });
  dispatch_invoke(core, Invoke{std::move(command), std::move(args).value(), std::move(responder), label},
                  CallOrigin{label, label, true});
}

// A body the page never finished is let go of a lifetime after its latest piece.
bool sweep_bodies(AppCore& core) {
  core.bodies->drop_expired();
  return !core.bodies->empty();
}

// A body sent ahead of its call, to our own page with the run's key as the calls are checked: a
// POST to the bodies path with its length opens it and answers its token; then each piece in turn
// to the path with the token, saying its offset.
void handle_body(const std::shared_ptr<AppCore>& core, WebKitURISchemeRequest* request, std::string_view path) {
  if (caller_of(*core, request, "POST").empty()) {
    respond(request, 403, "text/plain; charset=utf-8", text_bytes(kRefused));
    return;
  }
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  auto length = posted_length("a body", soup_message_headers_get_one(headers, kLengthHead));
  auto offset = posted_length("a body", soup_message_headers_get_one(headers, kOffsetHead));
  if (!length || !offset || !*length) {
    respond_answer(request, "ea body's piece states its length and its offset as counts of bytes");
    return;
  }
  auto token = path.substr(kBodiesPath.size());
  if (token.empty()) {
    auto opened = core->bodies->open(**length);
    if (!opened) return respond_answer(request, "e" + opened.error());
    sweep_later(core, &AppCore::body_sweep_due, sweep_bodies);
    return respond_answer(request, "j\"" + *opened + "\"");
  }
  auto place = core->bodies->next_piece(token, offset->value_or(0), **length);
  if (!place) return respond_answer(request, "e" + place.error());
  if (auto read = read_body_into(request, *place); !read) {
    core->bodies->drop(token);
    return respond_answer(request, "e" + read.error());
  }
  respond_answer(request, "jnull");
}

// A parked raw-byte answer, once, to our own page with the run's key, as the calls are checked.
void handle_answer(const std::shared_ptr<AppCore>& core, WebKitURISchemeRequest* request, std::string_view path) {
  if (caller_of(*core, request, "GET").empty()) {
    respond(request, 403, "text/plain; charset=utf-8", text_bytes(kRefused));
    return;
  }
  auto part = take_answer_part(*core->answers, path.substr(kAnswersPath.size()));
  // Bytes still filling in stream from the loopback server alone.
  if (!part || part->filling) {
    respond(request, 404, "text/plain; charset=utf-8", text_bytes("the answer is gone"));
    return;
  }
  respond(request, 200, "application/octet-stream", std::move(*part));
}

void handle_request(WebKitURISchemeRequest* request, gpointer data) {
  auto& core = *static_cast<std::shared_ptr<AppCore>*>(data);
  std::string path = webkit_uri_scheme_request_get_path(request);
  if (path.rfind(kIpcPath, 0) == 0) {
    handle_ipc(core, request, path);
    return;
  }
  if (path.rfind(kAnswersPath, 0) == 0) {
    handle_answer(core, request, path);
    return;
  }
  if (path.rfind(kBodiesPath, 0) == 0) {
    handle_body(core, request, path);
    return;
  }
  const auto* files = core->context.page_files;
  auto served = files ? serve_page_file(*files, path) : Result<ServedFile>(Failure{"asset not found: " + path});
  if (!served) {
    respond(request, 404, "text/plain; charset=utf-8", text_bytes(served.error()));
    return;
  }
  respond(request, 200, served->content_type, std::move(served->body),
          page_file_headers(core->context.config.security, served->content_type));
}

void free_core(gpointer data) { delete static_cast<std::shared_ptr<AppCore>*>(data); }

}  // namespace

void register_page_protocol(const std::shared_ptr<AppCore>& core) {
  std::string scheme(kPageScheme);
  webkit_web_context_register_uri_scheme(core->web_context, scheme.c_str(), handle_request,
                                         new std::shared_ptr<AppCore>(core), free_core);
  auto* security = webkit_web_context_get_security_manager(core->web_context);
  bool secure = core->context.config.windows.empty() || core->context.config.windows.front().use_https_scheme;
  // A secure scheme makes the page a secure context (crypto.subtle, randomUUID); WebKitGTK 2.46+
  // also wants it CORS-enabled before it loads it as a top-level document.
  if (secure) webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace lmf
