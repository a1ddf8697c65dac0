#include "canvas/strip_reset.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/globals.h"
#include "platform/data_root.h"
#include "platform/gui/bmp.h"
#include "platform/gui/delphi_math.h"
#include "platform/work_bitmaps.h"
#include "platform/work_bitmaps_writes.h"

namespace qm {
namespace {

constexpr int kBuiltInSide = 16;

bool fail(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
    return false;
}

// Whether the file holds exactly these bytes: a file left holding the
// neutral picture by an earlier run of the program is read back instead of
// written again (reading it costs less than a write, which on a busy disk
// waits for the journal).
bool holdsBytes(const std::filesystem::path& path, std::string_view bytes, std::string& buffer)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st{};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) == bytes.size();
    if (same) {
        buffer.resize(bytes.size());
        std::size_t got = 0;
        while (got < buffer.size()) {
            const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        same = got == bytes.size() && std::memcmp(buffer.data(), bytes.data(), got) == 0;
    }
    ::close(fd);
    return same;
}

} // namespace

bool writeWorkFile(const std::filesystem::path& path, std::string_view bytes, std::string* error)
{
    // Overwrite in place and cut to the new length afterwards: truncating on
    // open makes the file system flush every replaced file when it is closed,
    // which costs more than the write itself for these small scratch files.
    workbmp::KnownContents::forget(path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return fail(error, "cannot create \"" + path.string() + "\": " + std::strerror(errno));
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            return fail(error, "cannot write \"" + path.string() + "\": " + std::strerror(err));
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
        const int err = errno;
        ::close(fd);
        return fail(error, "cannot write \"" + path.string() + "\": " + std::strerror(err));
    }
    if (::close(fd) != 0)
        return fail(error, "cannot write \"" + path.string() + "\": " + std::strerror(errno));
    return true;
}

bool saveWorkBitmap(const std::filesystem::path& path, const QImage& image, std::string* error)
{
    std::string bytes;
    if (!bmp::encode24(image, &bytes, error))
        return false;
    return writeWorkFile(path, bytes, error);
}

std::filesystem::path neutralPicturePath()
{
    return paths::systemFilesDir() / "ExtFile" / "AST.bmp";
}

namespace {

// The neutral picture as last read, with what identified its file then. A
// tree click, a reset and every absent strip of a generation ask for it;
// the file is read again only when it is another file or has changed.
struct NeutralCache {
    std::mutex mutex;
    std::filesystem::path path;
    workbmp::FileStamp stamp;
    QImage picture;
    std::string bytes;   // the picture as the reset writes it
    bool valid = false;
};

NeutralCache& neutralCache()
{
    static NeutralCache cache;
    return cache;
}

// Whether the file under `path` is the one the cache was read from: the
// same file, size and times. A file changed just now could change again
// without its times moving, so it is never taken as known.
bool cacheHolds(const NeutralCache& c, const std::filesystem::path& path, const workbmp::FileStamp& stamp)
{
    return c.valid && c.path == path && c.stamp == stamp && !workbmp::changedJustNow(stamp.changedNs);
}

// The neutral picture and, when `bytes` is given, its BMP bytes; false only
// when those cannot be made.
QImage readNeutral(bool* builtIn, std::string* why, std::string* bytes, std::string* error)
{
    const std::filesystem::path path = neutralPicturePath();
    NeutralCache& c = neutralCache();
    const workbmp::FileStamp stamp = workbmp::stampOf(path);
    const bool found = stamp.present;
    {
        std::lock_guard lock(c.mutex);
        if (found && cacheHolds(c, path, stamp)) {
            if (builtIn)
                *builtIn = false;
            if (bytes)
                *bytes = c.bytes;
            return c.picture;
        }
    }

    std::string readError;
    QImage picture = bmp::read(path, &readError);
    const bool fallback = picture.isNull() || picture.width() == 0 || picture.height() == 0;
    if (builtIn)
        *builtIn = fallback;
    if (fallback) {
        if (why)
            *why = readError.empty() ? "the neutral picture is empty" : readError;
        // Black: nothing lit on a sign until the border is drawn again.
        picture = QImage(kBuiltInSide, kBuiltInSide, QImage::Format_RGB32);
        picture.fill(qRgb(0, 0, 0));
    }
    std::string encoded;
    if (!bmp::encode24(picture, &encoded, error))
        return {};
    if (!fallback && found) {
        // Kept under what the file was before it was read: a change during
        // the read shows at the next call.
        std::lock_guard lock(c.mutex);
        c.path = path;
        c.stamp = stamp;
        c.picture = picture;
        c.bytes = encoded;
        c.valid = true;
    }
    if (bytes)
        *bytes = std::move(encoded);
    return picture;
}

} // namespace

QImage neutralPicture(bool* builtIn, std::string* why)
{
    return readNeutral(builtIn, why, nullptr, nullptr);
}

