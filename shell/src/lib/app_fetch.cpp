// app_fetch: one whole request of the page through the platform HTTP client, on the blocking pool.
#include "lib/app_fetch.h"

#include "lib/task_commands.h"

namespace lmf {

// Fields are checked in a fixed order and the first bad one ends the decode, so a request with
// several faults reports just one. Keys it does not look for are ignored.
Result<winhttp::HttpRequest> ArgDecoder<winhttp::HttpRequest>::decode(const nlohmann::json& value) {
  if (!value.is_object()) return Failure{invalid_type(value, "struct HttpRequest")};
  winhttp::HttpRequest request;
  auto url = value.find("url");
  if (url == value.end()) return Failure{"missing field `url`"};
  if (!url->is_string()) return Failure{invalid_type(*url, "a string")};
  request.url = url->get<std::string>();
  // An absent method keeps the default HttpRequest starts with, but a null one is refused as not a
  // string; body_b64 below is the one field that takes null as absent.
  if (auto method = value.find("method"); method != value.end()) {
    if (!method->is_string()) return Failure{invalid_type(*method, "a string")};
    request.method = method->get<std::string>();
  }
  if (auto headers = value.find("headers"); headers != value.end()) {
    if (!headers->is_array()) return Failure{invalid_type(*headers, "a sequence")};
    for (const auto& pair : *headers) {
      // The size test has to come before pair[0] and pair[1]: indexing a const JSON array past its
      // end is undefined.
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
        return Failure{invalid_type(pair, "a tuple of size 2")};
      }
      request.headers.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
    }
  }
  if (auto body = value.find("body_b64"); body != value.end() && !body->is_null()) {
    if (!body->is_string()) return Failure{invalid_type(*body, "a string")};
    request.body_b64 = body->get<std::string>();
  }
  return request;
}

nlohmann::ordered_json to_json(const winhttp::HttpResponse& response) {
  nlohmann::ordered_json headers = nlohmann::ordered_json::array();
  // Since headers is already an array, the braces append one inner ["name", "value"] array, and a
  // repeated header name keeps each of its entries.
  for (const auto& [name, value] : response.headers) headers.push_back({name, value});
  return {{"status", response.status}, {"headers", std::move(headers)}, {"body_b64", response.body_b64}};
}

Outcome app_fetch(const AppHandle& app, const CommandArgs& args) {
  auto request = args.get<winhttp::HttpRequest>("request");
  if (!request) return request.failure();
  if (args.body()) {
    // Presence counts here, not length: an empty body_b64 string beside call bytes is refused too.
    if (request->body_b64) {
      return Failure{"invalid args `request` for command `app_fetch`: a body both in body_b64 and as the call's bytes"};
    }
    request->body = args.body();
  }
  auto task = spawn_blocking(app.blocking(), [request = std::move(request).value()] {
    return winhttp::winhttp_fetch(request);
  });
  // Two layers of failure come back: the outer one means the blocking task itself broke and gets a
  // prefix, the inner one is the fetch's own failure and passes unchanged.
  auto joined = task.join();
  if (!joined) return Failure{"app_fetch task failed: " + joined.error()};
  if (!*joined) return joined->failure();
  return Answer(to_json(joined->value()));
}

}  // namespace lmf
