#include "platform/freed_memory.h"

// The settings are those of glibc's allocator. Under AddressSanitizer its
// own allocator serves every block, and the reserve below would only cost
// the sanitizer's bookkeeping for 60 MB at every start.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QINGMU_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QINGMU_OWN_ALLOCATOR 1
#endif

#if defined(__GLIBC__) && !defined(QINGMU_OWN_ALLOCATOR)
#define QINGMU_GLIBC_ALLOCATOR 1
#endif

#if defined(QINGMU_GLIBC_ALLOCATOR)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#endif

namespace qm {

#if defined(QINGMU_GLIBC_ALLOCATOR)
namespace {

// How much of the heap is asked for in large pages: two program record sets
// of a full screen and a download's pictures fit in it.
constexpr std::size_t kLargePageReserve = 60u << 20;

} // namespace
#endif

void keepFreedMemory()
{
#if defined(QINGMU_GLIBC_ALLOCATOR)
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    // The heap grows by the reserve, which is given back at once: the
    // space stays the heap's, free at its top, without one page of it
    // touched, and is asked for in pages of 2 MB, so that the first project
    // opened or the first download costs a few page faults instead of
    // thousands. Where the system hands out no such pages on request, the
    // advice changes nothing.
    void* first = std::malloc(kLargePageReserve / 2);
    void* second = std::malloc(kLargePageReserve / 2);
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(first) / page * page;
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (first && second && page > 0 && end > start)
        (void)madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    std::free(second);
    std::free(first);
#endif
}

} // namespace qm
