// The platform HTTP client on libcurl. One call is one easy handle: the request is sent once
// without credentials; a 401 or 407 is answered with the best scheme the user's own credentials
// can speak and resent on the same handle, at most twice. The body of a refusal is held back, since
// curl hands it over even when the exchange goes on, and reaches the sink only if it is final.
#include <algorithm>
#include <cstring>

#include "network/curl_support.h"
#include "network/winhttp/auth_challenge.h"
#include "network/winhttp/client_environment.h"
#include "network/winhttp/proxy_choice.h"
#include "network/winhttp/response_headers.h"
#include "network/winhttp/url_split.h"
#include "platform/logon_credentials.h"

namespace lmf::winhttp {
namespace {

constexpr const char* user_agent = "Lumenleaf/1.0 (LMF; WinHTTP)";
constexpr int max_attempts = 2;
// A refusal's body is an error page; beyond this it is cut rather than held in memory.
constexpr std::size_t held_body_limit = 1 << 20;

// What arrives during one send: the responses one after the other (redirects, interim answers and
// curl's own authentication legs), of which the last one counts.
struct Transfer {
  ResponseSink* sink = nullptr;
  std::string header_block;
  int status = 0;
  bool headers_complete = false;
  bool refusal = false;  // 401 or 407: body held back
  std::string held_body;
  bool started = false;  // the sink has had on_start for this response
  bool cancelled = false;
  std::optional<std::string> sink_failure;
  bool connected = false;
  bool response_seen = false;

  void next_response(std::string_view status_line) {
    header_block.assign(status_line);
    headers_complete = false;
    refusal = false;
    held_body.clear();
    response_seen = true;
    // "HTTP/1.1 407 Proxy Authentication Required"
    status = 0;
    auto space = status_line.find(' ');
    if (space != std::string_view::npos) {
      for (std::size_t i = space + 1; i < status_line.size() && i < space + 4; ++i) {
        if (status_line[i] < '0' || status_line[i] > '9') break;
        status = status * 10 + (status_line[i] - '0');
      }
    }
  }

  // Calls on_start and the cancellation test that follows it; false when cancelled.
  bool start(const HeaderList& headers) {
    started = true;
    sink->on_start(static_cast<std::uint16_t>(status), content_length(headers));
    if (sink->is_cancelled()) cancelled = true;
    return !cancelled;
  }

  bool deliver(ByteView piece) {
    if (auto delivered = sink->on_chunk(piece); !delivered) {
      sink_failure = delivered.error();
      return false;
    }
    if (sink->is_cancelled()) {
      cancelled = true;
      return false;
    }
    return true;
  }
};

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    transfer.next_response(line);
  } else {
    transfer.header_block.append(line);
    if (line == "\r\n" || line == "\n") {
      transfer.headers_complete = true;
      transfer.refusal = transfer.status == 401 || transfer.status == 407;
    }
  }
  return size * count;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  std::size_t length = size * count;
  if (transfer.refusal) {
    std::size_t room = held_body_limit - std::min(held_body_limit, transfer.held_body.size());
    transfer.held_body.append(data, std::min(room, length));
    return length;
  }
  if (!transfer.started && !transfer.start(parse_header_block(transfer.header_block))) return 0;
  if (!transfer.deliver(ByteView(reinterpret_cast<const std::uint8_t*>(data), length))) return 0;
  return length;
}

int on_connected(void* user, char*, char*, int, int) {
  static_cast<Transfer*>(user)->connected = true;
  return CURL_PREREQFUNC_OK;
}

std::string stage_failure(const char* stage, CURLcode code, const char* detail) {
  return std::string(stage) + " failed: " + network::describe(code, detail);
}

// The stage of the system's own client that a curl failure corresponds to.
std::string transfer_failure(const Transfer& transfer, CURLcode code, const char* detail) {
  if (code == CURLE_URL_MALFORMAT) return "WinHTTP handle was null (last_error=" + std::to_string(EINVAL) + ")";
  if (transfer.started || (transfer.headers_complete && !transfer.refusal)) {
    return stage_failure("WinHttpReadData", code, detail);
  }
  if (transfer.response_seen || code == CURLE_GOT_NOTHING ||
      (transfer.connected && (code == CURLE_RECV_ERROR || code == CURLE_OPERATION_TIMEDOUT))) {
    return stage_failure("WinHttpReceiveResponse", code, detail);
  }
  return stage_failure("WinHttpSendRequest", code, detail);
}

