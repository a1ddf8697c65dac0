#include "model/project_file.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "model/per_area_storage.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/reused_records.h"
#include "platform/bytes.h"
#include "platform/component_stream.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"
#include "platform/sanitized_build.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

qm::ProgramTree ProjectTree;
std::int32_t SkinItemIndex = 0;

ProjectFileHooks& projectFileHooks()
{
    static ProjectFileHooks hooks;
    return hooks;
}

namespace {

namespace fs = std::filesystem;

constexpr const char* kStreamReadError = "Stream read error";
constexpr const char* kInvalidStreamFormat = "Invalid stream format";

// Raised inside the reader; caught once at the top of the load.
struct LoadFailure {
    std::string message;
    std::string detail;
};

// ---------------------------------------------------------------------------
// One sequence of items drives both directions: the writer archive writes each
// field, the reader archive assigns it. Repeated items therefore come out in
// the same places, and a repeated field read twice keeps its last value.

class WriteArchive {
public:
    static constexpr bool reading = false;
    // pieceFull, when set, takes the bytes written so far once they pass
    // kPieceBytes (checked between programs) and empties the writer.
    static constexpr std::size_t kPieceBytes = 256 * 1024;
    explicit WriteArchive(qm::ByteWriter& out, const std::function<void()>* pieceFull = nullptr)
        : out_(out), pieceFull_(pieceFull)
    {
    }
    ~WriteArchive() { flush(); }
    WriteArchive(const WriteArchive&) = delete;
    WriteArchive& operator=(const WriteArchive&) = delete;

    // Numbers and short texts gather in a small stage of our own and reach
    // the writer in blocks: far fewer capacity checks on the hot path.
    [[gnu::always_inline]] void i32(std::int32_t& v) { put(v); }
    [[gnu::always_inline]] void str(std::string& s) { text(s); }
    // A spare text: written as its fixed word, skipped when read.
    void spare(const std::string& word) { text(word); }
    // A count that bounds a loop: written as it stands.
    void count(std::int32_t& v, std::int32_t, std::int32_t, const char*) { put(v); }
    void programEnd()
    {
        flush();
        if (pieceFull_ && out_.size() >= kPieceBytes)
            (*pieceFull_)();
    }
    [[gnu::noinline]] void flush()
    {
        if (used_ != 0) {
            out_.bytes(std::string_view(stage_.data(), used_));
            used_ = 0;
        }
    }

private:
    static constexpr std::size_t kStage = 16 * 1024;
    [[gnu::always_inline]] void put(std::int32_t v)
    {
        if (kStage - used_ < 4) [[unlikely]]
            flush();
        const auto u = static_cast<std::uint32_t>(v);
        char* p = stage_.data() + used_;
        p[0] = static_cast<char>(u & 0xFF);
        p[1] = static_cast<char>((u >> 8) & 0xFF);
        p[2] = static_cast<char>((u >> 16) & 0xFF);
        p[3] = static_cast<char>(u >> 24);
        used_ += 4;
    }
    [[gnu::always_inline]] void text(const std::string& s)
    {
        put(static_cast<std::int32_t>(s.size()));
        if (s.size() > kStage - used_) {
            flush();
            out_.bytes(s);
            return;
        }
        if (!s.empty())
            std::memcpy(stage_.data() + used_, s.data(), s.size());
        used_ += s.size();
    }

    qm::ByteWriter& out_;
    const std::function<void()>* pieceFull_;
    std::size_t used_ = 0;
    std::array<char, kStage> stage_;
};

// Counts the bytes the writer will produce, so the buffer is sized once.
class SizeArchive {
public:
    static constexpr bool reading = false;
    void i32(std::int32_t&) { bytes += 4; }
    void str(std::string& s) { bytes += 4 + s.size(); }
    void spare(const std::string& word) { bytes += 4 + word.size(); }
    void count(std::int32_t&, std::int32_t, std::int32_t, const char*) { bytes += 4; }
    void programEnd() {}
    std::size_t bytes = 0;
};

// Reads the items as the file's bytes come in, through a window of at most
// kWindow bytes refilled from the source, so that what a load holds at any
// time follows what it has read and made, never the size the file claims:
// a file is judged item by item and refused at the first item no project
// holds. A number costs one comparison with the window's end and a copy; a
// text one comparison of its length with the bytes the file has left. Every
// refusal and every refill leaves the hot path through a cold one.
class ReadArchive {
public:
    static constexpr bool reading = true;
    static constexpr std::size_t kWindow = 256 * 1024;

    explicit ReadArchive(ProjectByteSource& source)
        : source_(source), unread_(source.size()), window_(std::make_unique_for_overwrite<std::uint8_t[]>(kWindow)),
          p_(window_.get()), end_(window_.get())
    {
    }

    // The bytes the file has left: those in the window and those not read yet.
    std::uint64_t remaining() const { return static_cast<std::uint64_t>(end_ - p_) + unread_; }
    // The bytes read and taken so far: where the next item starts.
    std::uint64_t position() const { return source_.size() - remaining(); }

