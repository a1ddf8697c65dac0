#pragma once
// The window's use of memory: opening a project builds a full set of
// program records while the open one is kept aside, and every download
// makes and frees tens of megabytes of pictures and bitmap files. On a
// virtual machine the first touch of each fresh page costs several times
// the work done on it, so the C library's allocator is asked to keep what
// the process frees for its next allocations instead of handing it back to
// the system.

namespace qm {

// Blocks of up to 32 MB come from the heap rather than mappings of their
// own, and up to 256 MB free at the heap's top stay there. The heap is left
// in the system's ordinary pages: a fresh 2 MB page is cleared whole when
// first touched (5 ms and more on a busy virtual machine), where a project
// of 128 small programs needs a few hundred ordinary pages. Called once at
// start-up; changes nothing where the allocator is not glibc's.
void keepFreedMemory();

} // namespace qm
