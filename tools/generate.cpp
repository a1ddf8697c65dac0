// qingmu-generate [--usb] PROJECT OUT
// qingmu-generate --preview N PROJECT OUT
// qingmu-generate --pack GROUP PROJECT OUT
//
// Loads PROJECT (a .vmp project file) and runs, for screen 1 and its own
// controller series (0 or 1), the generation the download runs, without
// sending anything and without a window. OUT is the data root, so the work
// bitmaps (the media areas' frames among them) stay there. The files of
// picture, animation and colourful-text areas and the documents of
// subtitle, image-text and picture-text-table areas are read where the
// project says: a stored Windows path ("C:\\media\\a.gif") has its drive
// stand for the data root OUT (OUT/media/a.gif), a native path is taken as
// it is. An area without a document shows OUT/Documents/VMUntitled.vmf when
// there is one.
// Writes:
//   OUT/image.bin    the data pages (DataPages x 4096 bytes) as the data-page frames carry them
//   OUT/table.bin    the program-table payloads (256 bytes per table frame)
//   OUT/frames.hex   every frame the download would send, in order, one per
//                    line as 530 upper-case hexadecimal digits
// All outputs of one run (these three, and OUT/velmo below) belong
// together: the run writes them into a fresh folder OUT/.generated/run-...,
// and the names in OUT are symbolic links through OUT/.generated/current,
// which the run switches to its folder with one rename once every file is
// complete. A reader of OUT sees the outputs of one run, never a mix; a run
// that fails (or is killed) before the switch leaves the previous ones as
// they were. A run holds OUT for its duration (OUT/.qingmu-generate.lock):
// a second run into the same OUT meanwhile is refused with a message naming
// the first. QINGMU_GENERATE_STOP_AT=before-switch|after-switch kills the
// run at that step (for tests).
// The settings of OUT/SystemFiles/LedSkyview.ini are read as the program
// reads its data root's ("jianrong" decides the files of --usb).
// Exit status: 0 when generated, 1 when the generation was refused (a card
// address the download refuses among the reasons) or a file could not be
// read or written (the reason on stderr), 2 for wrong usage.
// For a screen of the newer family (series 2) it writes instead:
//   OUT/velmo/PQnnn.vm, OUT/velmo/PQnnn.vmp   the export files (nnn: card address + 1)
//   OUT/frames.hex   every frame of the screen, data and property blocks,
//                    unstuffed, one a line in upper-case hexadecimal
// With --preview N it runs instead the dynamic preview's generation of
// program N of screen 1 and writes, under OUT as the data root,
//   OUT/Program Files/browse/dongtai<N>.txt   the preview file
//   OUT/Program Files/browse/*.bmp            the preview copies of the pictures
// (and the work bitmaps in OUT/Program Files/DocFuments as every generation).
// With --usb it writes, in addition, what "保存" of the USB export writes for
// screen 1 into OUT/velmo: for the older families "PN00n.vm" and then
// "vm00n.vm" (the "jianrong" setting 1, its default) or the file of the
// screen's own series; that series is rendered once for the download's
// outputs and its file. The clock stamp of their parameter frame is taken
// from the environment variable QINGMU_FIXED_NOW ("yyyy-MM-dd HH:mm:ss")
// when it is set; without it the files carry no stamp.
//
// qingmu-generate --pack GROUP PROJECT OUT
//
// Records the pack file a group download of GROUP records, without sending:
// OUT/DATA/GROUP.VMDATA (the name taken by the group list editor's rule and
// kept cleaned as it keeps it; a name it refuses is refused, exit 1; the
// file named as the window's group download names it, and refused when that
// is the pack of another group in use of the group file), written
// aside and renamed when complete. The datagrams are those of screen 1 of
// PROJECT (older series and series 1 only). The group's id and send mode
// come from OUT/SystemFiles/LedGroup.ini when it holds the group; without
// that file, or when the group is not in it, every screen of the project
// counts as the group: group id 0, every screen checked (the 63-63-63-63
// form; a replay puts its target's id in anyway). A group whose entry is not
// in use or has no checked screen gets no pack, as in the window's group
// download: refused (exit 1), nothing written.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <optional>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <QDateTime>
#include <QGuiApplication>

