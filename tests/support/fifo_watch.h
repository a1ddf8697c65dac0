#pragma once
// A named pipe (FIFO) that no writer ever feeds, watched: a reader that
// opens it and waits for a writer is let go (a writer comes and leaves at
// once, so the reader sees the pipe's end) and the watch remembers it. A
// test of code that must refuse the pipe without opening it then fails
// instead of hanging when that code waits on it after all.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm::test {

class FifoWatch {
public:
    // Makes the pipe at `path` (its folder must exist); ok() false when it could not.
    explicit FifoWatch(std::filesystem::path path) : path_(std::move(path))
    {
        made_ = ::mkfifo(path_.c_str(), 0600) == 0;
        if (made_)
            watch_ = std::thread([this] { watch(); });
    }
    ~FifoWatch()
    {
        stop_ = true;
        if (watch_.joinable())
            watch_.join();
    }
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    bool ok() const { return made_; }
    const std::filesystem::path& path() const { return path_; }
    // Some reader opened the pipe and waited on it.
    bool readerWaited() const { return readerWaited_; }

private:
    void watch()
    {
        while (!stop_) {
            // Opening for writing without waiting succeeds only while a
            // reader holds the pipe open.
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                readerWaited_ = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    std::filesystem::path path_;
    bool made_ = false;
    std::atomic<bool> stop_{false}, readerWaited_{false};
    std::thread watch_;
};

} // namespace qm::test
