// On curl's multi interface, driven by whoever reads: the head is waited for in direct_get, the
// body in next(). curl's write callback parks at most a little more than one buffer of body bytes
// and pauses the transfer beyond that, so memory stays flat however slowly the caller reads.
#include "network/direct/direct_client.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "network/curl_support.h"
#include "network/winhttp/response_headers.h"

namespace lmf::direct {
namespace {

using Clock = std::chrono::steady_clock;
// The limit is tested before a piece is taken, not after: with 262,143 bytes unread one more whole
// piece is still stored, and at 262,144 the transfer pauses.
constexpr std::size_t park_limit = 256 * 1024;

struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

}  // namespace

// Everything one exchange needs, at a fixed heap address: curl's callbacks hold a raw pointer to
// it, so moving a DirectResponse moves only the owning pointer. It also keeps alive what curl does
// not copy, namely the header lines, the request body and the error buffer.
struct DirectResponse::State {
  DirectClientOptions options;
  DirectRequest request;
  std::unique_ptr<CURLM, MultiDeleter> multi;
  network::EasyHandle easy;
  network::HeaderLines lines;
  std::string url;
  char detail[CURL_ERROR_SIZE] = {};

  // The raw lines of the latest response head; each status line starts it afresh.
  std::string header_block;
  int status = 0;
  winhttp::HeaderList headers;
  bool head_ready = false;

  std::vector<std::uint8_t> parked;
  std::vector<std::uint8_t>* gathering = nullptr;  // the caller's buffer, in place of `parked`
  bool fixed = false;                               // it never grows past its capacity
  bool overflowed = false;
  std::size_t offset = 0;  // of the first byte not handed out yet
  // Set when on_body tells curl to pause; only next() clears it, once the reader has used up what
  // was stored.
  bool paused = false;
  bool done = false;
  CURLcode result = CURLE_OK;
  bool connected = false;
  Clock::time_point last_activity = Clock::now();

  ~State() {
    // The easy handle has to leave the multi handle before either is cleaned up. Either may be
    // null when direct_request gave up early.
    if (multi && easy) curl_multi_remove_handle(multi.get(), easy.get());
  }

  std::vector<std::uint8_t>& store() { return gathering ? *gathering : parked; }

  void block_complete() {
    // An interim answer such as 100 is not the head the caller waits for; the next status line
    // overwrites it.
    if (status >= 100 && status < 200) return;
    auto block = winhttp::parse_header_block(header_block);
    // A 302 with a Location is passed over, while a 304 without one is a final answer.
    bool redirect = status >= 300 && status < 400 &&
                    std::any_of(block.begin(), block.end(), [](const auto& header) {
                      return winhttp::equals_ignoring_ascii_case(header.first, "Location");
                    });
    // curl follows a redirect itself, or fails when there are too many.
    if (redirect) return;
    headers = std::move(block);
    head_ready = true;
  }

  std::string failure_text() const {
    // Checked first, because curl itself would only report a failed write here.
    if (overflowed) return std::string(longer_than_room_text);
    if (detail[0]) {
      std::string text = detail;
      while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
      return text;
    }
    return curl_easy_strerror(result);
  }

  // Runs the transfer until `ready` holds or it has ended.
  template <class Ready>
  Status drive(Ready ready) {
    // Success means either that `ready` holds or that the transfer has ended, so callers look at
    // `done` and `result` afterwards. Testing `ready` first avoids touching the network when it
    // already holds.
    while (!ready() && !done) {
      int running = 0;
      if (CURLMcode code = curl_multi_perform(multi.get(), &running); code != CURLM_OK) {
        return fail(curl_multi_strerror(code));
      }
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
        if (message->msg == CURLMSG_DONE) {
          done = true;
          result = message->data.result;
        }
      }
      // Tested before cancellation and the time-out, so data that has just arrived still counts.
      if (ready() || done) break;
      if (request.cancelled != nullptr && request.cancelled->load()) return fail("Canceled");
      auto now = Clock::now();
      // Before the connection is up only curl's own connect time-out applies. Afterwards the
      // silence is measured from the last header line, body piece or resume.
      if (connected && now - last_activity > options.read_timeout) {
        return fail("operation timed out after " + std::to_string(options.read_timeout.count()) +
                    " ms with no data");
      }
      // Returns early on socket activity; the 100 ms cap bounds how long a cancellation or
      // time-out goes unnoticed.
      curl_multi_poll(multi.get(), nullptr, 0, 100, nullptr);
    }
    return ok();
  }
};

