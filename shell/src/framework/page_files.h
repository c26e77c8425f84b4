// The embedded page: every file of the built front end, Brotli-compressed, in one constant table
// generated at build time. Lookup is constant time through a two-level perfect hash: a key's
// bucket gives a seed, and the seed hashes the key straight to its slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace lmf {

struct PageFile {
  std::string_view key;  // absolute path in the front end, "/index.html"; empty for a free slot
  std::span<const std::uint8_t> compressed;
  std::size_t plain_size = 0;
  std::string_view content_type;
};

struct PageFiles {
  std::span<const PageFile> slots;
  std::span<const std::uint32_t> seeds;  // one per bucket
  std::size_t file_count = 0;

  const PageFile* find(std::string_view key) const;
};

// The hash both the generator and the lookup use (FNV-1a over the key, started from `seed`).
std::uint64_t page_key_hash(std::string_view key, std::uint64_t seed);

struct ServedFile {
  std::vector<std::uint8_t> body;
  std::string_view content_type;
  std::string_view key;  // the file that answered
};

// The file that answers a request path: the path itself, then with ".html", then with
// "/index.html", then the entry page "/index.html", so the page's router takes over after a
// reload on one of its routes. Fails only when even the entry page is missing.
const PageFile* resolve_page_file(const PageFiles& files, std::string_view path);

// Decompresses one file.
Result<std::vector<std::uint8_t>> decompress_page_file(const PageFile& file);

// Looks the path up and decompresses what answers it.
Result<ServedFile> serve_page_file(const PageFiles& files, std::string_view path);

}  // namespace lmf
