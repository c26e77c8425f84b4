// Build tool: turns the built front end (the Vite output folder) into the embedded page table.
// Writes a blob of Brotli-compressed files and a source holding the perfect-hash table over them.
// Does nothing when the folder's files are unchanged since the last run, so the program is not
// rebuilt for nothing.
//
//   page_table_gen <page folder> <out.cpp> <out.blob> <symbol prefix>

#include <brotli/encode.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/content_type.h"
#include "framework/page_files.h"

namespace fs = std::filesystem;

namespace {

struct Entry {
  std::string key;
  fs::path path;
  std::vector<std::uint8_t> compressed;
  std::size_t plain_size = 0;
};

std::vector<std::uint8_t> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& plain) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(plain.size()) + 16);
  std::size_t size = out.size();
  // The best quality costs build time only; very large files (source maps) get a faster level.
  int quality = plain.size() > (8u << 20) ? 9 : BROTLI_MAX_QUALITY;
  if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, plain.size(),
                             plain.data(), &size, out.data())) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(size);
  return out;
}

std::string manifest_of(const std::vector<Entry>& entries) {
  std::ostringstream out;
  out << "v1\n";
  for (const auto& e : entries) {
    auto time = fs::last_write_time(e.path).time_since_epoch().count();
    out << e.key << '\t' << fs::file_size(e.path) << '\t' << time << '\n';
  }
  return out.str();
}

