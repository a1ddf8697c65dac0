#include "model/project_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "model/area_pieces.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "platform/bytes.h"
#include "platform/component_stream.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"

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

// Reads the items straight from the file's bytes in memory. A number costs
// one comparison with the end and a copy; a text one comparison of its
// length with the bytes left. Every refusal leaves through a cold path that
// says why.
class ReadArchive {
public:
    static constexpr bool reading = true;
    explicit ReadArchive(std::span<const std::uint8_t> bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    std::size_t remaining() const { return static_cast<std::size_t>(end_ - p_); }

    [[gnu::always_inline]] void i32(std::int32_t& v)
    {
        if (end_ - p_ < 4) [[unlikely]]
            endsEarly();
        v = load(p_);
        p_ += 4;
    }
    [[gnu::always_inline]] void str(std::string& s)
    {
        // Straight from the file's bytes into the field (no text in between).
        const std::size_t n = textLength();
        if (n == 0)
            s.clear();
        else
            s.assign(reinterpret_cast<const char*>(p_), n);
        p_ += n;
    }
    void spare(const std::string&) { p_ += textLength(); }
    void count(std::int32_t& v, std::int32_t low, std::int32_t high, const char* what)
    {
        i32(v);
        if (v < low || v > high) [[unlikely]]
            outside(v, low, high, what);
    }
    void programEnd() {}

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
    // A text's length, judged against the bytes left before it is read.
    [[gnu::always_inline]] std::size_t textLength()
    {
        std::int32_t n;
        i32(n);
        if (static_cast<std::uint32_t>(n) > remaining()) [[unlikely]]
            badLength(n);
        return static_cast<std::size_t>(n);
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
    for (int p = 1; p <= s.ProgramCount; ++p)
        programItems(ar, s.Programs[p], rewrite);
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

qm::ComponentBlock readBlock(qm::ByteReader& in, const char* what)
{
    qm::ComponentBlock block;
    std::string error;
    if (!qm::readComponentBlock(in, block, error))
        throw LoadFailure{error.empty() ? kInvalidStreamFormat : error, std::string("the ") + what + " block"};
    return block;
}

void readProject(qm::ByteReader& in)
{
    {
        // Only the chosen item is kept; the block goes before the screens come.
        // A block without a choice (the group's default) reads as none
        // chosen, so the window keeps the skin it shows.
        const qm::ComponentBlock skin = readBlock(in, "skin");
        const qm::StreamProperty* index = skin.component.find("ItemIndex");
        SkinItemIndex = index && index->value.isInteger() ? static_cast<std::int32_t>(index->value.integer) : -1;
    }

    LockAreas = in.i32();
    in.i32();         // the language the file was saved in
    UILanguage = 1;   // the language in force is always Simplified Chinese
    ToolbarShown = in.i32();
    const std::int32_t screens = in.i32();
    if (!in.ok())
        throw LoadFailure{kStreamReadError, "the file ends early"};

    // The count is judged before anything is made for it.
    auto checkScreenCount = [&] {
        if (screens < 1)
            throw LoadFailure{kInvalidStreamFormat, "screen count " + std::to_string(screens)};
        if (static_cast<std::size_t>(screens) > in.remaining() / kMinScreenBlockBytes)
            throw LoadFailure{kStreamReadError,
                              "screen count " + std::to_string(screens) + " is more than the file can hold"};
        if (screens > kScreenSlots)
            throw LoadFailure{kInvalidStreamFormat, "screen count " + std::to_string(screens) + " outside 1.." +
                                                        std::to_string(kScreenSlots)};
    };
    checkScreenCount();

    {
        const qm::ComponentBlock treeBlock = readBlock(in, "tree");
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
    ReadArchive ar(in.view(in.remaining()));
    for (int s = 1; s <= screens; ++s) {
        ScreenProps.emplace_back();
        ScreenCount = s;
        chushihuaxianshiping(s);
        xitongchushihuaxianshiping(s);
        screenItems(ar, ScreenProps[static_cast<std::size_t>(s - 1)], &rewrite);
    }
}

// A file's bytes, read with as few calls as the system allows into memory
// that is not cleared first (every byte is overwritten by the read).
struct FileBytes {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
    std::span<const std::uint8_t> view() const { return {data.get(), size}; }
};

std::optional<FileBytes> readWholeFile(const fs::path& path, LoadResult& failure)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        failure = {LoadStatus::Failed, "Cannot open file " + path.string(), {}};
        return std::nullopt;
    }
    FileBytes bytes;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && st.st_size >= 0;
    if (ok) {
        bytes.size = static_cast<std::size_t>(st.st_size);
        bytes.data = std::make_unique_for_overwrite<std::uint8_t[]>(std::max<std::size_t>(bytes.size, 1));
        std::size_t done = 0;
        while (ok && done < bytes.size) {
            const ssize_t n = ::read(fd, bytes.data.get() + done, bytes.size - done);
            if (n < 0 && errno == EINTR)
                continue;
            // A file that shrank under the read is refused like a short one.
            ok = n > 0;
            if (ok)
                done += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    if (!ok) {
        failure = {LoadStatus::Failed, kStreamReadError, "reading " + path.string()};
        return std::nullopt;
    }
    return bytes;
}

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

LoadResult parseProjectInto(std::span<const std::uint8_t> bytes)
{
    SetAsideProject previous;
    CurScreenNo = 1;
    try {
        qm::ByteReader in(bytes);
        readProject(in);
        CurScreenNo = 1;
        previous.keepNew();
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

    LoadResult failure;
    const std::optional<FileBytes> bytes = readWholeFile(*file, failure);
    if (!bytes)
        return failure;
    LoadResult result = parseProjectInto(bytes->view());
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
