/*
 * Turns a request path into the plain bytes of an embedded page file. serve_page_file resolves the
 * path with up to four lookups, then decompresses the match into a new buffer; type and key remain
 * views into the table.
 */
#include "framework/page_files.h"

#include <brotli/decode.h>

#include <string>

namespace lmf {

std::uint64_t page_key_hash(std::string_view key, std::uint64_t seed) {
  // Seed 0 leaves the start value as it is. The table is laid out with this same hash, so a change
  // here needs a newly generated table.
  std::uint64_t hash = 0xcbf29ce484222325ULL ^ (seed * 0x9e3779b97f4a7c15ULL);
  for (unsigned char c : key) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  // Final mix, so that nearby seeds spread keys independently.
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdULL;
  hash ^= hash >> 33;
  return hash;
}

const PageFile* PageFiles::find(std::string_view key) const {
  // Also keeps the two remainders below from dividing by zero.
  if (slots.empty() || seeds.empty()) return nullptr;
  auto bucket = page_key_hash(key, 0) % seeds.size();
  auto slot = page_key_hash(key, seeds[bucket]) % slots.size();
  const PageFile& file = slots[slot];
  // An unknown key lands on some slot too, so the stored key decides; an empty path must not match
  // a free slot.
  return !file.key.empty() && file.key == key ? &file : nullptr;
}

const PageFile* resolve_page_file(const PageFiles& files, std::string_view path) {
  if (const auto* file = files.find(path)) return file;
  std::string candidate(path);
  if (const auto* file = files.find(candidate + ".html")) return file;
  // "/docs/" becomes "/docs", so the next try is "/docs/index.html" without a double slash.
  if (!candidate.empty() && candidate.back() == '/') candidate.pop_back();
  if (const auto* file = files.find(candidate + "/index.html")) return file;
  return files.find("/index.html");
}

Result<std::vector<std::uint8_t>> decompress_page_file(const PageFile& file) {
  if (file.plain_size == 0 && file.compressed.size() <= 1) return std::vector<std::uint8_t>{};
  std::vector<std::uint8_t> plain(file.plain_size);
  // Goes in as the room available and comes back as the bytes written, so a short result is caught
  // too.
  std::size_t size = plain.size();
  auto status = BrotliDecoderDecompress(file.compressed.size(), file.compressed.data(), &size,
                                        plain.data());
  if (status != BROTLI_DECODER_RESULT_SUCCESS || size != file.plain_size) {
    return Failure{"corrupt page file: " + std::string(file.key)};
  }
  return plain;
}

Result<ServedFile> serve_page_file(const PageFiles& files, std::string_view path) {
  const PageFile* file = resolve_page_file(files, path);
  if (file == nullptr) return Failure{"asset not found: " + std::string(path)};
  auto body = decompress_page_file(*file);
  if (!body) return body.failure();
  return ServedFile{std::move(body).value(), file->content_type, file->key};
}

}  // namespace lmf