    [[gnu::always_inline]] void i32(std::int32_t& v)
    {
        if (end_ - p_ < 4) [[unlikely]]
            refill(4);
        v = load(p_);
        p_ += 4;
    }
    [[gnu::always_inline]] void str(std::string& s)
    {
        const std::size_t n = textLength();
        if (n > static_cast<std::size_t>(end_ - p_)) [[unlikely]]
            return longText(s, n);
        // Straight from the window into the field (no text in between).
        if (n == 0)
            s.clear();
        else
            s.assign(reinterpret_cast<const char*>(p_), n);
        p_ += n;
    }
    void spare(const std::string&)
    {
        const std::size_t n = textLength();
        if (n > static_cast<std::size_t>(end_ - p_)) [[unlikely]]
            return skip(n);
        p_ += n;
    }
    void count(std::int32_t& v, std::int32_t low, std::int32_t high, const char* what)
    {
        i32(v);
        if (v < low || v > high) [[unlikely]]
            outside(v, low, high, what);
    }
    void programEnd() {}

    // A component block (its framing and its stream), whole: in the window
    // when it fits, else gathered in `spill`. Its length is judged against
    // the bytes the file has left before anything is kept for it.
    qm::ComponentBlock block(const char* what)
    {
        // The framing: start byte, type, a name of at most 63 bytes and its
        // 0, flags and the stream's length.
        constexpr std::size_t kLongestFraming = 3 + 64 + 2 + 4;
        ensure(static_cast<std::size_t>(std::min<std::uint64_t>(kLongestFraming, remaining())));
        qm::ByteReader framing(std::span<const std::uint8_t>(p_, static_cast<std::size_t>(end_ - p_)));
        framing.skip(3);
        while (framing.ok() && framing.u8() != 0) {
        }
        framing.skip(2);
        const std::uint32_t streamLength = framing.u32();
        const std::uint64_t whole = framing.pos() + std::uint64_t{streamLength};
        if (!framing.ok() || whole > remaining())
            return parseBlock({p_, static_cast<std::size_t>(end_ - p_)}, what);   // it says what is wrong
        const auto n = static_cast<std::size_t>(whole);
        if (n <= kWindow) {
            ensure(n);
            const std::span<const std::uint8_t> bytes(p_, n);
            p_ += n;
            return parseBlock(bytes, what);
        }
        std::vector<std::uint8_t> spill(n);
        take(spill.data(), n);
        return parseBlock(spill, what);
    }

private:
    static std::int32_t load(const std::uint8_t* at)
    {
        std::uint32_t u;
        if constexpr (std::endian::native == std::endian::little)
            std::memcpy(&u, at, 4);
        else
            u = at[0] | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16) | (std::uint32_t{at[3]} << 24);
        return static_cast<std::int32_t>(u);
    }
    // A text's length as stored (a negative one reads as more than any
    // window holds); one the window does not hold is judged against the
    // bytes the file has left by the slow paths before they read it.
    [[gnu::always_inline]] std::size_t textLength()
    {
        std::int32_t n;
        i32(n);
        return static_cast<std::uint32_t>(n);
    }
    void judgeLength(std::size_t n) const
    {
        if (n > remaining()) [[unlikely]]
            badLength(static_cast<std::int32_t>(static_cast<std::uint32_t>(n)));
    }

    static qm::ComponentBlock parseBlock(std::span<const std::uint8_t> bytes, const char* what)
    {
        qm::ByteReader in(bytes);
        qm::ComponentBlock block;
        std::string error;
        if (!qm::readComponentBlock(in, block, error))
            throw LoadFailure{error.empty() ? kInvalidStreamFormat : error, std::string("the ") + what + " block"};
        return block;
    }

