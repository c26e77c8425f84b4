// A hint for large buffers the program fills once from start to end, such as a book downloaded
// into memory.
#pragma once

#include <cstddef>

namespace lmf::platform {

// Asks the system to back [data, data + size) with huge pages, so that filling it costs a page
// fault every 2 MiB instead of every 4 KiB. Only a hint: where the system has no huge pages for
// the region, nothing changes.
void prefer_huge_pages(void* data, std::size_t size);

}  // namespace lmf::platform
