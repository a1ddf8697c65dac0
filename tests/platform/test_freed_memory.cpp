// The window asks the allocator to keep what the process frees: a download's
// pictures are made and freed every time, and memory handed back to the
// system costs a page fault for every 4 KB of it when taken again.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "platform/freed_memory.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QINGMU_TEST_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QINGMU_TEST_OWN_ALLOCATOR 1
#endif

#if defined(__GLIBC__) && !defined(QINGMU_TEST_OWN_ALLOCATOR)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__) && !defined(QINGMU_TEST_OWN_ALLOCATOR)
// Kept where the compiler must assume it is read, so the block is made.
void* volatile heldBlock = nullptr;
#endif

TEST(FreedMemory, LargeBlocksComeFromTheHeapAndStayWithTheProcess)
{
#if defined(__GLIBC__) && !defined(QINGMU_TEST_OWN_ALLOCATOR)
    qm::keepFreedMemory();
    // Far above the allocator's own threshold for a mapping of its own
    // (128 KB at start), and below the 32 MB the window asks for.
    constexpr std::size_t kBlock = std::size_t{16} << 20;
    const struct mallinfo2 before = mallinfo2();
    heldBlock = std::malloc(kBlock);
    ASSERT_NE(heldBlock, nullptr);
    std::memset(heldBlock, 1, kBlock);
    const struct mallinfo2 held = mallinfo2();
    EXPECT_EQ(held.hblks, before.hblks) << "the block got a mapping of its own, given back when freed";
    std::free(heldBlock);
    heldBlock = nullptr;
    const struct mallinfo2 after = mallinfo2();
    EXPECT_GE(after.arena, held.arena) << "the freed block was handed back to the system";
#else
    GTEST_SKIP() << "not glibc's allocator";
#endif
}

} // namespace