#include "generate/generation.h"
#include "link/classic_senders.h"
#include "generate/pn_generation.h"
#include "generate/preview_generation.h"
#include "generate/usb_export.h"
#include "groups/group_file.h"
#include "link/fake_transport.h"
#include "link/group_download.h"
#include "link/link_session.h"
#include "link/pack_file.h"
#include "link/pn_frames.h"
#include "link/link_window_rules.h"
#include "model/globals.h"
#include "model/project_file.h"
#include "model/settings_files.h"
#include "model/startup_model.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"

namespace {

namespace fs = std::filesystem;

std::string asText(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::string framesHex(const std::vector<std::uint8_t>& frames, std::size_t frameBytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(frames.size() * 2 + frames.size() / frameBytes + 1);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        text += kDigits[frames[i] >> 4];
        text += kDigits[frames[i] & 0x0F];
        if ((i + 1) % frameBytes == 0)
            text += '\n';
    }
    return text;
}

struct Output {
    const char* name; // in OUT
    std::string bytes;
};

// Writes outputs of this run, complete and flushed, into its own fresh
// folder `run`, never into OUT itself (see RunOutputs). The failure names
// the output as OUT shows it; empty when all are written.
std::string writeOutputs(const fs::path& run, const fs::path& out, const std::vector<Output>& outputs)
{
    for (const Output& o : outputs) {
        std::string why;
        if (!qm::paths::writeFileAtomically(run / o.name, o.bytes, &why))
            return "cannot write " + (out / o.name).string() + ": " + why;
    }
    return {};
}

// Every frame of the newer family's three blocks (screen, data, property),
// one a line in hex, written as it is made: the data block is read from its
// export file a chunk at a time, as the download sends it, so a long
// animation costs the disk, not memory. Nothing is written when the blocks
// are empty.
std::string writePnFramesHex(const fs::path& run, const fs::path& out, const qm::generate::PnDownload& d)
{
    const auto failed = [&out](const std::string& why) { return "cannot write " + (out / "frames.hex").string() + ": " + why; };
    const qm::link::PnBlocks blocks = d.blocks();
    qm::link::PnBlocksFrames frames(blocks);
    std::string why;
    if (!frames.open(&why))
        return failed(qm::gbk::toUtf8(why));
    if (frames.count() == 0)
        return {};
    qm::paths::SavingFile file(run / "frames.hex");
    qm::link::PnBytes frame;
    while (frames.next(&frame, &why))
        if (!file.write(framesHex(frame, frame.size())))
            return failed(file.error());
    if (!why.empty())
        return failed(qm::gbk::toUtf8(why));
    if (!file.commit())
        return failed(file.error());
    return {};
}

// The names a run's outputs have in OUT. Each is a symbolic link into
// OUT/.generated/current, itself a link naming the folder of the run whose
// outputs stand: a run writes its own fresh folder and switches "current"
// to it with one rename, so a reader of OUT finds the outputs of one run,
// never a mix of two, and a run that fails or is killed before the switch
// leaves the previous outputs as they were.
constexpr const char* kOutputNames[] = {"image.bin", "table.bin", "frames.hex", "velmo"};

// A test stops the tool between two steps by naming the step in
// QINGMU_GENERATE_STOP_AT: the process is killed there.
void stopPoint(std::string_view step)
{
    const char* at = std::getenv("QINGMU_GENERATE_STOP_AT");
    if (at && step == at)
        ::raise(SIGKILL);
}

std::string errnoText(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

class RunOutputs {
public:
    ~RunOutputs()
    {
        std::error_code ec;
        if (!run_.empty() && !published_)
            fs::remove_all(run_, ec);
        if (lock_ >= 0)
            ::close(lock_);
    }

    // Holds OUT for this run (a lock on OUT/.qingmu-generate.lock, which
    // dies with the process). False, naming the run that holds it, when
    // another run does.
    bool hold(const fs::path& out, std::string* why)
    {
        out_ = out;
        const fs::path file = out / ".qingmu-generate.lock";
        lock_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (lock_ < 0) {
            *why = "cannot open " + file.string() + ": " + errnoText(errno);
            return false;
        }
        if (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error != EWOULDBLOCK) {
                *why = "cannot lock " + file.string() + ": " + errnoText(error);
                return false;
            }
            char text[128] = {};
            const ssize_t n = ::pread(lock_, text, sizeof text - 1, 0);
            std::string holder(text, n > 0 ? static_cast<std::size_t>(n) : 0);
            while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\0'))
                holder.pop_back();
            *why = out.string() + " is in use by another run of qingmu-generate (" +
                   (holder.empty() ? std::string("just starting") : holder) + "); try again when it has ended";
            return false;
        }
        const std::string me = "pid " + std::to_string(::getpid()) + ", started " +
                               QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss").toStdString() + "\n";
        if (::ftruncate(lock_, 0) != 0 || ::pwrite(lock_, me.data(), me.size(), 0) < 0) {
            // Only the message naming this run is lost; the lock holds.
        }
        return true;
    }

    // A fresh folder for this run's outputs; what killed runs left is removed.
    bool begin(std::string* why)
    {
        runs_ = out_ / ".generated";
        std::error_code ec;
        fs::create_directories(runs_, ec);
        if (ec) {
            *why = "cannot create " + runs_.string() + ": " + ec.message();
            return false;
        }
        removeStale();
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        run_ = runs_ / ("run-" + std::to_string(::getpid()) + "-" + std::to_string(stamp));
        fs::create_directory(run_, ec);
        if (ec) {
            *why = "cannot create " + run_.string() + ": " + ec.message();
            run_.clear();
            return false;
        }
        return true;
    }

    const fs::path& folder() const { return run_; }

    // Switches the outputs of this run in; the failure, empty when done.
    std::string publish()
    {
        // The names in OUT are links to the current run's files; made once.
        for (const char* name : kOutputNames) {
            const fs::path link = out_ / name;
            std::error_code gone;
            if (!fs::exists(run_ / name, gone))
                continue;   // not an output of this run: its link goes after the switch
            const fs::path target = fs::path(".generated") / "current" / name;
            std::error_code ec;
            if (fs::is_symlink(link, ec) && fs::read_symlink(link, ec) == target && !ec)
                continue;
            // An output folder of an older layout is moved out of the way.
            if (!fs::is_symlink(link, ec) && fs::is_directory(link, ec)) {
                fs::rename(link, runs_ / (std::string("old-") + name + "-" + std::to_string(::getpid())), ec);
                if (ec)
                    return "cannot replace " + link.string() + ": " + ec.message();
            }
            const fs::path fresh = out_ / (std::string(".") + name + ".link-" + std::to_string(::getpid()));
            fs::remove(fresh, ec);
            fs::create_symlink(target, fresh, ec);
            if (!ec)
                fs::rename(fresh, link, ec);
            if (ec) {
                std::error_code gone;
                fs::remove(fresh, gone);
                return "cannot write " + link.string() + ": " + ec.message();
            }
        }
        stopPoint("before-switch");
        const fs::path current = runs_ / "current";
        const fs::path fresh = runs_ / ("current.new-" + std::to_string(::getpid()));
        std::error_code ec;
        fs::remove(fresh, ec);
        fs::create_symlink(run_.filename(), fresh, ec);
        if (!ec)
            fs::rename(fresh, current, ec);
        if (ec) {
            std::error_code gone;
            fs::remove(fresh, gone);
            return "cannot switch " + current.string() + " to this run: " + ec.message();
        }
        published_ = true;
        syncFolder(runs_);
        stopPoint("after-switch");
        // An output of the previous run that this run does not make.
        for (const char* name : kOutputNames) {
            std::error_code gone;
            if (!fs::exists(run_ / name, gone) && fs::is_symlink(out_ / name, gone))
                fs::remove(out_ / name, gone);
        }
        removeStale();
        return {};
    }

private:
    static void syncFolder(const fs::path& folder)
    {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            (void)::fsync(fd);
            ::close(fd);
        }
    }

