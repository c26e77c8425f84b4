/*
 * Performs the page's HTTP requests in steps tied together by a number, the rid. fetch checks the
 * configuration and the scope and stores an exchange, fetch_send sends it and answers with the
 * head, and fetch_read_body hands out pieces until null marks the end. Sending and reading run on
 * the blocking pool, the rest directly in handle. mutex_ guards the table and the next rid, while
 * each exchange has its own mutex for its steps. The exchanges share one cookie jar.
 */
#include "framework/services/http.h"

#include <glib.h>
#include <sodium.h>

#include <optional>

#include "network/cookie_jar.h"
#include "network/direct/direct_client.h"
#include "network/winhttp/response_headers.h"
#include "platform/input_excerpt.h"

namespace lmf {

namespace {

using nlohmann::json;
// The most one read hands over: a body of 600,000 bytes takes at least three reads, then one more
// that gives null.
constexpr std::size_t kPiece = 256 * 1024;

bool listed(const std::vector<json>& entries, std::string_view url) {
  for (const auto& entry : entries) {
    // An entry without a "url" text matches nothing.
    if (!entry.is_object() || !entry.contains("url") || !entry.at("url").is_string()) continue;
    if (glob_match(entry.at("url").get<std::string>(), url, '/')) return true;
  }
  return false;
}

// The URL in its parsed form, so the scope judges what will really be fetched.
std::optional<std::string> parsed_url(const std::string& text) {
  // The flag leaves percent escapes in the path and query undecoded, so "%2F" does not turn into a
  // slash when the URI is written out again.
  GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_ENCODED, nullptr);
  if (uri == nullptr) return std::nullopt;
  char* written = g_uri_to_string(uri);
  std::string result = written;
  g_free(written);
  g_uri_unref(uri);
  return result;
}

// The request body: the call's bytes, or the older `data_b64` of the config; never both, so no
// body is sent that the caller did not mean.
Result<CallBytes> body_of(const json& config, const CallBytes& bytes) {
  auto found = config.find("data_b64");
  bool encoded = found != config.end() && !found->is_null();
  if (bytes && encoded) return Failure{"invalid args `clientConfig`: a body both in data_b64 and as the call's bytes"};
  if (bytes) return bytes;
  if (!encoded) return CallBytes();
  if (!found->is_string()) return Failure{"invalid args `clientConfig`: data_b64 " + invalid_type(*found, "a string")};
  const auto& text = found->get_ref<const std::string&>();
  // Sized by the encoded text, which is never shorter than its bytes, and cut to the decoded
  // length below.
  std::vector<std::uint8_t> decoded(text.size());
  std::size_t length = 0;
  if (sodium_base642bin(decoded.data(), decoded.size(), text.data(), text.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return Failure{"invalid args `clientConfig`: data_b64 is not standard base64"};
  }
  decoded.resize(length);
  return CallBytes(std::make_shared<const std::vector<std::uint8_t>>(std::move(decoded)));
}

Result<winhttp::HeaderList> headers_of(const json& config) {
  // A list and not a map, so order and repeated names are kept; one malformed pair fails the whole
  // request.
  winhttp::HeaderList headers;
  auto found = config.find("headers");
  if (found == config.end() || found->is_null()) return headers;
  if (!found->is_array()) return Failure{"invalid args `clientConfig`: headers " + invalid_type(*found, "a sequence")};
  for (const auto& pair : *found) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
      return Failure{"invalid args `clientConfig`: each header is a [name, value] pair of texts"};
    }
    headers.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
  }
  return headers;
}

}  // namespace

// The request holds a pointer to cancelled in this same object, so an exchange must stay at one
// address. The table and the running job share its ownership, which lets forget drop a rid in the
// middle of a step.
struct HttpExchange {
  direct::DirectClientOptions options;
  direct::DirectRequest request;
  std::atomic<bool> cancelled{false};
  std::mutex mutex;  // one step at a time
  // Empty until the send has succeeded; that is how fetch_read_body knows whether there is a body
  // to read.
  std::optional<direct::DirectResponse> response;
  bool sent = false;
};

bool url_in_scope(const CommandScope& scope, std::string_view url) {
  // A deny match wins over an allow match, and an empty allow list permits nothing.
  return !listed(scope.deny, url) && listed(scope.allow, url);
}

HttpService::HttpService() = default;
HttpService::~HttpService() = default;

Status HttpService::initialize(const AppHandle& app) {
  jar_ = std::make_unique<network::CookieJar>(app.app_data_dir() / ".cookies");
  return ok();
}

std::shared_ptr<HttpExchange> HttpService::find(std::uint64_t rid) {
  std::lock_guard lock(mutex_);
  auto found = exchanges_.find(rid);
  // Returns a shared owner, so the exchange stays usable after the lock is gone, even if the rid
  // is forgotten meanwhile.
  return found == exchanges_.end() ? nullptr : found->second;
}

void HttpService::forget(std::uint64_t rid) {
  std::lock_guard lock(mutex_);
  // Erasing an absent rid does nothing, so a cancel and a finishing step may both call this.
  exchanges_.erase(rid);
}