    // At least n bytes (at most kWindow) in the window, else the file ends early.
    void ensure(std::size_t n)
    {
        if (static_cast<std::size_t>(end_ - p_) < n)
            refill(n);
    }
    // Keeps the bytes not taken yet at the window's start and reads after
    // them until the window is full or the file has no more.
    [[gnu::cold, gnu::noinline]] void refill(std::size_t n)
    {
        const auto kept = static_cast<std::size_t>(end_ - p_);
        if (kept + unread_ < n)
            endsEarly();
        std::memmove(window_.get(), p_, kept);
        p_ = window_.get();
        end_ = p_ + kept;
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(kWindow - kept, unread_));
        readFromSource(const_cast<std::uint8_t*>(end_), wanted);
        end_ += wanted;
    }
    // Exactly n bytes from the source, else the file changed under the read.
    void readFromSource(std::uint8_t* to, std::size_t n)
    {
        for (std::size_t done = 0; done < n;) {
            const std::ptrdiff_t got = source_.read(to + done, n - done);
            if (got <= 0)
                throw LoadFailure{kStreamReadError, "the file ended or failed while it was read"};
            done += static_cast<std::size_t>(got);
        }
        unread_ -= n;
    }
    // n bytes (judged against the file's length already) into `to`.
    void take(std::uint8_t* to, std::size_t n)
    {
        const std::size_t inWindow = std::min(n, static_cast<std::size_t>(end_ - p_));
        std::memcpy(to, p_, inWindow);
        p_ += inWindow;
        readFromSource(to + inWindow, n - inWindow);
    }
    // A text no area can use is refused before anything is kept or
    // skipped for it, whatever the file holds after it.
    static void judgeUse(std::size_t n)
    {
        if (n > kMaxStoredTextBytes) [[unlikely]]
            throw LoadFailure{kInvalidStreamFormat, "text length " + std::to_string(n) +
                                                        " longer than any area uses (at most " +
                                                        std::to_string(kMaxStoredTextBytes) + ")"};
    }
    [[gnu::cold, gnu::noinline]] void longText(std::string& s, std::size_t n)
    {
        judgeLength(n);
        judgeUse(n);
        // Grown as its bytes come in, so a text holds what the file gave.
        s.clear();
        for (std::size_t left = n; left > 0;) {
            ensure(std::min(left, kWindow));
            const std::size_t piece = std::min(left, static_cast<std::size_t>(end_ - p_));
            s.append(reinterpret_cast<const char*>(p_), piece);
            p_ += piece;
            left -= piece;
        }
    }
    [[gnu::cold, gnu::noinline]] void skip(std::size_t n)
    {
        judgeLength(n);
        judgeUse(n);
        while (n > 0) {
            ensure(std::min(n, kWindow));
            const std::size_t piece = std::min(n, static_cast<std::size_t>(end_ - p_));
            p_ += piece;
            n -= piece;
        }
    }
    [[noreturn, gnu::cold, gnu::noinline]] static void endsEarly()
    {
        throw LoadFailure{kStreamReadError, "the file ends early"};
    }
    [[noreturn, gnu::cold, gnu::noinline]] static void badLength(std::int32_t n)
    {
        if (n < 0)
            throw LoadFailure{kInvalidStreamFormat, "negative text length " + std::to_string(n)};
        throw LoadFailure{kStreamReadError, "text length " + std::to_string(n) + " past the end of the file"};
    }
    [[noreturn, gnu::cold, gnu::noinline]] static void outside(std::int32_t v, std::int32_t low, std::int32_t high,
                                                               const char* what)
    {
        throw LoadFailure{kInvalidStreamFormat, std::string(what) + " " + std::to_string(v) + " outside " +
                                                    std::to_string(low) + ".." + std::to_string(high)};
    }

    ProjectByteSource& source_;
    std::uint64_t unread_;   // the file's bytes not in the window yet
    std::unique_ptr<std::uint8_t[]> window_;
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

// The date-separator rewrite of a load: both choices live for the whole load.
struct SeparatorRewrite {
    std::string newSeparator;
    std::string oldSeparator;
    bool todaySeen = false;   // today's separator is the same for every date

    static void chooseFrom(const std::string& text, std::string& choice)
    {
        for (const char* candidate : {"-", ".", "/"})
            if (text.find(candidate) != std::string::npos)
                choice = candidate;
    }

    void apply(std::string& date)
    {
        if (!todaySeen) {
            chooseFrom(qm::LocaleFormats::instance().today(), newSeparator);
            todaySeen = true;
        }
        chooseFrom(date, oldSeparator);
        // Without a separator on either side the text stays as it was.
        if (oldSeparator.empty() || newSeparator.empty())
            return;
        // A date of one separator takes the new one. A text mixing them
        // (no date the program writes) takes it everywhere at once, so that
        // loading the saved project again changes nothing more.
        for (char& c : date)
            if (c == '-' || c == '.' || c == '/')
                c = newSeparator[0];
    }
};

// Spare words, made once from their UTF-8 literals.
const std::vector<std::string>& spareWords()
{
    static const std::vector<std::string> words = [] {
        std::vector<std::string> w;
        for (int i = 1; i <= 9; ++i)
            w.push_back(G("备用") + std::to_string(i));
        return w;
    }();
    return words;
}

// Set by reuseReplacedProgramsWhenChecked.
std::atomic<bool> reuseWhenChecked{false};

// The program records of the project the last load replaced, kept for the
// next load to fill in place: a record taken here is set back to a fresh
// record's values first, keeping its per-area pieces and its texts' memory,
// where making fresh records and freeing the replaced ones walks every
// per-area field twice more. At most kMostKept are kept (a huge project is not
// held twice); loads on other threads keep their own. A build that checks
// memory accesses keeps none, so a reference to a replaced record is caught,
// unless a test of the reuse asks it to (reuseReplacedProgramsWhenChecked).
class RecycledPrograms {
public:
    static constexpr std::size_t kMostKept = 512;

    // Slot p of `screen`, if it has no record yet, takes a kept one.
    void placeInto(TxianshipingProp& screen, int p)
    {
        if (kept_.empty() || screen.Programs.made(p))
            return;
        std::unique_ptr<TjiemuProp> record = std::move(kept_.back());
        kept_.pop_back();
        *record = TjiemuProp{};
        screen.Programs.place(p, std::move(record));
    }

    // Takes the program records of `screens`, to be handed out first; the
    // oldest past kMostKept are freed.
    void keepFrom(std::vector<TxianshipingProp>& screens)
    {
        for (TxianshipingProp& screen : screens)
            screen.Programs.releaseEach(
                [this](std::unique_ptr<TjiemuProp> record) { kept_.push_back(std::move(record)); });
        const std::size_t most = qm::kAddressesChecked && !reuseWhenChecked ? 0 : kMostKept;
        if (kept_.size() > most)
            kept_.erase(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(kept_.size() - most));
    }

private:
    std::vector<std::unique_ptr<TjiemuProp>> kept_;
};

