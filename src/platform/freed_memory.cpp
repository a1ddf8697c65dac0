#include "platform/freed_memory.h"

// Any C library header brings the macros that name the library (__GLIBC__);
// without one the test below is always false and the settings are never made.
#include <cstdlib>

#include "platform/sanitized_build.h"

// The settings are those of glibc's allocator. Under AddressSanitizer its
// own allocator serves every block.
#if defined(__GLIBC__) && !defined(QINGMU_ADDRESS_SANITIZER)
#define QINGMU_GLIBC_ALLOCATOR 1
#endif

#if defined(QINGMU_GLIBC_ALLOCATOR)
#include <malloc.h>
#endif

namespace qm {

void keepFreedMemory()
{
#if defined(QINGMU_GLIBC_ALLOCATOR)
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

} // namespace qm
