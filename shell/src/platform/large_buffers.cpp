#include "platform/large_buffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace lmf::platform {

void prefer_huge_pages(void* data, std::size_t size) {
  // madvise takes whole pages: the ones that lie entirely inside the buffer.
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
  const std::uintptr_t last = (begin + size) & ~(page - 1);
  if (last > first) (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace lmf::platform