thread_local RecycledPrograms recycledPrograms;

template <class Ar>
void areaItems(Ar& ar, TjiemuProp& p, int a, const std::vector<std::string>& spares)
{
    ar.str(p.AreaType[a]);
    ar.str(p.AreaName[a]);
    ar.i32(p.AreaNo[a]);
    ar.i32(p.AreaPages[a]);
    ar.i32(p.AreaX[a]);
    ar.i32(p.AreaY[a]);
    ar.i32(p.AreaWidth[a]);
    ar.i32(p.AreaHeight[a]);
    ar.i32(p.AreaStripLength[a]);
    ar.i32(p.AreaEffect[a]);
    ar.i32(p.AreaSpeed[a]);
    ar.i32(p.AreaStay[a]);
    ar.i32(p.AreaClearMode[a]);
    ar.i32(p.AreaClearSpeed[a]);
    ar.str(p.AreaText[a]);
    ar.str(p.AreaFontName[a]);
    ar.i32(p.AreaFontSize[a]);
    ar.i32(p.AreaBackground[a]);
    ar.i32(p.AreaColor[a]);
    ar.str(p.AreaFile[a]);
    ar.i32(p.AreaAlign[a]);
    ar.i32(p.AreaBold[a]);
    ar.i32(p.AreaItalic[a]);
    ar.i32(p.AreaUnderline[a]);
    ar.str(p.AreaBorderName[a]);
    ar.str(p.AreaBorderAction[a]);
    ar.i32(p.AreaBorderHeight[a]);
    ar.i32(p.AreaBorderLength[a]);
    ar.str(p.AreaBorderSpeed[a]);
    ar.str(p.AreaBorderColor[a]);
    ar.str(p.AreaDateFont[a]);
    ar.i32(p.AreaKeepSize[a]);
    ar.i32(p.AreaReserved1[a]);
    ar.i32(p.AreaDateFormat[a]);
    ar.i32(p.AreaTimeFormat[a]);
    ar.i32(p.AreaWeekFormat[a]);
    ar.i32(p.AreaDateColor[a]);
    ar.i32(p.AreaYearX[a]);
    ar.i32(p.AreaDateY[a]);
    ar.i32(p.AreaMonthX[a]);
    ar.i32(p.AreaDateY[a]);
    ar.i32(p.AreaDayX[a]);
    ar.i32(p.AreaDateY[a]);
    ar.i32(p.AreaTimeColor[a]);
    ar.i32(p.AreaHourX[a]);
    ar.i32(p.AreaTimeY[a]);
    ar.i32(p.AreaMinuteX[a]);
    ar.i32(p.AreaTimeY[a]);
    ar.i32(p.AreaSecondX[a]);
    ar.i32(p.AreaTimeY[a]);
    ar.i32(p.AreaWeekColor[a]);
    ar.i32(p.AreaWeekX[a]);
    ar.i32(p.AreaWeekY[a]);
    ar.i32(p.AreaMultiLine[a]);
    ar.i32(p.AreaHalfWidth[a]);
    ar.i32(p.AreaOffsetHours[a]);
    ar.i32(p.AreaOffsetMinutes[a]);
    ar.i32(p.AreaMark369Shape[a]);
    ar.i32(p.AreaMark369Size[a]);
    ar.i32(p.AreaMark369Color[a]);
    ar.i32(p.AreaHourMarkShape[a]);
    ar.i32(p.AreaHourMarkSize[a]);
    ar.i32(p.AreaHourMarkColor[a]);
    ar.i32(p.AreaMinuteMarkShape[a]);
    ar.i32(p.AreaMinuteMarkSize[a]);
    ar.i32(p.AreaMinuteMarkColor[a]);
    ar.i32(p.AreaClearMode[a]);
    ar.i32(p.AreaStripLength[a]);
    ar.i32(p.AreaClearSpeed[a]);
    ar.i32(p.AreaMinuteHandColor[a]);
    ar.i32(p.AreaSecondHandWidth[a]);
    ar.i32(p.AreaSecondHandColor[a]);
    ar.i32(p.AreaReserved2[1][a]);
    ar.i32(p.AreaReserved2[2][a]);
    ar.i32(p.AreaAnimSpeed[a]);
    ar.str(p.AreaTargetDate[a]);
    ar.str(p.AreaTargetTime[a]);
    ar.i32(p.AreaShowUnits[a]);
    ar.i32(p.AreaReserved3[1][a]);
    ar.i32(p.AreaReserved3[2][a]);
    ar.i32(p.AreaShowDays[a]);
    ar.i32(p.AreaShowHours[a]);
    ar.i32(p.AreaShowMinutes[a]);
    ar.i32(p.AreaShowSeconds[a]);
    ar.str(p.AreaDayLabel[a]);
    ar.str(p.AreaHourLabel[a]);
    ar.str(p.AreaMinuteLabel[a]);
    ar.str(p.AreaSecondLabel[a]);
    for (std::size_t k = 0; k < 3; ++k)
        ar.spare(spares[k]);
}