std::string c_string(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Two-level perfect hash: keys are grouped in buckets by their unseeded hash; the largest buckets
// are placed first, each with the first seed that sends all its keys to free slots.
void place(const std::vector<Entry>& entries, std::size_t slot_count, std::size_t bucket_count,
           std::vector<int>& slot_of_entry, std::vector<std::uint32_t>& seeds) {
  std::vector<std::vector<std::size_t>> buckets(bucket_count);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    buckets[lmf::page_key_hash(entries[i].key, 0) % bucket_count].push_back(i);
  }
  std::vector<std::size_t> order(bucket_count);
  for (std::size_t b = 0; b < bucket_count; ++b) order[b] = b;
  std::stable_sort(order.begin(), order.end(),
                   [&](auto a, auto b) { return buckets[a].size() > buckets[b].size(); });
  std::vector<bool> taken(slot_count, false);
  seeds.assign(bucket_count, 0);
  slot_of_entry.assign(entries.size(), -1);
  for (auto b : order) {
    if (buckets[b].empty()) continue;
    for (std::uint32_t seed = 1;; ++seed) {
      if (seed == 0) throw std::runtime_error("no perfect hash found");
      std::vector<std::size_t> slots;
      bool fits = true;
      for (auto i : buckets[b]) {
        auto slot = lmf::page_key_hash(entries[i].key, seed) % slot_count;
        if (taken[slot] || std::find(slots.begin(), slots.end(), slot) != slots.end()) {
          fits = false;
          break;
        }
        slots.push_back(slot);
      }
      if (!fits) continue;
      seeds[b] = seed;
      for (std::size_t k = 0; k < slots.size(); ++k) {
        taken[slots[k]] = true;
        slot_of_entry[buckets[b][k]] = static_cast<int>(slots[k]);
      }
      break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: page_table_gen <page folder> <out.cpp> <out.blob> <function name>\n";
    return 2;
  }
  const fs::path root = argv[1];
  const fs::path out_cpp = argv[2];
  const fs::path out_blob = argv[3];
  const std::string function = argv[4];
  const fs::path out_manifest = out_cpp.string() + ".manifest";

  if (!fs::is_regular_file(root / "index.html")) {
    std::cerr << "page_table_gen: " << root << " holds no index.html; build the page first\n";
    return 1;
  }
  std::vector<Entry> entries;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (!item.is_regular_file()) continue;
    Entry e;
    e.key = "/" + fs::relative(item.path(), root).generic_string();
    e.path = item.path();
    entries.push_back(std::move(e));
  }
  std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.key < b.key; });

  const std::string manifest = manifest_of(entries);
  if (fs::exists(out_cpp) && fs::exists(out_blob) && fs::exists(out_manifest)) {
    auto old = read_file(out_manifest);
    if (std::string(old.begin(), old.end()) == manifest) return 0;
  }

  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  std::atomic<bool> failed{false};
  auto threads = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      for (std::size_t i; (i = next++) < entries.size();) {
        try {
          auto plain = read_file(entries[i].path);
          entries[i].plain_size = plain.size();
          entries[i].compressed = compress(plain);
        } catch (const std::exception& e) {
          std::cerr << "page_table_gen: " << entries[i].key << ": " << e.what() << '\n';
          failed = true;
        }
      }
    });
  }
  for (auto& w : workers) w.join();
  if (failed) return 1;

  const std::size_t slot_count = std::max<std::size_t>(1, entries.size() + entries.size() / 4 + 1);
  const std::size_t bucket_count = std::max<std::size_t>(1, entries.size() / 4 + 1);
  std::vector<int> slot_of_entry;
  std::vector<std::uint32_t> seeds;
  place(entries, slot_count, bucket_count, slot_of_entry, seeds);

  std::ofstream blob(out_blob, std::ios::binary | std::ios::trunc);
  std::vector<std::size_t> offsets;
  std::size_t offset = 0, plain_total = 0;
  for (const auto& e : entries) {
    offsets.push_back(offset);
    blob.write(reinterpret_cast<const char*>(e.compressed.data()),
               static_cast<std::streamsize>(e.compressed.size()));
    offset += e.compressed.size();
    plain_total += e.plain_size;
  }
  blob.close();

  std::vector<int> entry_of_slot(slot_count, -1);
  for (std::size_t i = 0; i < entries.size(); ++i) entry_of_slot[slot_of_entry[i]] = static_cast<int>(i);

  std::string blob_symbol = "lmf_page_blob_" + function;
  for (auto& c : blob_symbol) {
    if (c == ':') c = '_';
  }
  std::vector<std::string> namespaces;
  std::string name = function;
  for (std::size_t at; (at = name.find("::")) != std::string::npos;) {
    namespaces.push_back(name.substr(0, at));
    name = name.substr(at + 2);
  }
  std::ostringstream cpp;
  cpp << "// Generated by page_table_gen from the built page: " << entries.size() << " files, "
      << offset << " compressed bytes for " << plain_total << " plain bytes. Do not edit.\n"
      << "#include <array>\n#include <cstdint>\n#include \"framework/page_files.h\"\n\n"
      << "__asm__(\".pushsection .rodata\\n.balign 16\\n" << blob_symbol << ":\\n.incbin \\\""
      << fs::absolute(out_blob).string() << "\\\"\\n.byte 0\\n.popsection\\n\");\n"
      << "extern \"C\" const std::uint8_t " << blob_symbol << "[];\n\n"
      << "namespace {\nconst std::array<lmf::PageFile, " << slot_count << "> kSlots{{\n";
  for (std::size_t s = 0; s < slot_count; ++s) {
    int i = entry_of_slot[s];
    if (i < 0) {
      cpp << "    {},\n";
      continue;
    }
    const auto& e = entries[static_cast<std::size_t>(i)];
    cpp << "    {" << c_string(e.key) << ", {" << blob_symbol << " + " << offsets[i] << ", "
        << e.compressed.size() << "}, " << e.plain_size << ", "
        << c_string(lmf::content_type_for(e.key)) << "},\n";
  }
  cpp << "}};\nconst std::array<std::uint32_t, " << bucket_count << "> kSeeds{{";
  for (std::size_t b = 0; b < bucket_count; ++b) cpp << (b ? ", " : "") << seeds[b];
  cpp << "}};\n}  // namespace\n\n"
      ;
  for (const auto& ns : namespaces) cpp << "namespace " << ns << " {\n";
  cpp << "const lmf::PageFiles& " << name << "() {\n"
      << "  static const lmf::PageFiles files{kSlots, kSeeds, " << entries.size() << "};\n"
      << "  return files;\n}\n";
  for (std::size_t n = 0; n < namespaces.size(); ++n) cpp << "}\n";
  std::ofstream(out_cpp, std::ios::trunc) << cpp.str();
  std::ofstream(out_manifest, std::ios::trunc) << manifest;
  return 0;
}
