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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#endif

namespace qm {

#if defined(QINGMU_GLIBC_ALLOCATOR)
namespace {

// How much of the heap is asked for in large pages: two program record sets
// of a full screen and a download's pictures fit in it.
constexpr std::size_t kLargePageReserve = 60u << 20;

// The start of the heap, from the process's own map; 0 when not found.
std::uintptr_t heapStart()
{
    std::FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return 0;
    char line[512];
    std::uintptr_t start = 0;
    while (std::fgets(line, sizeof line, maps)) {
        if (std::strstr(line, "[heap]")) {
            unsigned long from = 0;
            if (std::sscanf(line, "%lx-", &from) == 1)
                start = from;
            break;
        }
    }
    std::fclose(maps);
    return start;
}

} // namespace
#endif

void keepFreedMemory()
{
#if defined(QINGMU_GLIBC_ALLOCATOR)
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    // The heap grows by the reserve, which is given back at once: the
    // space stays the heap's, free at its top, without one page of it
    // touched. The heap so far is then asked for in pages of 2 MB, so that
    // the first project opened or the first download costs a few page
    // faults instead of thousands. Where the system hands out no such pages
    // on request, the advice changes nothing.
    void* first = std::malloc(kLargePageReserve / 2);
    void* second = std::malloc(kLargePageReserve / 2);
    const std::uintptr_t start = heapStart();
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (start != 0 && end > start)
        (void)madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    std::free(second);
    std::free(first);
#endif
}

} // namespace qm
