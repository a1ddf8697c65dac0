// Saving and loading one screen of 128 programs x 32 areas with texts,
// each beside a floor that does the least the same job must do, both sides
// taking turns in every run and the verdict the median of the runs' ratios:
//  - the save beside making the same bytes from the floor's records (below)
//    and writing them to a temporary file, flushed (fsync) and renamed over
//    the target (target: at most 1.5 x);
//  - the load beside one pass written here, apart from the loader, that
//    reads the file's bytes and every item in them with the checks a load
//    must make (a number needs four bytes left, a text's length is judged
//    against the bytes left, the program and area counts against their
//    slots, the blocks' lengths against the file), keeping each number and
//    text in records made once and reused from run to run (target: at most
//    2 x). A bulk read of the bytes alone is printed for reference.
// Each run takes the best of five turns of each side (a load takes about a
// millisecond, and a save's flush waits for whatever else the disk writes).
//
// The load here is the model's alone (LoadProjectfile): it leaves out what
// the window does when it opens a file (its load hooks, the tree, the
// canvas, the work-bitmap reset). bench_tree_click times that open.
#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "model/globals.h"
#include "model/project_file.h"
#include "model/startup_model.h"
#include "platform/data_root.h"
#include "platform/freed_memory.h"
#include "platform/gbk.h"
#include "verdict.h"

namespace {

using qm::bench::median;

using Clock = std::chrono::steady_clock;

constexpr double kSaveTarget = 1.5;
constexpr double kLoadTarget = 2.0;

// Page faults of the process so far (each a fresh page touched).
long pageFaults()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt + u.ru_majflt;
}

template <class F>
double millisecondsOf(F&& f)
{
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}


void fillLargeProject()
{
    resizeScreens(1);
    TxianshipingProp& s = ScreenProps[0];
    s.ProgramCount = 128;
    const std::string text = G("欢迎光临，今日特价商品请到三楼选购。Welcome!");
    for (int p = 1; p <= 128; ++p) {
        TjiemuProp& prog = s.Programs[p];
        prog.ProgramName = G("节目") + std::to_string(p);
        prog.StartDate = "2026-1-1";
        prog.EndDate = "2026-12-31";
        prog.AreaCount = 32;
        for (int a = 1; a <= 32; ++a) {
            prog.AreaType[a] = G("多行文字");
            prog.AreaName[a] = G("多行文字-") + std::to_string(a);
            prog.AreaText[a] = text;
            prog.AreaFontName[a] = G("宋体");
            prog.AreaWidth[a] = 64;
            prog.AreaHeight[a] = 16;
        }
    }
}

// The save's floor ends with its bytes written to a temporary file, flushed
// and renamed over the target.
void writeFlushRename(const std::string& target, const std::string& bytes)
{
    const std::string temp = target + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        std::abort();
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            std::abort();
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0 || std::rename(temp.c_str(), target.c_str()) != 0)
        std::abort();
}

// The file's bytes into memory in one read.
void readFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff length = in.tellg();
    bytes.resize(static_cast<std::size_t>(std::max<std::streamoff>(length, 0)));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        std::abort();
}

// The items of the file in the order they are stored: T a text (its length,
// then its bytes), N a number, S a spare text (checked and passed over), P
// the program count, A the area count, O a program's play order and flags
// (one pair a program).
const std::string kScreenItems = "TNNTTTTT" + std::string(11, 'N') + "PNNTTNNNN" + std::string(8 + 2 + 12, 'N') +
                                 "O" + std::string(11 + 12 + 3 + 3 + 7, 'N') + "TN" + std::string(9, 'S');
const std::string kProgramItems = "TNNTTNNNTT" + std::string(7, 'N') + std::string(10, 'T') + std::string(6, 'N') +
                                  "TTNNTTTTTNNTTA";
const std::string kAreaItems = "TT" + std::string(12, 'N') + "TTNNNTNNNNTTNNTTT" + std::string(44, 'N') + "TT" +
                               std::string(7, 'N') + "TTTTSSS";