bool ResetStripBitmaps(std::string* error, long* filesWritten)
{
    long written = 0;
    if (filesWritten)
        *filesWritten = 0;
    std::string bytes;
    if (readNeutral(nullptr, nullptr, &bytes, error).isNull())
        return false;

    using workbmp::Side;
    const std::filesystem::path dir = paths::bmpWorkDir();
    // Only files that may hold something else are written: a click changes a
    // handful of strips, and rewriting every file of a large project on each
    // click made the click wait for thousands of writes.
    static constexpr Side kSides[] = {Side::Top, Side::Right, Side::Left, Side::Bottom};
    const int screens = std::clamp<std::int64_t>(ScreenCount, 0, static_cast<std::int64_t>(ScreenProps.size()));
    std::vector<int> shape{screens};
    for (int s = 0; s < screens; ++s) {
        const TxianshipingProp& screen = ScreenProps[static_cast<std::size_t>(s)];
        const int programs = std::clamp(screen.ProgramCount, 0, kProgramSlots);
        shape.push_back(programs);
        for (int p = 1; p <= programs; ++p)
            shape.push_back(std::clamp(screen.Programs[p].AreaCount, 0, kAreaSlots));
    }
    workbmp::KnownContents& known = workbmp::KnownContents::instance();
    const std::uint64_t tag = std::hash<std::string_view>{}(bytes) ^ bytes.size();
    const bool onlyForgotten = known.begin(dir, tag, shape);
    // Files are read back unless the neutral picture has changed since the
    // last reset of this run in this folder: then they hold the former one.
    static std::filesystem::path lastFolder;
    static std::optional<std::uint64_t> lastTag;
    const bool readBack = dir != lastFolder || !lastTag || *lastTag == tag;
    lastFolder = dir;
    lastTag = tag;
    auto write = [&](const std::string& name) {
        if (!writeWorkFile(dir / name, bytes, error))
            return false;
        known.remember(name);
        ++written;
        return true;
    };

    // A file that is not there needs no writing: a missing program picture
    // or strip reads as the neutral picture (workbmp::absentMeansNeutral),
    // so the first open of a project into an empty work folder creates none
    // of its thousands of names.
    bool ok = true;
    if (onlyForgotten) {
        // The same names as the last reset, which completed: only those
        // written, created or deleted since.
        for (const std::string& name : known.forgotten()) {
            const std::filesystem::path path = paths::findCaseInsensitive(dir / name);
            std::error_code ec;
            if (!std::filesystem::exists(path, ec))
                known.remember(name, true);
            else if (!(ok = write(path.filename().string())))
                break;
        }
    } else {
        workbmp::FoldedNames present;
        ok = workbmp::listFoldedNames(dir, present, error);
        std::string buffer;
        auto put = [&](const std::string& name) {
            if (known.holds(name))
                return true;
            const std::string* spelling = workbmp::foundSpelling(present, name);
            if (!spelling) {
                known.remember(name, true);
                return true;
            }
            // Under whatever letter case the file has: it is that file the
            // readers find (taken from the listing, not looked up again).
            const std::filesystem::path path = dir / *spelling;
            if (readBack && holdsBytes(path, bytes, buffer)) {
                known.remember(name);
                return true;
            }
            return write(path.filename().string());
        };
        for (int s = 0; ok && s < screens; ++s) {
            const TxianshipingProp& screen = ScreenProps[static_cast<std::size_t>(s)];
            const int programs = std::clamp(screen.ProgramCount, 0, kProgramSlots);
            for (int p = 1; ok && p <= programs; ++p) {
                ok = put(workbmp::programPicture(s, p));
                for (Side side : kSides)
                    ok = ok && put(workbmp::programStrip(s, p, side));
                const int areas = std::clamp(screen.Programs[p].AreaCount, 0, kAreaSlots);
                for (int a = 1; ok && a <= areas; ++a) {
                    for (Side side : kSides)
                        ok = ok && put(workbmp::areaStrip(s, p, a, side));
                }
            }
        }
    }
    known.end(ok);
    if (filesWritten)
        *filesWritten = written;
    return ok;
}

std::string MediaTimeToStr(std::int64_t t)
{
    const std::int64_t seconds = t / 1000000;
    const std::int64_t hours = seconds / 60 / 60;
    const std::int64_t minutes = (seconds / 60) % 60;
    const std::int64_t secs = seconds % 60;
    const std::int64_t millis = (t % 1000000) * 1000 / 1000000;
    char text[96];
    std::snprintf(text, sizeof text, "%.2" PRId64 ":%.2" PRId64 ":%.2" PRId64 ".%.3" PRId64, hours, minutes, secs,
                  millis);
    return text;
}

TRect FitRectKeepAspect(const TRect& source, const TRect& destination)
{
    if (destination.width() <= 0 || destination.height() <= 0 || source.width() <= 0 || source.height() <= 0)
        return destination;
    const double rW = static_cast<double>(source.width()) / destination.width();
    const double rH = static_cast<double>(source.height()) / destination.height();
    // The same margin on both sides, but never so wide that nothing is left:
    // a very thin source still gets a line of at least one pixel.
    auto margin = [](int outer, double inner) {
        const auto e = static_cast<int>(delphiRound((outer - inner) / 2));
        return std::clamp(e, 0, (outer - 1) / 2);
    };
    TRect r = destination;
    if (rW >= rH) {
        const int e = margin(destination.height(), source.height() / rW);
        r.Top = destination.Top + e;
        r.Bottom = destination.Bottom - e;
    } else {
        const int e = margin(destination.width(), source.width() / rH);
        r.Left = destination.Left + e;
        r.Right = destination.Right - e;
    }
    return r;
}

void DrawBitmapFit(Canvas& canvas, const QImage& bitmap)
{
    if (bitmap.isNull() || static_cast<std::int64_t>(bitmap.width()) * bitmap.height() == 0)
        return;
    const TRect clip{0, 0, canvas.image()->width(), canvas.image()->height()};
    const TRect source{0, 0, bitmap.width(), bitmap.height()};
    canvas.StretchDraw(FitRectKeepAspect(source, clip), bitmap);
}

} // namespace qm
