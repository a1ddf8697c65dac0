#pragma once
// What one download's generation leaves to the next one of the same window:
// the image build with its 4.7 MB buffer. A fresh buffer costs a page fault
// for every 4 KB of it, on every download; a kept one is zeroed again only
// as far as the last build wrote, which leaves it as a fresh one would be.
//
// The rest of a generation's memory (the program pictures, the bitmap files
// being encoded: some 40 MB for a large screen) is made and freed by every
// download; the window has the allocator keep what is freed for the next
// one (platform/freed_memory.h).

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

} // namespace qm::generate
