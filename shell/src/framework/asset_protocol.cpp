// The asset protocol: a second secure scheme that serves files inside the asset scope to the page,
// with Range requests and CORS for the page origin, so the PDF engine reads cached books by ranges
// without the bytes crossing the command bridge. Files are opened and read on the blocking pool;
// the answer goes back on the main thread.
#include <gio/gio.h>
#include <libsoup/soup.h>
#include <unistd.h>

#include "framework/app_core.h"
#include "framework/asset_files.h"
#include "framework/main_thread.h"

namespace lmf {

namespace {

// Ranges up to this size are read at once; longer reads to the end of the file are streamed.
constexpr std::uint64_t kReadAtOnce = 16u << 20;

// Carries one answer from the blocking pool to finish() on the main thread. The body is either the
// vector or, when `stream` is set, `length` bytes read from the stream.
struct AssetAnswer {
  unsigned status = 200;
  std::string content_type = "text/plain; charset=utf-8";
  std::vector<std::uint8_t> body;  // or:
  GInputStream* stream = nullptr;  // owned; `length` bytes of it are the body
  std::uint64_t length = 0;
  // The length of the whole file, not of the body; Content-Range needs it beside the range.
  std::uint64_t size = 0;
  RangeChoice range;
  bool head = false;
};

// The page's origin differs from this scheme's, so without these headers its scripts could neither
// read the answer nor see Content-Range. finish() adds them to refusals as well, which lets the
// page read the status and text of a failure.
void add_cors(SoupMessageHeaders* headers) {
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", std::string(kPageOrigin).c_str());
  soup_message_headers_append(headers, "Access-Control-Expose-Headers", "Accept-Ranges, Content-Range, Content-Length");
  soup_message_headers_append(headers, "Vary", "Origin");
}

void free_vector(gpointer data) { delete static_cast<std::vector<std::uint8_t>*>(data); }

// Hands the answer to WebKit and uses it up: the stream's reference is released here, whether it
// came with the answer or was made from the body.
void finish(WebKitURISchemeRequest* request, AssetAnswer answer) {
  GInputStream* stream = answer.stream;
  gint64 length = static_cast<gint64>(answer.stream ? answer.length : answer.body.size());
  if (stream == nullptr) {
    // WebKit reads the stream after this function has returned, so the bytes move to the heap. The
    // GBytes points into the vector without copying it, and free_vector deletes the vector with
    // the last reference.
    auto* owned = new std::vector<std::uint8_t>(std::move(answer.body));
    GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(), free_vector, owned);
    stream = g_memory_input_stream_new_from_bytes(bytes);
    g_bytes_unref(bytes);
  }
  if (answer.head) length = 0;
  auto* response = webkit_uri_scheme_response_new(stream, length);
  webkit_uri_scheme_response_set_status(response, answer.status, nullptr);
  // The MIME type goes in without parameters: "text/plain; charset=utf-8" becomes "text/plain".
  // With no semicolon find() gives npos and substr takes the whole text. The full value still goes
  // out in the Content-Type header.
  std::string mime = answer.content_type.substr(0, answer.content_type.find(';'));
  webkit_uri_scheme_response_set_content_type(response, mime.c_str());
  auto* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", answer.content_type.c_str());
  add_cors(headers);
  if (answer.status == 200 || answer.status == 206) {
    soup_message_headers_append(headers, "Accept-Ranges", "bytes");
    soup_message_headers_append(headers, "Content-Length",
                                std::to_string(answer.stream ? answer.length : answer.body.size()).c_str());
  }
  // A 416 carries Content-Range as well, so the caller can learn the real size of the file.
  if (answer.status == 206 || answer.status == 416) {
    soup_message_headers_append(headers, "Content-Range", content_range(answer.range, answer.size).c_str());
  }
  // The response takes over the headers, so they are not released here.
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

// Keeps the plain-text content type that AssetAnswer starts with; size and range stay at their
// defaults.
AssetAnswer text_answer(unsigned status, std::string text) {
  AssetAnswer answer;
  answer.status = status;
  answer.body.assign(text.begin(), text.end());
  return answer;
}

// On the blocking pool.
AssetAnswer read_asset(const AssetScope& scope, const std::string& encoded, const std::string& range_header, bool head) {
  auto opened = open_asset(scope, encoded, range_header);
  if (auto* refusal = std::get_if<AssetRefusal>(&opened)) return text_answer(refusal->status, refusal->text);
  auto& file = std::get<AssetFile>(opened);
  AssetAnswer answer;
  answer.head = head;
  answer.size = file.size;
  answer.range = file.range;
  answer.content_type = file.content_type;
  if (file.range.kind == RangeChoice::unsatisfiable) {
    // The assignment replaces the whole answer, so the range and size that finish() needs for
    // Content-Range are put back after it.
    answer = text_answer(416, "range not satisfiable");
    answer.range = file.range;
    answer.size = file.size;
    return answer;
  }
  answer.status = file.range.kind == RangeChoice::partial ? 206 : 200;
  const std::uint64_t start = file.range.start, length = file.range.length;
  if (head) {
    answer.stream = nullptr;
    answer.length = length;
    answer.body.clear();
    return answer;
  }
  // The streamed branch only seeks to the start and sets no end, so it serves just ranges that
  // reach the end of the file. In a 40 MiB file, the last 30 MiB are streamed, while 20 MiB from
  // the start are read into memory although they exceed kReadAtOnce.
  if (length <= kReadAtOnce || start + length != file.size) {
    answer.body.resize(length);
    std::uint64_t done = 0;
    while (done < length) {
      // pread may return less than asked, hence the loop. Zero means the file has become shorter
      // since its size was taken; that ends in a 500 rather than in a body padded with zeros.
      ssize_t n = pread(file.fd, answer.body.data() + done, length - done, static_cast<off_t>(start + done));
      if (n <= 0) return text_answer(500, "cannot read " + file.path);
      done += static_cast<std::uint64_t>(n);
    }
    return answer;
  }
  // A long read to the end of the file: streamed, read by WebKit as it goes on GIO's threads.
  GFile* handle = g_file_new_for_path(file.path.c_str());
  GFileInputStream* stream = g_file_read(handle, nullptr, nullptr);
  g_object_unref(handle);
  if (stream == nullptr ||
      !g_seekable_seek(G_SEEKABLE(stream), static_cast<goffset>(start), G_SEEK_SET, nullptr, nullptr)) {
    if (stream != nullptr) g_object_unref(stream);
    return text_answer(500, "cannot read " + file.path);
  }
  answer.stream = G_INPUT_STREAM(stream);
  answer.length = length;
  return answer;
}

// Answers OPTIONS and unsupported methods at once; GET and HEAD go to the blocking pool, so that
// opening and reading a file does not hold up the main thread.
void handle_request(WebKitURISchemeRequest* request, gpointer data) {
  auto& core = *static_cast<std::shared_ptr<AppCore>*>(data);
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  std::string_view verb = method ? method : "GET";
  if (verb == "OPTIONS") {
    AssetAnswer answer = text_answer(204, "");
    finish(request, std::move(answer));
    return;
  }
  if (verb != "GET" && verb != "HEAD") {
    finish(request, text_answer(405, "method not allowed"));
    return;
  }
  std::string path = webkit_uri_scheme_request_get_path(request);
  // Drops only the slash after the host: "/%2Ftmp%2Fa.pdf" becomes "%2Ftmp%2Fa.pdf", whose own
  // leading slash is still encoded.
  std::string encoded = path.empty() ? path : path.substr(1);
  const char* range = headers ? soup_message_headers_get_one(headers, "Range") : nullptr;
  // Keeps the request alive until the job on the main thread has finished it; that job releases
  // this reference.
  g_object_ref(request);
  core->blocking.post([core, request, encoded, range = std::string(range ? range : ""), head = verb == "HEAD"] {
    // Shared, so that copying the closure does not copy the body.
    auto answer = std::make_shared<AssetAnswer>(read_asset(core->asset_scope, encoded, range, head));
    post_to_main([request, answer] {
      finish(request, std::move(*answer));
      g_object_unref(request);
    });
  });
}

void free_core(gpointer data) { delete static_cast<std::shared_ptr<AppCore>*>(data); }

}  // namespace

void register_asset_protocol(const std::shared_ptr<AppCore>& core) {
  // Filled in before the scheme is registered, because requests read it on pool threads without a
  // lock.
  core->asset_scope = asset_scope(core->context.config);
  std::string scheme(kAssetScheme);
  // The registration owns its own shared_ptr, which keeps the core alive for handle_request until
  // WebKit calls free_core.
  webkit_web_context_register_uri_scheme(core->web_context, scheme.c_str(), handle_request,
                                         new std::shared_ptr<AppCore>(core), free_core);
  auto* security = webkit_web_context_get_security_manager(core->web_context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace lmf