    // Every folder but the current run's and this run's: runs that failed
    // or were killed, and the run this one replaced.
    void removeStale()
    {
        std::error_code ec;
        const fs::path current = fs::read_symlink(runs_ / "current", ec);
        // Stepped with an error code: a folder that cannot be read further
        // ends the sweep, never the run.
        for (fs::directory_iterator it(runs_, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path name = it->path().filename();
            if (name == "current" || name == current.filename() || (!run_.empty() && name == run_.filename()))
                continue;
            std::error_code gone;
            fs::remove_all(it->path(), gone);
        }
    }

    fs::path out_, runs_, run_;
    int lock_ = -1;
    bool published_ = false;
};

int fail(const std::string& utf8)
{
    std::cerr << "qingmu-generate: " << utf8 << '\n';
    return 1;
}

// A failure (UTF-8) naming a file of this run's own folder names it where
// the operator finds it: under OUT as given on the command line.
std::string asOutShowsIt(std::string said, const fs::path& runFolder, const fs::path& shownOut)
{
    const std::string inRun = runFolder.string();
    const std::string shown = shownOut.string();
    for (std::size_t at = said.find(inRun); !inRun.empty() && at != std::string::npos;
         at = said.find(inRun, at + shown.size()))
        said.replace(at, inRun.size(), shown);
    return said;
}

// What the generation left out (GBK notes), one a line on stderr; the run
// goes on.
void printNotes(const std::vector<std::string>& notes)
{
    for (const std::string& note : notes)
        std::cerr << "qingmu-generate: " << qm::gbk::toUtf8(note) << '\n';
}

// The newer family (series 2): the export files in OUT/velmo and every frame
// of its three blocks, unstuffed, one a line in OUT/frames.hex.
int generateNewerFamily(RunOutputs& run, const fs::path& out, const fs::path& shownOut)
{
    const qm::generate::PnDownload d = qm::generate::generatePnDownload(
        ScreenProps, 0, qm::generate::RenderContext::download(2), run.folder() / "velmo", false);
    if (!d.ok())
        return fail(asOutShowsIt(qm::gbk::toUtf8(d.refusal), run.folder(), shownOut));
    if (const std::string failure = writePnFramesHex(run.folder(), out, d); !failure.empty())
        return fail(failure);
    printNotes(d.exported.image.mediaErrors);
    if (const std::string failure = run.publish(); !failure.empty())
        return fail(failure);
    return 0;
}

// The dynamic preview of program `program` of screen 1.
int generatePreview(int program)
{
    const qm::generate::PreviewGeneration g = qm::generate::generatePreview(ScreenProps, 0, program);
    if (!g.ok())
        return fail(qm::gbk::toUtf8(g.refusal));
    printNotes(g.notes);
    if (g.file.empty())
        return fail("screen 1 holds no program");
    return 0;
}

// The program number of --preview: a decimal from 1 up; 0 when it is none.
int programArgument(const char* text)
{
    const std::string s(text);
    if (s.empty() || s.size() > 3 || s.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoi(s);
}

// The stamp QINGMU_FIXED_NOW names; false when it is set but not a moment.
bool fixedStamp(std::optional<qm::link::ClockStamp>* stamp)
{
    const QByteArray text = qgetenv("QINGMU_FIXED_NOW");
    if (text.isEmpty())
        return true;
    const QDateTime at = QDateTime::fromString(QString::fromUtf8(text), "yyyy-MM-dd HH:mm:ss");
    if (!at.isValid())
        return false;
    qm::link::ClockStamp c;
    c.year = at.date().year();
    c.month = at.date().month();
    c.day = at.date().day();
    c.weekday = at.date().dayOfWeek() % 7;   // Qt counts Monday 1 .. Sunday 7
    c.hour = at.time().hour();
    c.minute = at.time().minute();
    c.second = at.time().second();
    *stamp = c;
    return true;
}

// What the USB export writes for screen 1 into the run's velmo folder,
// the download of the screen's own series taken as generated.
int exportToUsb(const RunOutputs& run, const fs::path& shownOut, const qm::link::GeneratedDownload& generated,
                int series)
{
    const fs::path velmo = run.folder() / "velmo";
    qm::generate::UsbExportRequest request;
    request.screenIndex = 0;
    request.velmoFolder = velmo;
    request.ready = &generated;
    request.readySeries = series;
    request.importCode = ScreenProps[0].UsbImportCode;
    request.uiLanguage = UILanguage;
    if (!fixedStamp(&request.stamp))
        return fail("QINGMU_FIXED_NOW is not \"yyyy-MM-dd HH:mm:ss\"");
    const qm::generate::UsbScreenExport done = qm::generate::usbExportScreen(ScreenProps, request, CompatSeries);
    printNotes(done.notes);
    if (!done.ok())
        return fail(asOutShowsIt(qm::gbk::toUtf8(done.error), run.folder(), shownOut));
    return 0;
}

// The group's id and send mode from the group file when it holds the group
// (false when that entry is not in use or has no checked screen: it gets no
// pack, as in the window's group download); else the whole project is the group.
bool groupAddressing(const std::string& groupGbk, qm::link::LanAddressing& a)
{
    a.udpGroupId = 0;
    a.groupSendMode = 2;
    const fs::path file = qm::link::groupIniPath();
    for (const qm::groups::GroupEntry& g : qm::groups::readGroups(qm::IniFile(file)))
        if (!g.inUse && qm::groups::storedName(g.name) == groupGbk)
            return false;
    for (const qm::link::GroupPlan& g : qm::link::readGroupPlans(file)) {
        if (qm::groups::storedName(g.name) != groupGbk)
            continue;
        if (!qm::link::groupGetsPack(g))
            return false;
        a.udpGroupId = g.groupId;
        a.groupSendMode = qm::link::groupSendMode(g);
    }
    return true;
}

int recordGroupPack(const std::string& groupGbk, const fs::path& project)
{
    const std::string group = qm::gbk::toUtf8(groupGbk);
    const std::optional<std::string> stored = qm::paths::toStored(project);
    if (!stored)
        return fail("the project path cannot be stored: " + project.string());
    if (ScreenProps[0].CardFamily >= 2)
        return fail("a pack holds the frames of the older series and series 1 only");
    qm::link::FakeSerialTransport serial;
    qm::link::FakeDatagramTransport udp;
    qm::link::LinkSession session(serial, udp);
    // Recorded as in multi-screen mode with the groups' addressing.
    MultiScreenMode = 1;
    ReceiveMode = 0;
    if (!groupAddressing(groupGbk, session.addressing()))
        return fail("the group " + group + " is not in use or has no checked screen: it gets no pack");
    std::vector<std::string> log;
    const qm::link::GeneratedDownload g = qm::generate::generateClassicDownload(
        ScreenProps, 0, qm::generate::RenderContext::download(ScreenProps[0].CardFamily), &log);
    if (!g.ok())
        return fail(qm::gbk::toUtf8(g.refusal));
    printNotes(g.notes);
    const fs::path pack = qm::link::packFilePath(groupGbk);
    // The group download refuses a group whose pack is that of a group before it.
    const std::vector<qm::link::GroupPlan> plans = qm::link::readGroupPlans(qm::link::groupIniPath());
    const std::vector<qm::link::GroupPack> packs = qm::link::groupPackFiles(plans);
    for (std::size_t i = 0; i < plans.size(); ++i) {
        if (qm::groups::storedName(plans[i].name) != groupGbk)
            continue;
        if (!packs[i].clash.empty())
            return fail(qm::gbk::toUtf8(packs[i].clash));
        break;
    }
    if (std::string failure = qm::link::recordPack(session, pack, *stored, ScreenProps[0], g); !failure.empty())
        return fail(failure);
    if (!udp.sent.empty() || !serial.writes.empty())
        return fail("a datagram or frame went out while recording");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Options before PROJECT OUT: --usb, --preview N, --pack GROUP.
    bool usb = false;
    int preview = 0;
    bool packMode = false;
    std::string group;   // of --pack, as the group file keeps it (GBK)
    int first = 1;   // the argument naming PROJECT
    while (first < argc && std::string(argv[first]).rfind("--", 0) == 0) {
        const std::string option = argv[first];
        if (option == "--usb") {
            usb = true;
            ++first;
        } else if (option == "--preview" && first + 1 < argc) {
            preview = programArgument(argv[first + 1]);
            if (preview < 1) {
                std::cerr << "qingmu-generate: --preview takes a program number from 1\n";
                return 2;
            }
            first += 2;
        } else if (option == "--pack" && first + 1 < argc) {
            // The window's rule for a group name, with its message.
            std::string refusal;
            const std::optional<std::string> kept =
                qm::groups::nameToKeep(argv[first + 1], qm::groups::NameKind::Group, &refusal);
            if (!kept)
                return fail(qm::gbk::toUtf8(refusal));
            group = *kept;
            packMode = true;
            first += 2;
        } else {
            break;
        }
    }
    if (argc != first + 2) {
        std::cerr << "usage: qingmu-generate [--usb] PROJECT OUT\n       qingmu-generate --preview N PROJECT OUT\n       qingmu-generate --pack GROUP PROJECT OUT\n";
        return 2;
    }
    std::error_code ec;
    const fs::path project = fs::absolute(argv[first], ec);
    if (ec)
        return fail(std::string("no project file ") + argv[first] + ": " + ec.message());
    const fs::path out = fs::absolute(argv[first + 1], ec);
    if (ec)
        return fail(std::string("cannot use the folder ") + argv[first + 1] + ": " + ec.message());
    // Every outside path is looked at without throwing: a link loop or an
    // unreadable folder is refused with its reason, never an abort.
    const fs::file_status projectStatus = fs::status(project, ec);
    if (projectStatus.type() == fs::file_type::not_found)
        return fail(std::string("no project file ") + argv[first]);
    if (ec)
        return fail(std::string("cannot reach the project file ") + argv[first] + ": " + ec.message());
    if (!fs::is_regular_file(projectStatus))
        return fail(std::string("the project ") + argv[first] + " is not a regular file");
    fs::create_directories(out, ec);
    if (ec)
        return fail("cannot create " + out.string() + ": " + ec.message());
    // One run at a time in OUT: its work files and outputs are this run's.
    RunOutputs run;
    if (std::string why; !run.hold(out, &why))
        return fail(why);

    // Fonts and pictures need a GUI application, never a display: the
    // drawing happens in memory.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    setenv("QINGMU_HOME", out.c_str(), 1);
    qm::paths::setDataRoot(out);
    QGuiApplication app(argc, argv);

    std::string failedFolder;
    if (!startModel(&failedFolder))
        return fail("cannot create the data folder " + failedFolder);
    // The settings of OUT as the program reads its data root's ("jianrong" among them).
    readSettingsFile();

    try {
        const LoadResult loaded = LoadProjectfile(project.string());
        if (!loaded.ok())
            return fail(project.string() + ": " + qm::gbk::toUtf8(loaded.message) +
                        (loaded.detail.empty() ? "" : ": " + loaded.detail));
        if (ScreenProps.empty())
            return fail("the project holds no screen");
        if (preview > 0)
            return generatePreview(preview);
        // A card address the download refuses is refused here with its words.
        if (const std::string refusal = qm::link::cardAddressRefusal(ScreenProps[0]); !refusal.empty())
            return fail(qm::gbk::toUtf8(refusal));
        if (packMode)
            return recordGroupPack(group, project);
        if (std::string why; !run.begin(&why))
            return fail(why);
        const int series = ScreenProps[0].CardFamily;
        if (series >= 2) {
            // The newer family's export files are the same for both.
            return generateNewerFamily(run, out, argv[first + 1]);
        }
        std::vector<std::string> log;
        const qm::link::GeneratedDownload g =
            qm::generate::generateClassicDownload(ScreenProps, 0, qm::generate::RenderContext::download(series), &log);
        if (!g.ok())
            return fail(qm::gbk::toUtf8(g.refusal));
        // The export names them with its own (it takes this generation).
        if (!usb)
            printNotes(g.notes);
        if (usb) {
            if (const int status = exportToUsb(run, argv[first + 1], g, series); status != 0)
                return status;
        }
        const std::string failure =
            writeOutputs(run.folder(), out,
                         {{"image.bin", asText(g.image)}, {"table.bin", asText(g.table)},
                          {"frames.hex", framesHex(g.frames, 265)}});
        if (!failure.empty())
            return fail(failure);
        if (const std::string published = run.publish(); !published.empty())
            return fail(published);
    } catch (const std::exception& e) {
        return fail(qm::gbk::toUtf8(e.what()));
    }
    return 0;
}