// WinHTTP escapes what may not stand in a request line; everything else goes unchanged.
std::string escaped_path(std::string_view path) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (c <= 0x20 || c >= 0x7F) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool method_is(std::string_view method, std::string_view name) { return equals_ignoring_ascii_case(method, name); }

// The schemes the user's credentials can answer for a target. Integrated schemes go to the
// configured proxy and to servers reached over https; a plain-http server never gets them. Basic
// and Digest have only the proxy's own user name and password.
unsigned answerable_schemes(bool proxy_target, bool secure_server, const std::optional<ProxyEndpoint>& proxy) {
  if (proxy_target) {
    if (!proxy) return 0;
    unsigned schemes = 0;
    if (platform::has_kerberos_ticket()) schemes |= auth_negotiate;
    if (proxy->user || platform::has_winbind_ntlm()) schemes |= auth_ntlm;
    if (proxy->user) schemes |= auth_digest | auth_basic;
    return schemes;
  }
  if (!secure_server) return 0;
  unsigned schemes = 0;
  if (platform::has_kerberos_ticket()) schemes |= auth_negotiate;
  if (platform::has_winbind_ntlm()) schemes |= auth_ntlm;
  return schemes;
}

void set_credentials(CURL* curl, bool proxy_target, AuthScheme scheme, const std::optional<ProxyEndpoint>& proxy) {
  const CURLoption auth = proxy_target ? CURLOPT_PROXYAUTH : CURLOPT_HTTPAUTH;
  const CURLoption user = proxy_target ? CURLOPT_PROXYUSERNAME : CURLOPT_USERNAME;
  const CURLoption password = proxy_target ? CURLOPT_PROXYPASSWORD : CURLOPT_PASSWORD;
  const bool has_password = proxy_target && proxy && proxy->user;
  long mask = CURLAUTH_NONE;
  switch (scheme) {
    case auth_negotiate: mask = CURLAUTH_NEGOTIATE; break;
    case auth_ntlm: mask = has_password ? CURLAUTH_NTLM : CURLAUTH_NTLM_WB; break;
    case auth_digest: mask = CURLAUTH_DIGEST; break;
    case auth_basic: mask = CURLAUTH_BASIC; break;
  }
  curl_easy_setopt(curl, auth, mask);
  if (has_password && scheme != auth_negotiate) {
    curl_easy_setopt(curl, user, proxy->user->c_str());
    curl_easy_setopt(curl, password, proxy->password ? proxy->password->c_str() : "");
  } else {
    // Integrated schemes take the logged-on user; curl still wants a (blank) name set.
    curl_easy_setopt(curl, user, "");
    curl_easy_setopt(curl, password, "");
  }
}

}  // namespace

const ClientEnvironment& default_client_environment() {
  static const ClientEnvironment environment{
      [] { return platform::ie_proxy_config(); },
      platform::libproxy_lookup(platform::default_proxy_lookup_helper()),
      "",
  };
  return environment;
}