namespace {

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& state = *static_cast<DirectResponse::State*>(user);
  std::string_view line(data, size * count);
  state.last_activity = Clock::now();
  // A new status line, after an interim answer or a followed redirect, drops the previous head.
  if (line.starts_with("HTTP/")) {
    state.header_block.assign(line);
    state.status = 0;
    auto space = line.find(' ');
    // Reads at most three digits after the first space: "HTTP/1.1 404 Not Found" gives 4, 40, then
    // 404. Without a space the status stays 0.
    for (std::size_t i = space + 1; space != std::string_view::npos && i < line.size() && i < space + 4; ++i) {
      if (line[i] < '0' || line[i] > '9') break;
      state.status = state.status * 10 + (line[i] - '0');
    }
  } else {
    state.header_block.append(line);
    if (line == "\r\n" || line == "\n") state.block_complete();
  }
  return size * count;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& state = *static_cast<DirectResponse::State*>(user);
  std::size_t length = size * count;
  auto& store = state.store();
  // Only unread bytes count, so a gathering buffer may hold far more than the limit in all.
  // Nothing is stored on a pause: curl keeps this piece and delivers it again after the resume.
  if (store.size() - state.offset >= park_limit) {
    state.paused = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  state.last_activity = Clock::now();
  // Tested before the insert, which would otherwise reallocate and move bytes another thread may
  // be reading. With capacity 1000 and 900 bytes held, a piece of 100 fits and one of 101 ends the
  // transfer.
  if (state.fixed && store.size() + length > store.capacity()) {
    state.overflowed = true;
    return 0;  // ends the transfer
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
  store.insert(store.end(), bytes, bytes + length);
  return length;
}

// curl calls this once a connection is ready and before the request goes out, which is where the
// read time-out starts to count.
int on_connected(void* user, char*, char*, int, int) {
  auto& state = *static_cast<DirectResponse::State*>(user);
  state.connected = true;
  state.last_activity = Clock::now();
  return CURL_PREREQFUNC_OK;
}

}  // namespace

DirectResponse::DirectResponse(std::unique_ptr<State> state) : state_(std::move(state)) {}
DirectResponse::DirectResponse(DirectResponse&&) noexcept = default;
DirectResponse& DirectResponse::operator=(DirectResponse&&) noexcept = default;
DirectResponse::~DirectResponse() = default;

std::uint16_t DirectResponse::status() const { return static_cast<std::uint16_t>(state_->status); }
const winhttp::HeaderList& DirectResponse::headers() const { return state_->headers; }

std::string DirectResponse::url() const {
  char* effective = nullptr;
  curl_easy_getinfo(state_->easy.get(), CURLINFO_EFFECTIVE_URL, &effective);
  return effective != nullptr ? effective : state_->url;
}

// Switches the store in mid-body. If `body` holds 100 bytes and 20 of 50 parked bytes were handed
// out, the offset becomes 100, the other 30 are appended, and next() continues at body[100].
void DirectResponse::gather_into(std::vector<std::uint8_t>& body, bool fixed) {
  State& state = *state_;
  const std::size_t unread = state.offset;
  state.offset = body.size();
  state.fixed = fixed;
  if (fixed && body.size() + (state.parked.size() - unread) > body.capacity()) {
    // The leftover alone does not fit. This is recorded as an ended, failed transfer, so the
    // following next() reports it.
    state.overflowed = true;
    state.done = true;
    state.result = CURLE_WRITE_ERROR;
  } else {
    body.insert(body.end(), state.parked.begin() + static_cast<std::ptrdiff_t>(unread), state.parked.end());
  }
  state.parked = {};
  state.gathering = &body;
}

// Stored bytes are handed out before the end or a failure is looked at, so what arrived ahead of
// an error still reaches the caller. With 300 bytes stored and `max` 128, the pieces are 128, 128
// and 44.
Result<winhttp::ByteView> DirectResponse::next(std::size_t max) {
  State& state = *state_;
  for (;;) {
    auto& store = state.store();
    if (state.offset < store.size()) {
      std::size_t n = std::min(max, store.size() - state.offset);
      winhttp::ByteView piece(store.data() + state.offset, n);
      state.offset += n;
      return piece;
    }
    // All that was parked has been handed out; its room takes the next bytes.
    if (!state.gathering) {
      // Only the parked store is rewound; a gathering buffer is the caller's whole body and must
      // keep its bytes.
      state.parked.clear();
      state.offset = 0;
    }
    if (state.done) {
      if (state.result != CURLE_OK) return fail(state.failure_text());
      return winhttp::ByteView();
    }
    if (state.paused) {
      // Cleared before resuming, because curl may call on_body from within curl_easy_pause and
      // that call may pause again. The activity clock restarts too, since the silence so far was
      // the reader's.
      state.paused = false;
      state.last_activity = Clock::now();
      curl_easy_pause(state.easy.get(), CURLPAUSE_CONT);
      continue;
    }
    if (auto driven = state.drive([&] { return state.offset < state.store().size(); }); !driven) {
      return driven.failure();
    }
  }
}

// A result of 0 marks the end only if `buffer` has room: an empty one yields 0 while bytes are
// still waiting.
Result<std::size_t> DirectResponse::read(std::span<std::uint8_t> buffer) {
  auto piece = next(buffer.size());
  if (!piece) return piece.failure();
  std::memcpy(buffer.data(), piece->data(), piece->size());
  return piece->size();
}

Result<DirectResponse> direct_get(const DirectClientOptions& options, std::string_view url,
                                  const winhttp::HeaderList& headers) {
  return direct_request(options, DirectRequest{std::string(url), "GET", headers, nullptr, nullptr, nullptr});
}

Result<DirectResponse> direct_request(const DirectClientOptions& options, DirectRequest request) {
  if (network::has_line_break(request.method)) return fail(std::string(network::invalid_method_text));
  auto state = std::make_unique<DirectResponse::State>();
  state->options = options;
  state->url = request.url;
  state->request = std::move(request);
  // `request` has been moved from, so everything below reads the copy that lives as long as the
  // transfer.
  const DirectRequest& r = state->request;
  auto lines = network::header_lines(r.headers, r.body != nullptr);
  if (!lines) return lines.failure();
  state->lines = std::move(lines).value();
  state->easy = network::new_easy_handle();
  state->multi.reset(curl_multi_init());
  if (!state->easy || !state->multi) return fail("Out of memory for a connection");

  CURL* curl = state->easy.get();
  curl_easy_setopt(curl, CURLOPT_URL, state->url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, options.max_redirects > 0 ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, options.max_redirects);
  curl_easy_setopt(curl, CURLOPT_PROXY, "");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, state->lines.get());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 128L * 1024);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, state->detail);
  if (!options.ca_file.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, options.ca_file.c_str());
  if (r.body) {
    // The explicit size lets the body contain NUL bytes. curl reads the bytes in place, so the
    // shared pointer in the state must keep them alive.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body->size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r.body->empty() ? "" : reinterpret_cast<const char*>(r.body->data()));
  }
  if (r.method == "HEAD") {
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  } else if (r.method == "POST") {
    // A plain POST, so a 301, 302 or 303 turns it into a GET as browsers do.
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    if (!r.body) curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, 0L);
  } else if (r.method != "GET" || r.body) {
    // Replaces only the method word: a PUT with a body is still sent by curl's POST machinery. A
    // GET without a body needs no option at all.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, r.method.c_str());
  }
  if (r.share != nullptr) {
    curl_easy_setopt(curl, CURLOPT_SHARE, r.share);
    curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");  // the cookie engine on, its cookies from the share
  }
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, state.get());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, state.get());
  curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, on_connected);
  curl_easy_setopt(curl, CURLOPT_PREREQDATA, state.get());
  // This only registers the transfer; it makes progress solely while drive() runs.
  curl_multi_add_handle(state->multi.get(), curl);

  if (auto driven = state->drive([&] { return state->head_ready; }); !driven) return driven.failure();
  // The transfer ended without a head accepted by block_complete(), for instance a 302 with a
  // Location when `max_redirects` is 0. If curl reports no error, the last head received is the
  // answer.
  if (!state->head_ready) {
    if (state->result != CURLE_OK) return fail(state->failure_text());
    state->headers = winhttp::parse_header_block(state->header_block);
    state->head_ready = true;
  }
  return DirectResponse(std::move(state));
}

}  // namespace lmf::direct