template <class Ar>
void programItems(Ar& ar, TjiemuProp& p, SeparatorRewrite* rewrite)
{
    ar.str(p.ScreenName);
    ar.i32(p.ProgramNo);
    ar.i32(p.Reserved1);
    ar.str(p.ProgramName);
    ar.str(p.DisplayName);
    ar.i32(p.PlaySeconds);
    ar.i32(p.TimedPlay);
    ar.i32(p.PeriodCount);
    ar.str(p.StartDate);
    if (rewrite)
        rewrite->apply(p.StartDate);
    ar.str(p.EndDate);
    if (rewrite)
        rewrite->apply(p.EndDate);
    // Derived from the dates; never written.
    setYmd(p.StartYMD, p.StartDate);
    setYmd(p.EndYMD, p.EndDate);
    for (int d = 1; d <= 7; ++d)
        ar.i32(p.Weekdays[d]);
    for (int i = 1; i <= 5; ++i)
        ar.str(p.PeriodStart[i]);
    for (int i = 1; i <= 5; ++i)
        ar.str(p.PeriodEnd[i]);
    for (int i = 1; i <= 5; ++i)
        ar.i32(p.PeriodVolume[i]);
    ar.i32(p.Reserved2);
    ar.str(p.BorderName);
    ar.str(p.BorderAction);
    ar.i32(p.BorderHeight);
    ar.i32(p.BorderLength);
    ar.str(p.BorderSpeed);
    ar.str(p.BorderColor);
    ar.str(p.BackgroundFile);
    ar.str(p.BackgroundStyle);
    ar.str(p.BackgroundMode);
    ar.i32(p.Reserved3);
    ar.i32(p.BackgroundFrames);
    ar.str(p.BackgroundSpeed);
    ar.str(p.BackgroundColor);
    ar.count(p.AreaCount, 0, kAreaSlots, "AreaCount");
    // A record in memory may hold any count: judged here once for all areas.
    if (p.AreaCount > kAreaSlots)
        recordIndexOutOfRange(p.AreaCount, kAreaSlots);
    const std::vector<std::string>& spares = spareWords();
    if constexpr (Ar::reading) {
        // A loaded program's per-area pieces come from one block of its own.
        const FillingAreas filling(p);
        for (int a = 1; a <= p.AreaCount; ++a)
            areaItems(ar, p, a, spares);
    } else {
        for (int a = 1; a <= p.AreaCount; ++a)
            areaItems(ar, p, a, spares);
    }
    ar.programEnd();
}

template <class Ar>
void screenItems(Ar& ar, TxianshipingProp& s, SeparatorRewrite* rewrite)
{
    ar.str(s.ScreenName);
    ar.i32(s.ModuleType);
    ar.i32(s.CardAddress);
    ar.str(s.ScreenName);
    ar.str(s.UsbImportCode);
    ar.str(s.CommMode);
    ar.str(s.ComPort);
    ar.str(s.ColorTypeText);
    // The baud rate is always 19200, in the record and in the file.
    s.BaudRate = 19200;
    ar.i32(s.BaudRate);
    s.BaudRate = 19200;
    ar.i32(s.RefreshRate);
    ar.i32(s.LumaThreshold);
    ar.i32(s.DataPolarity);
    ar.i32(s.OePolarity);
    ar.i32(s.HeightDots);
    ar.i32(s.WidthDots);
    ar.i32(s.HeightIndex);
    ar.i32(s.WidthIndex);
    ar.i32(s.HwReserved16[1]);
    ar.i32(s.HwReserved16[2]);
    ar.count(s.ProgramCount, 0, kProgramSlots, "ProgramCount");
    ar.i32(s.HwReserved16[3]);
    ar.i32(s.LumaThreshold);
    ar.str(s.Password);
    ar.str(s.UserNameText);
    for (int i = 1; i <= 3; ++i)
        ar.i32(s.ReadBack12[i]);
    ar.i32(s.HwReserved1);
    ar.i32(s.PowerOnHour);
    ar.i32(s.PowerOnMinute);
    ar.i32(s.PowerOffHour);
    ar.i32(s.PowerOffMinute);
    ar.i32(s.DayStartHour);
    ar.i32(s.DayStartMinute);
    ar.i32(s.NightStartHour);
    ar.i32(s.NightStartMinute);
    ar.i32(s.DayBrightness);
    ar.i32(s.NightBrightness);
    for (int i = 1; i <= 4; ++i)
        ar.i32(s.IpAddr[i]);
    for (int i = 1; i <= 4; ++i)
        ar.i32(s.Gateway[i]);
    for (int i = 1; i <= 4; ++i)
        ar.i32(s.SubnetMask[i]);
    for (int n = 1; n <= s.ProgramCount; ++n) {
        ar.i32(s.PlayOrder[n]);
        ar.i32(s.ProgramFlags[n]);
    }
    ar.i32(s.CardFamily);
    if constexpr (Ar::reading)
        CardSeries = s.CardFamily;
    ar.i32(s.CommModeIndex);
    ar.i32(s.ScanClock);
    ar.i32(s.GrayLevel);
    ar.i32(s.HwReserved2);
    ar.i32(s.MoveStep);
    ar.i32(s.HwReserved3);
    ar.i32(s.HwReserved4);
    ar.i32(s.HwReserved6);
    ar.i32(s.MinOe);
    ar.i32(s.ModuleType);
    for (int i = 1; i <= 12; ++i)
        ar.i32(s.HwTable[i]);
    ar.i32(s.GammaRed);
    ar.i32(s.GammaGreen);
    ar.i32(s.GammaBlue);
    ar.i32(s.HwReserved8);
    ar.i32(s.HwReserved9);
    ar.i32(s.HwReserved11);
    ar.i32(s.CardAddress);
    ar.i32(s.HwReserved12[1]);
    ar.i32(s.HwReserved12[2]);
    ar.i32(s.HwReserved13);
    ar.i32(s.ReadBack11);
    ar.i32(s.HwReserved16[1]);
    ar.i32(s.DataPages);
    ar.str(s.ScanFile);
    ar.i32(s.VoiceEnabled);
    for (const std::string& word : spareWords())
        ar.spare(word);
    for (int p = 1; p <= s.ProgramCount; ++p) {
        if constexpr (Ar::reading)
            recycledPrograms.placeInto(s, p);
        programItems(ar, s.Programs[p], rewrite);
    }
}

} // namespace