void HttpService::handle(const AppHandle& app, std::string_view command, Invoke invoke) {
  if (command == "fetch") {
    auto given = invoke.args.get<JsonRef>("clientConfig");
    if (!given) return invoke.responder.reject(given.error());
    const json& config = *given;
    if (!config.is_object()) return invoke.responder.reject("invalid args `clientConfig`: " + invalid_type(config, "struct ClientConfig"));
    auto found_url = config.find("url");
    if (found_url == config.end() || !found_url->is_string()) {
      return invoke.responder.reject("invalid args `clientConfig`: missing field `url`");
    }
    const auto& url = found_url->get_ref<const std::string&>();
    auto parsed = parsed_url(url);
    if (!parsed) return invoke.responder.reject("url is not valid: " + excerpt(url));
    // The scope judges the same parsed text that is put into the request below; the page's own
    // spelling appears only in messages.
    if (!url_in_scope(invoke.scope, *parsed)) return invoke.responder.reject("url not allowed on the configured scope: " + excerpt(url));
    auto headers = headers_of(config);
    if (!headers) return invoke.responder.reject(headers.error());
    auto body = body_of(config, invoke.args.body());
    if (!body) return invoke.responder.reject(body.error());
    auto exchange = std::make_shared<HttpExchange>();
    exchange->request = {*parsed, config.value("method", std::string("GET")), std::move(*headers), std::move(*body),
                         jar_->share(), &exchange->cancelled};
    // Only a whole number that is not negative is taken; anything else leaves the option's
    // default.
    if (auto t = config.find("connectTimeout"); t != config.end() && t->is_number_unsigned()) {
      exchange->options.connect_timeout = std::chrono::milliseconds(t->get<std::uint64_t>());
    }
    if (auto m = config.find("maxRedirections"); m != config.end() && m->is_number_unsigned()) {
      exchange->options.max_redirects = static_cast<long>(m->get<std::uint64_t>());
    }
    // Pool jobs erase from the table through forget, so adding to it needs the lock.
    std::lock_guard lock(mutex_);
    std::uint64_t rid = next_rid_++;
    exchanges_[rid] = exchange;
    return invoke.responder.resolve(rid);
  }

  // The remaining commands work on an exchange, so the rid is checked before the command name.
  auto rid = invoke.args.get<std::uint64_t>("rid");
  if (!rid) return invoke.responder.reject(rid.error());
  auto exchange = find(*rid);

  if (command == "fetch_cancel" || command == "fetch_cancel_body") {
    // Set without the exchange's mutex, which a running step holds until it ends; the request sees
    // the flag through its pointer. An unknown rid is answered with null as well.
    if (exchange) exchange->cancelled = true;
    forget(*rid);
    return invoke.responder.resolve(nullptr);
  }
  if (!exchange) return invoke.responder.reject("The request " + std::to_string(*rid) + " is not in progress");

  auto call = std::make_shared<Invoke>(std::move(invoke));
  if (command == "fetch_send") {
    app.blocking().post([this, call, exchange, rid = *rid] {
      // A second send waits here for the first to finish and is then refused by the sent flag.
      std::lock_guard step(exchange->mutex);
      if (exchange->sent) return call->responder.reject("The request was sent already");
      exchange->sent = true;
      auto response = direct::direct_request(exchange->options, exchange->request);
      if (!response) {
        forget(rid);
        bool cancelled = exchange->cancelled;
        return call->responder.reject(cancelled ? "Request canceled" : "error sending request: " + response.error());
      }
      json headers = json::array();
      bool cookies = false;
      for (const auto& [name, value] : response->headers()) {
        headers.push_back({name, value});
        cookies = cookies || winhttp::equals_ignoring_ascii_case(name, "Set-Cookie");
      }
      if (cookies) (void)jar_->save();  // a store that cannot be written keeps the cookies for this run
      json head = {{"status", response->status()}, {"statusText", ""}, {"url", response->url()},
                   {"headers", std::move(headers)}, {"rid", rid}};
      // Moved only after status, URL and headers have been read from it, and before the answer, so
      // the page's first read finds it.
      exchange->response.emplace(std::move(response).value());
      call->responder.resolve(std::move(head));
    });
    return;
  }
  if (command == "fetch_read_body") {
    app.blocking().post([this, call, exchange, rid = *rid] {
      std::lock_guard step(exchange->mutex);
      if (!exchange->response) return call->responder.reject("The request has no answer to read yet");
      Bytes piece(kPiece);
      auto read = exchange->response->read(piece);
      if (!read) {
        forget(rid);
        return call->responder.reject(exchange->cancelled ? "Request canceled" : "error reading the body: " + read.error());
      }
      // Zero bytes mean the end: the rid is dropped and null tells the page. A later read of it is
      // refused as not in progress.
      if (*read == 0) {
        forget(rid);
        return call->responder.resolve(nullptr);
      }
      // A read may fill less than the buffer, and the unused rest must not reach the page.
      piece.resize(*read);
      call->responder.resolve_bytes(std::move(piece));
    });
    return;
  }
  call->responder.reject("Command plugin:http|" + excerpt(command) + " not found");
}

}  // namespace lmf