// The least a load and a save do, independent of the loader and the saver
// (the layout is written out above). The load's: one pass over the file's
// bytes reading every item with the checks a load must make, each number
// and text kept in a record slot that the next pass reuses. The save's: the
// bytes made again from those records.
class ProjectFloor {
public:
    // Reads the file; the number of items read.
    std::size_t pass(const std::string& path)
    {
        readFile(path, bytes_);
        p_ = bytes_.data();
        end_ = p_ + bytes_.size();
        numbers_ = texts_ = 0;
        block();
        number();   // the areas' lock
        number();   // the language it was saved in
        number();   // the toolbar
        const std::int32_t screens = number();
        if (screens < 1 || screens > kScreenSlots || static_cast<std::size_t>(screens) > left() / kMinScreenBlockBytes)
            refuse("screen count");
        block();
        head_.assign(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::size_t>(p_ - bytes_.data()));
        headNumbers_ = numbers_;
        headTexts_ = texts_;
        screens_ = screens;
        for (std::int32_t s = 0; s < screens; ++s)
            walk<false>(screenRuns_);
        if (p_ != end_)
            refuse("bytes after the last screen");
        return numbers_ + texts_;
    }

    // The least a save does: the file's bytes made again from the records
    // the last pass filled, item by item in the file's order, into a buffer
    // kept from save to save (the blocks before the screens copied as read).
    const std::string& bytesOfItems()
    {
        out_.clear();
        out_.append(head_);
        numbers_ = headNumbers_;
        texts_ = headTexts_;
        for (std::int32_t s = 0; s < screens_; ++s)
            walk<true>(screenRuns_);
        return out_;
    }

private:
    std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }

    [[noreturn]] static void refuse(const char* what)
    {
        std::fprintf(stderr, "the load's floor refused the file: %s\n", what);
        std::abort();
    }

    void need(std::size_t n)
    {
        if (left() < n)
            refuse("the file ends early");
    }
    std::uint32_t u32()
    {
        need(4);
        std::uint32_t v;
        std::memcpy(&v, p_, 4);
        p_ += 4;
        return v;
    }
    std::int32_t number()
    {
        const auto v = static_cast<std::int32_t>(u32());
        if (numbers_ == numberSlots_.size())
            numberSlots_.push_back(v);
        else
            numberSlots_[numbers_] = v;
        ++numbers_;
        return v;
    }
    std::size_t length()
    {
        const std::int32_t n = static_cast<std::int32_t>(u32());
        if (n < 0 || static_cast<std::size_t>(n) > left())
            refuse("a text's length");
        return static_cast<std::size_t>(n);
    }
    void text(std::size_t n)
    {
        need(n);
        if (texts_ == textSlots_.size())
            textSlots_.emplace_back();
        textSlots_[texts_++].assign(reinterpret_cast<const char*>(p_), n);
        p_ += n;
    }
    std::int32_t count(std::int32_t high)
    {
        const std::int32_t n = number();
        if (n < 0 || n > high)
            refuse("a count outside its slots");
        return n;
    }

    // A layout as runs of one kind of item: a run of numbers is checked
    // against the bytes left once and copied in one go.
    struct Run {
        char kind;
        std::size_t count;
    };
    static std::vector<Run> runsOf(const std::string& layout)
    {
        std::vector<Run> runs;
        for (const char item : layout) {
            if (!runs.empty() && runs.back().kind == item && item != 'P' && item != 'A' && item != 'O')
                ++runs.back().count;
            else
                runs.push_back({item, 1});
        }
        return runs;
    }
    void numbers(std::size_t n)
    {
        need(4 * n);
        if (numbers_ + n > numberSlots_.size())
            numberSlots_.resize(numbers_ + n);
        std::memcpy(numberSlots_.data() + numbers_, p_, 4 * n);
        numbers_ += n;
        p_ += 4 * n;
    }

    // One walk over a layout for both passes: reading the file's items
    // into the records, or making them again from the records.
    template <bool Making>
    void walk(const std::vector<Run>& layout)
    {
        std::int32_t programs = 0;
        const auto counted = [this](std::int32_t high) {
            if constexpr (Making)
                return putCount();
            else
                return count(high);
        };
        for (const Run& run : layout) {
            switch (run.kind) {
            case 'T':
                for (std::size_t k = 0; k < run.count; ++k) {
                    if constexpr (Making)
                        putText(textSlots_[texts_++]);
                    else
                        text(length());
                }
                break;
            case 'N':
            case 'O': {
                const std::size_t n = run.kind == 'N' ? run.count : 2 * static_cast<std::size_t>(programs);
                if constexpr (Making)
                    putNumbers(n);
                else
                    numbers(n);
                break;
            }
            case 'S':
                for (std::size_t k = 0; k < run.count; ++k) {
                    if constexpr (Making)
                        putText(spareWords_[k]);
                    else
                        p_ += length();
                }
                break;
            case 'P': programs = counted(kProgramSlots); break;
            case 'A':
                for (std::int32_t a = counted(kAreaSlots); a > 0; --a)
                    walk<Making>(areaRuns_);
                break;
            }
        }
        for (; programs > 0; --programs)
            walk<Making>(programRuns_);
    }

    void put(const void* data, std::size_t n) { out_.append(static_cast<const char*>(data), n); }
    void putNumbers(std::size_t n)
    {
        put(numberSlots_.data() + numbers_, 4 * n);
        numbers_ += n;
    }
    void putText(const std::string& text)
    {
        const auto n = static_cast<std::uint32_t>(text.size());
        put(&n, 4);
        put(text.data(), text.size());
    }
    std::int32_t putCount()
    {
        const std::int32_t n = numberSlots_[numbers_];
        putNumbers(1);
        return n;
    }
    // A component block: its framing, then its stream, every value read;
    // a binary value is the program tree's nodes.
    void block()
    {
        need(3);
        if (*p_ != 0xFF)
            refuse("a block's start");
        p_ += 3;
        const auto* nul = static_cast<const std::uint8_t*>(std::memchr(p_, 0, std::min<std::size_t>(left(), 64)));
        if (!nul)
            refuse("a block's name");
        p_ = nul + 1;
        need(2);
        p_ += 2;
        const std::size_t n = u32();
        if (n > left())
            refuse("a block's length");
        const std::uint8_t* const stop = p_ + n;
        const std::uint8_t* const fileEnd = end_;
        end_ = stop;
        need(4);
        if (std::memcmp(p_, "TPF0", 4) != 0)
            refuse("a stream's signature");
        p_ += 4;
        component(0);
        if (p_ != stop)
            refuse("a block's length");
        end_ = fileEnd;
    }
    std::uint8_t byte()
    {
        need(1);
        return *p_++;
    }
    void shortText() { text(byte()); }
    void component(int depth)
    {
        if (depth > 64)
            refuse("components nested too deep");
        need(1);
        if ((*p_ & 0xF0) == 0xF0 && (byte() & 0x02))
            value(byte(), depth);
        shortText();   // the class
        shortText();   // the name
        while (std::uint8_t n = byte()) {
            text(n);
            value(byte(), depth);
        }
        need(1);
        while (*p_ != 0)
            component(depth + 1);
        ++p_;
    }
    void value(std::uint8_t type, int depth)
    {
        switch (type) {
        case 0: case 8: case 9: case 13: break;
        case 1:
            if (depth > 64)
                refuse("lists nested too deep");
            while (std::uint8_t t = byte())
                value(t, depth + 1);
            break;
        case 2: need(1); p_ += 1; break;
        case 3: need(2); p_ += 2; break;
        case 4: case 15: need(4); p_ += 4; break;
        case 5: need(10); p_ += 10; break;
        case 16: case 17: case 19: case 21: need(8); p_ += 8; break;
        case 6: case 7: shortText(); break;
        case 12: case 20: text(u32()); break;
        case 18: {
            const std::size_t units = u32();
            if (units > left() / 2)
                refuse("a wide text's length");
            text(2 * units);
            break;
        }
        case 11:
            while (std::uint8_t n = byte())
                text(n);
            break;
        case 10: {
            const std::size_t n = u32();
            need(n);
            const std::uint8_t* const stop = p_ + n;
            const std::uint8_t* const outer = end_;
            end_ = stop;
            for (std::int32_t k = number(); k > 0; --k)
                treeNode(1);
            if (p_ != stop)
                refuse("bytes after the tree's last node");
            end_ = outer;
            break;
        }
        default: refuse("a value of a type no project holds");
        }
    }
    void treeNode(int depth)
    {
        if (depth > 3)
            refuse("tree nodes nested too deep");
        const std::int32_t size = number();
        for (int k = 0; k < 5; ++k)
            number();
        const std::int32_t children = number();
        const std::uint8_t n = byte();
        if (size != 25 + n || children < 0)
            refuse("a tree node");
        text(n);
        for (std::int32_t k = 0; k < children; ++k)
            treeNode(depth + 1);
    }

    const std::vector<Run> screenRuns_ = runsOf(kScreenItems);
    const std::vector<Run> programRuns_ = runsOf(kProgramItems);
    const std::vector<Run> areaRuns_ = runsOf(kAreaItems);
    std::vector<std::uint8_t> bytes_;
    const std::uint8_t* p_ = nullptr;
    const std::uint8_t* end_ = nullptr;
    std::vector<std::int32_t> numberSlots_;
    std::vector<std::string> textSlots_;
    std::size_t numbers_ = 0;
    std::size_t texts_ = 0;
    // What the save's floor writes besides the records.
    std::string head_;
    std::size_t headNumbers_ = 0, headTexts_ = 0;
    std::int32_t screens_ = 0;
    const std::vector<std::string> spareWords_ = [] {
        std::vector<std::string> words;
        for (int k = 1; k <= 9; ++k)
            words.push_back(G("备用") + std::to_string(k));
        return words;
    }();
    std::string out_;
};

} // namespace

