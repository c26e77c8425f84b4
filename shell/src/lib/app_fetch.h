// The page's whole-request record as a command argument, and the response as its answer.
#pragma once

#include "framework/command_args.h"
#include "network/winhttp/http_fetch.h"

namespace lmf {

// Only `url` is required; `method` defaults to "GET", `headers` to none, a null body_b64 is none. A
// call with bytes beside its arguments sends them as the body (then body_b64 must be none).
template <>
struct ArgDecoder<winhttp::HttpRequest> {
  static Result<winhttp::HttpRequest> decode(const nlohmann::json& value);
};

// {"status", "headers" as [name, value] pairs, "body_b64"} in that order.
nlohmann::ordered_json to_json(const winhttp::HttpResponse& response);

}  // namespace lmf
