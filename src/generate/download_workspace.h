#pragma once
// What one download's generation leaves to the next one of the same window:
// the image build with its 4.7 MB buffer. A fresh buffer costs a page fault
// for every 4 KB of it, on every download; a kept one is zeroed again only
// as far as the last build wrote, which leaves it as a fresh one would be.
//
// The rest of a generation's memory (the program pictures, the bitmap files
// being encoded: some 40 MB for a large screen) is made and freed by every
// download; keepFreedMemory() has the allocator keep what is freed for the
// next one.

#include <memory>

namespace qm::image {
struct ClassicBuild;
}

namespace qm::generate {

class DownloadWorkspace {
public:
    DownloadWorkspace();
    ~DownloadWorkspace();
    DownloadWorkspace(const DownloadWorkspace&) = delete;
    DownloadWorkspace& operator=(const DownloadWorkspace&) = delete;

    // The build, made on first use.
    qm::image::ClassicBuild& build();

private:
    std::unique_ptr<qm::image::ClassicBuild> build_;
};

// Has the C library's allocator keep the memory the process frees for its
// next allocations instead of handing it back to the system: blocks of up
// to 32 MB come from the heap rather than mappings of their own, and up to
// 256 MB free at the heap's top stay there. A download then writes its
// pictures to pages the download before already touched. Called once by the
// window that downloads; changes nothing where the allocator is not glibc's.
void keepFreedMemory();

} // namespace qm::generate