int main(int argc, char** argv)
{
    // The program keeps what it frees for its next allocations (start-up
    // does this): the load builds its records in memory the process holds,
    // as the floor reuses its own, so neither side pays for fresh pages.
    qm::keepFreedMemory();
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qm::paths::setDataRoot(dir.path().toStdString());
    startModel();
    fillLargeProject();

    const std::filesystem::path folder(ProjectFilesDir);
    const std::string file = (folder / "bench.vmp").string();
    const std::string rawFile = (folder / "raw.vmp").string();
    const std::string bytes = serializeProject();

    const int runs = 21;
    ProjectFloor floor;
    std::vector<std::uint8_t> kept;
    std::size_t items = 0;
    std::vector<double> save, rawWrite, load, pass, bulkRead, saveRatios, loadRatios, loadFaults, passFaults;
    // Each pair of sides taking turns going first.
    const auto pair = [](bool firstFirst, auto&& first, auto&& second) {
        double a = 0, b = 0;
        if (firstFirst) {
            a = millisecondsOf(first);
            b = millisecondsOf(second);
        } else {
            b = millisecondsOf(second);
            a = millisecondsOf(first);
        }
        return std::pair{a, b};
    };
    // The file saved once, the floor's records filled from it and checked to
    // make the same bytes.
    if (!SaveProjectfile(file).ok)
        std::abort();
    (void)floor.pass(file);
    if (floor.bytesOfItems() != bytes) {
        std::fprintf(stderr, "the save's floor does not make the file's bytes\n");
        return 1;
    }
    // Each run takes the best of a few turns of each side: a load takes about
    // a millisecond, less than the time slice another process may take from
    // either side, and a save's flush waits for whatever else the disk is
    // writing at that moment.
    constexpr int kTurns = 5;
    for (int i = 0; i < runs; ++i) {
        double s = 1e9, w = 1e9;
        for (int turn = 0; turn < kTurns; ++turn) {
            const auto [st, wt] = pair(
                (i + turn) % 2 == 0,
                [&] {
                    if (!SaveProjectfile(file).ok)
                        std::abort();
                },
                [&] { writeFlushRename(rawFile, floor.bytesOfItems()); });
            s = std::min(s, st);
            w = std::min(w, wt);
        }
        save.push_back(s);
        rawWrite.push_back(w);
        saveRatios.push_back(s / w);
    }
    for (int i = 0; i < runs; ++i) {
        double l = 1e9, f = 1e9;
        for (int turn = 0; turn < kTurns; ++turn) {
            const auto [lt, ft] = pair(
                (i + turn) % 2 == 0,
                [&] {
                    const long before = pageFaults();
                    if (!LoadProjectfile(file).ok())
                        std::abort();
                    loadFaults.push_back(static_cast<double>(pageFaults() - before));
                },
                [&] {
                    const long before = pageFaults();
                    items = floor.pass(rawFile);
                    passFaults.push_back(static_cast<double>(pageFaults() - before));
                });
            l = std::min(l, lt);
            f = std::min(f, ft);
        }
        load.push_back(l);
        pass.push_back(f);
        loadRatios.push_back(l / f);
        bulkRead.push_back(millisecondsOf([&] { readFile(rawFile, kept); }));
    }

    std::printf("project file: %zu bytes (1 screen, 128 programs x 32 areas, %zu items), medians of %d runs\n",
                bytes.size(), items, runs);
    std::printf("save  %8.2f ms   the least a save does (every item made, write+fsync+rename) %8.2f ms\n",
                median(save), median(rawWrite));
    std::printf("load  %8.2f ms   the least a load does (every item read and checked) %8.2f ms\n", median(load),
                median(pass));
    std::printf("                  for reference, one bulk read of the bytes alone %8.2f ms\n", median(bulkRead));
    std::printf("fresh pages touched: a load %.0f, the floor's pass %.0f (medians)\n", median(loadFaults),
                median(passFaults));
    std::printf("(the model's load only, without the window's hooks: see bench_tree_click for an open)\n");
    qm::bench::Verdicts verdicts;
    verdicts.medianRatio("save against the least a save does", saveRatios, kSaveTarget);
    verdicts.medianRatio("load against the least a load does", loadRatios, kLoadTarget);
    return verdicts.finish();
}