Result<ResponseHead> winhttp_request(const ClientEnvironment& environment, std::string_view url,
                                     std::string_view method, const HeaderList& headers,
                                     std::optional<ByteView> body, ResponseSink& sink) {
  auto parts = split_url(url);
  if (!parts) return parts.failure();

  auto settings = environment.proxy_settings();
  if (!settings) return settings.failure();
  const std::optional<ProxyEndpoint> proxy = choose_proxy(*settings, url, parts->secure, environment.proxy_lookup);

  if (network::has_line_break(method)) return fail(std::string(network::invalid_method_text));
  auto lines = network::header_lines(headers, body.has_value());
  if (!lines) return lines.failure();

  network::EasyHandle handle = network::new_easy_handle();
  if (!handle || parts->host.empty()) {
    return fail("WinHTTP handle was null (last_error=" + std::to_string(handle ? EINVAL : ENOMEM) + ")");
  }
  CURL* curl = handle.get();
  const std::string target = std::string(parts->secure ? "https" : "http") + "://" + parts->host + ":" +
                             std::to_string(parts->port) + escaped_path(parts->path);
  const std::string method_text(method);
  char detail[CURL_ERROR_SIZE] = {};
  Transfer transfer;
  transfer.sink = &sink;

  curl_easy_setopt(curl, CURLOPT_URL, target.c_str());
  curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(curl, CURLOPT_DISALLOW_USERNAME_IN_URL, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, user_agent);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lines->get());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 128L * 1024);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(environment.connect_timeout.count()));
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME,
                   std::max(1L, static_cast<long>(environment.receive_timeout.count() / 1000)));
  if (!environment.ca_file.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, environment.ca_file.c_str());
  // An empty proxy turns off curl's own reading of the environment; an empty no-proxy list keeps
  // no_proxy from sending a host around the chosen proxy, which only the desktop's settings decide.
  curl_easy_setopt(curl, CURLOPT_PROXY, proxy ? proxy->url.c_str() : "");
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, on_connected);
  curl_easy_setopt(curl, CURLOPT_PREREQDATA, &transfer);

  if (body) {
    if (method == "POST") curl_easy_setopt(curl, CURLOPT_POST, 1L);
    else curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method_text.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->empty() ? "" : reinterpret_cast<const char*>(body->data()));
  } else if (method_is(method, "HEAD")) {
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    if (method != "HEAD") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method_text.c_str());
  } else if (method != "GET") {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method_text.c_str());
  }

  HeaderList final_headers;
  for (int attempt = 0;; ++attempt) {
    transfer = Transfer{};
    transfer.sink = &sink;
    detail[0] = '\0';
    CURLcode code = curl_easy_perform(curl);
    if (transfer.cancelled) return fail("Canceled");
    if (transfer.sink_failure) return fail(*transfer.sink_failure);

    if (code != CURLE_OK) {
      // A proxy that refuses a tunnel ends curl's transfer; it is an answer like any other.
      long connect_status = 0;
      curl_easy_getinfo(curl, CURLINFO_HTTP_CONNECTCODE, &connect_status);
      if (!(connect_status >= 300 && transfer.response_seen && !transfer.started)) {
        return fail(transfer_failure(transfer, code, detail));
      }
      transfer.status = static_cast<int>(connect_status);
      transfer.refusal = true;
      transfer.held_body.clear();
    }

    final_headers = parse_header_block(transfer.header_block);
    if (transfer.started || !(transfer.status == 401 || transfer.status == 407) || attempt == max_attempts) break;
    const bool proxy_target = transfer.status == 407;
    unsigned offered = offered_schemes(final_headers, proxy_target ? "Proxy-Authenticate" : "WWW-Authenticate");
    auto scheme = choose_scheme(offered, answerable_schemes(proxy_target, parts->secure, proxy));
    if (!scheme) break;
    set_credentials(curl, proxy_target, *scheme, proxy);
  }

  if (!transfer.started) {
    if (!transfer.start(final_headers)) return fail("Canceled");
    if (!transfer.held_body.empty()) {
      auto& held = transfer.held_body;
      if (!transfer.deliver(ByteView(reinterpret_cast<const std::uint8_t*>(held.data()), held.size()))) {
        return fail(transfer.cancelled ? std::string("Canceled") : *transfer.sink_failure);
      }
    }
  }
  return ResponseHead{static_cast<std::uint16_t>(transfer.status), std::move(final_headers)};
}

Result<ResponseHead> winhttp_request(std::string_view url, std::string_view method, const HeaderList& headers,
                                     std::optional<ByteView> body, ResponseSink& sink) {
  return winhttp_request(default_client_environment(), url, method, headers, body, sink);
}

Result<std::uint16_t> winhttp_get(const ClientEnvironment& environment, std::string_view url,
                                  const HeaderList& headers, ResponseSink& sink) {
  auto head = winhttp_request(environment, url, "GET", headers, std::nullopt, sink);
  if (!head) return head.failure();
  return head->status;
}

Result<std::uint16_t> winhttp_get(std::string_view url, const HeaderList& headers, ResponseSink& sink) {
  return winhttp_get(default_client_environment(), url, headers, sink);
}

}  // namespace lmf::winhttp