// The smallest number of bytes a screen block can take: each of its 78
// numbers and 18 texts takes at least four bytes, and it may hold no program.
const std::size_t kMinScreenBlockBytes = 4 * (78 + 18);

namespace {

const char* kSkinClass = "TbsSkinRadioGroup";
const char* kTreeClass = "TRzCheckTree";

std::vector<std::string> skinItems()
{
    return {G("风格1"), "ExOs", "Circuit", "Modern", "Corner"};
}

void writeSkinBlock(qm::ByteWriter& out)
{
    qm::ComponentBlock block;
    block.resourceName = kSkinClass;
    block.component.className = kSkinClass;
    block.component.name = "bsSkinRadioGroup1";
    block.component.set("Items.Strings", qm::StreamValue::fromStringList(skinItems()));
    block.component.set("ItemIndex", qm::StreamValue::fromInt(SkinItemIndex));
    qm::writeComponentBlock(out, block);
}

void writeTreeBlock(qm::ByteWriter& out)
{
    qm::ComponentBlock block;
    block.resourceName = kTreeClass;
    block.component.className = kTreeClass;
    block.component.name = "RzCheckTree1";
    block.component.set("Items.Data", qm::StreamValue::fromBinary(qm::encodeItemsData(ProjectTree)));
    qm::writeComponentBlock(out, block);
}

void readProject(ReadArchive& ar)
{
    {
        // Only the chosen item is kept; the block goes before the screens come.
        // A block without a choice (the group's default) reads as none
        // chosen, so the window keeps the skin it shows.
        const qm::ComponentBlock skin = ar.block("skin");
        const qm::StreamProperty* index = skin.component.find("ItemIndex");
        SkinItemIndex = index && index->value.isInteger() ? static_cast<std::int32_t>(index->value.integer) : -1;
    }

    std::int32_t savedLanguage = 0, screens = 0;
    ar.i32(LockAreas);
    ar.i32(savedLanguage);   // the language the file was saved in
    UILanguage = 1;          // the language in force is always Simplified Chinese
    ar.i32(ToolbarShown);
    ar.i32(screens);

    // The count is judged before anything is made for it.
    auto checkScreenCount = [&] {
        if (screens < 1)
            throw LoadFailure{kInvalidStreamFormat, "screen count " + std::to_string(screens)};
        if (static_cast<std::uint64_t>(screens) > ar.remaining() / kMinScreenBlockBytes)
            throw LoadFailure{kStreamReadError,
                              "screen count " + std::to_string(screens) + " is more than the file can hold"};
        if (screens > kScreenSlots)
            throw LoadFailure{kInvalidStreamFormat, "screen count " + std::to_string(screens) + " outside 1.." +
                                                        std::to_string(kScreenSlots)};
    };
    checkScreenCount();

    {
        const qm::ComponentBlock treeBlock = ar.block("tree");
        if (const qm::StreamProperty* data = treeBlock.component.find("Items.Data")) {
            if (data->value.type != qm::ValueType::Binary)
                throw LoadFailure{kInvalidStreamFormat, "the tree's Items.Data is not binary"};
            std::string error;
            const auto& bytes = data->value.bytes;
            if (!qm::decodeItemsData({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                                     ProjectTree, error))
                throw LoadFailure{kInvalidStreamFormat, "the program tree: " + error};
        }
    }
    // Again with the bytes left after the tree.
    checkScreenCount();

    // A screen record is small; its program records are made one by one as
    // their blocks are read, so memory follows the bytes the file holds.
    ScreenProps.clear();
    ScreenProps.reserve(static_cast<std::size_t>(screens));
    SeparatorRewrite rewrite;
    for (int s = 1; s <= screens; ++s) {
        recycledPrograms.placeInto(ScreenProps.emplace_back(), 1);   // the defaults fill program 1
        ScreenCount = s;
        chushihuaxianshiping(s);
        xitongchushihuaxianshiping(s);
        screenItems(ar, ScreenProps[static_cast<std::size_t>(s - 1)], &rewrite);
    }
}

// A project file read from its descriptor; its length is what fstat says
// when it is opened (a file that shrinks under the load is refused as one
// that ends early).
class FileSource final : public ProjectByteSource {
public:
    explicit FileSource(const fs::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        struct stat st {};
        if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && st.st_size >= 0)
            size_ = static_cast<std::uint64_t>(st.st_size);
        else
            failed_ = true;
    }
    ~FileSource() override
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    bool opened() const { return fd_ >= 0; }
    bool failed() const { return failed_; }
    std::uint64_t size() const override { return size_; }
    std::ptrdiff_t read(std::uint8_t* to, std::size_t n) override
    {
        for (;;) {
            const ssize_t got = ::read(fd_, to, n);
            if (got >= 0 || errno != EINTR)
                return got;
        }
    }

private:
    int fd_;
    std::uint64_t size_ = 0;
    bool failed_ = false;
};

// Bytes already in memory.
class MemorySource final : public ProjectByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    std::ptrdiff_t read(std::uint8_t* to, std::size_t n) override
    {
        n = std::min(n, bytes_.size() - at_);
        std::memcpy(to, bytes_.data() + at_, n);
        at_ += n;
        return static_cast<std::ptrdiff_t>(n);
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

std::optional<fs::path> existingFile(const fs::path& path)
{
    std::error_code ec;
    const fs::path found = qm::paths::findCaseInsensitive(path);
    if (fs::is_regular_file(found, ec))
        return found;
    return std::nullopt;
}

} // namespace

namespace {

void writeProject(qm::ByteWriter& out, const std::function<void()>* pieceFull)
{
    writeSkinBlock(out);
    out.i32(LockAreas);
    out.i32(UILanguage);
    out.i32(ToolbarShown);
    out.i32(ScreenCount);
    writeTreeBlock(out);
    WriteArchive ar(out, pieceFull);
    for (int s = 1; s <= ScreenCount; ++s)
        screenItems(ar, ScreenProps.at(static_cast<std::size_t>(s - 1)), nullptr);
    ar.flush();
}

} // namespace

std::string serializeProject()
{
    SizeArchive size;
    for (int s = 1; s <= ScreenCount; ++s)
        screenItems(size, ScreenProps.at(static_cast<std::size_t>(s - 1)), nullptr);
    qm::ByteWriter out;
    out.reserve(size.bytes + 4096 + 32 * ProjectTree.roots.size());
    writeProject(out, nullptr);
    return out.take();
}

std::string storedAreaBytes(const TjiemuProp& program, int a)
{
    qm::ByteWriter out;
    WriteArchive ar(out);
    // The writing archive only reads the fields it is given.
    areaItems(ar, const_cast<TjiemuProp&>(program), a, spareWords());
    ar.flush();
    return out.take();
}

SetAsideProject::SetAsideProject()
    : screens_(std::move(ScreenProps)), tree_(std::move(ProjectTree)), screenCount_(ScreenCount),
      skinItemIndex_(SkinItemIndex), lockAreas_(LockAreas), uiLanguage_(UILanguage), toolbarShown_(ToolbarShown),
      cardSeries_(CardSeries), curScreenNo_(CurScreenNo), curProgramNo_(CurProgramNo)
{
    ScreenProps.clear();
    ProjectTree = {};
}

SetAsideProject::~SetAsideProject()
{
    if (keepNew_)
        return;
    ScreenProps = std::move(screens_);
    ProjectTree = std::move(tree_);
    ScreenCount = screenCount_;
    SkinItemIndex = skinItemIndex_;
    LockAreas = lockAreas_;
    UILanguage = uiLanguage_;
    ToolbarShown = toolbarShown_;
    CardSeries = cardSeries_;
    CurScreenNo = curScreenNo_;
    CurProgramNo = curProgramNo_;
}

ProjectFileSwitch::ProjectFileSwitch(const std::string& path)
    : previousName_(ProjectFileName), previousDir_(ProjectDir)
{
    ProjectDir = fs::path(path).parent_path().string();
    ProjectFileName = path;
}

ProjectFileSwitch::~ProjectFileSwitch()
{
    if (kept_)
        return;
    ProjectFileName = std::move(previousName_);
    ProjectDir = std::move(previousDir_);
}

void reuseReplacedProgramsWhenChecked(bool on) { reuseWhenChecked = on; }

LoadResult parseProjectInto(std::span<const std::uint8_t> bytes)
{
    MemorySource source(bytes);
    return parseProjectFrom(source);
}

LoadResult parseProjectFrom(ProjectByteSource& source)
{
    SetAsideProject previous;
    CurScreenNo = 1;
    try {
        ReadArchive ar(source);
        readProject(ar);
        // The writer ends the file with the last item: bytes after it are
        // no project this program wrote, and a save would drop them.
        if (const std::uint64_t after = ar.remaining(); after > 0)
            throw LoadFailure{G("工程在文件的第") + std::to_string(ar.position()) + G("字节处已结束，其后还有") +
                                  std::to_string(after) + G("字节：文件已损坏。"),
                              std::to_string(after) + " bytes after the project, which ends at byte " +
                                  std::to_string(ar.position())};
        CurScreenNo = 1;
        previous.keepNew();
        recycledPrograms.keepFrom(previous.replacedScreens());
        return {LoadStatus::Loaded, {}, {}};
    } catch (const LoadFailure& failure) {
        return {LoadStatus::Failed, failure.message, failure.detail};
    } catch (const std::exception& e) {
        return {LoadStatus::Failed, kInvalidStreamFormat, e.what()};
    }
}

namespace {

BackgroundProjectSave* backgroundSave = nullptr;

SaveResult cannotCreate(const fs::path& target, const std::string& why)
{
    return {false, "Cannot create file " + target.string() + ": " + why};
}

// Made bytes to the file, aside, flushed and renamed; touches no global.
SaveResult writeProjectBytes(const fs::path& target, const std::string& bytes)
{
    qm::paths::SavingFile file(target);
    if (!file.ok() || !file.write(bytes) || !file.commit())
        return cannotCreate(target, file.error());
    return {true, {}};
}

} // namespace

BackgroundProjectSave::BackgroundProjectSave() : previous_(backgroundSave)
{
    backgroundSave = this;
}

BackgroundProjectSave::~BackgroundProjectSave()
{
    backgroundSave = previous_;
    if (pending_.valid())
        pending_.wait();
}

void BackgroundProjectSave::start(std::filesystem::path target, std::string bytes)
{
    // Saves land in the order they were made; the first failure is kept.
    if (pending_.valid()) {
        SaveResult before = pending_.get();
        if (!before.ok && failed_.ok)
            failed_ = std::move(before);
    }
    pending_ = std::async(std::launch::async, [target = std::move(target), bytes = std::move(bytes)] {
        return writeProjectBytes(target, bytes);
    });
}

SaveResult BackgroundProjectSave::finish()
{
    SaveResult last{true, {}};
    if (pending_.valid())
        last = pending_.get();
    if (!failed_.ok)
        return failed_;
    return last;
}

SaveResult SaveProjectfile(const std::string& path)
{
    fs::path target(path);
    if (auto found = existingFile(target)) {
        target = *found;
    } else if (SaveAsMode == 0) {
        // Outside Save As, a file that does not exist lands in the project folder.
        target = fs::path(ProjectFilesDir) / fs::path(path).filename();
        if (auto inProjects = existingFile(target))
            target = *inProjects;
        ProjectFileName = target.string();
    }
    if (backgroundSave) {
        std::string bytes;
        try {
            bytes = serializeProject();
        } catch (const std::exception& e) {
            return cannotCreate(target, e.what());
        }
        backgroundSave->start(target, std::move(bytes));
        return {true, {}};
    }

    // The file is written piece by piece as the project is walked; a walk
    // or a write that fails leaves the previous file as it was.
    qm::paths::SavingFile file(target);
    if (!file.ok())
        return cannotCreate(target, file.error());
    try {
        qm::ByteWriter out;
        out.reserve(WriteArchive::kPieceBytes + 64 * 1024);
        const std::function<void()> handOver = [&] {
            const std::span<const std::uint8_t> bytes = out.data();
            if (!file.write({reinterpret_cast<const char*>(bytes.data()), bytes.size()}))
                throw std::runtime_error(file.error());
            out.clear();
        };
        writeProject(out, &handOver);
        handOver();
    } catch (const std::exception& e) {
        return cannotCreate(target, e.what());
    }
    if (!file.commit())
        return cannotCreate(target, file.error());
    return {true, {}};
}

LoadResult LoadProjectfile(const std::string& path)
{
    ProjectLoaded = 0;
    std::optional<fs::path> file = existingFile(fs::path(path));
    bool movedIntoProjects = false;
    if (!file) {
        // A project moved into the project folder is found there.
        file = existingFile(fs::path(ProjectFilesDir) / fs::path(path).filename());
        if (!file)
            return {LoadStatus::NotFound, {}, {}};
        movedIntoProjects = true;
    }

    FileSource source(*file);
    if (!source.opened())
        return {LoadStatus::Failed, "Cannot open file " + file->string(), {}};
    if (source.failed())
        return {LoadStatus::Failed, kStreamReadError, "reading " + file->string()};
    LoadResult result = parseProjectFrom(source);
    if (result.ok()) {
        if (movedIntoProjects)
            ProjectFileName = file->string();
        ProjectFileHooks& hooks = projectFileHooks();
        if (hooks.skinLoaded)
            hooks.skinLoaded(SkinItemIndex);
        if (hooks.lockAreasLoaded)
            hooks.lockAreasLoaded(LockAreas);
        if (hooks.selectSavedPort && ScreenProps[0].CommMode != G("网口"))
            hooks.selectSavedPort(ScreenProps[0].ComPort);
    }
    ProjectLoaded = 1;
    return result;
}
