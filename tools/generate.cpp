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
// The three are written aside and take their names together once all are
// complete: a run that fails leaves the previous ones as they were.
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
// screen's own series. The clock stamp of their parameter frame is taken
// from the environment variable QINGMU_FIXED_NOW ("yyyy-MM-dd HH:mm:ss")
// when it is set; without it the files carry no stamp.
//
// qingmu-generate --pack GROUP PROJECT OUT
//
// Records the pack file a group download of GROUP records, without sending:
// OUT/DATA/GROUP.VMDATA (the name cleaned as every group name is), written
// aside and renamed when complete. The datagrams are those of screen 1 of
// PROJECT (older series and series 1 only). The group's id and send mode
// come from OUT/SystemFiles/LedGroup.ini when it holds the group; without
// that file, or when the group is not in it, every screen of the project
// counts as the group: group id 0, every screen checked (the 63-63-63-63
// form; a replay puts its target's id in anyway).

#include <algorithm>
#include <cstdio>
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
#include "link/fake_transport.h"
#include "link/group_download.h"
#include "link/link_session.h"
#include "link/pack_file.h"
#include "link/link_window_rules.h"
#include "model/globals.h"
#include "model/project_file.h"
#include "model/startup_model.h"
#include "platform/data_root.h"
#include "platform/gbk.h"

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

// The file an output is written to before it takes its own name.
fs::path asideOf(const fs::path& out, const Output& o)
{
    return out / (std::string(o.name) + ".new");
}

// The outputs belong together: each is written aside and flushed, and only
// when all are complete do they take their names, one rename each. A failure
// before that (a full disk, a folder that cannot be written) leaves the
// previous outputs as they were and no partial file behind. Returns the
// failure, naming the output and the reason; empty when all are written.
std::string writeOutputs(const fs::path& out, const std::vector<Output>& outputs)
{
    std::string failure;
    std::size_t written = 0;
    for (; written < outputs.size(); ++written) {
        const Output& o = outputs[written];
        std::string why;
        if (!qm::paths::writeFileAtomically(asideOf(out, o), o.bytes, &why)) {
            failure = "cannot write " + (out / o.name).string() + ": " + why;
            break;
        }
    }
    std::error_code ec;
    if (!failure.empty()) {
        for (std::size_t i = 0; i < written; ++i)
            fs::remove(asideOf(out, outputs[i]), ec);
        return failure;
    }
    for (const Output& o : outputs) {
        fs::rename(asideOf(out, o), out / o.name, ec);
        if (ec)
            return "cannot write " + (out / o.name).string() + ": cannot rename " + asideOf(out, o).string() + ": " +
                   ec.message();
    }
    return {};
}

int fail(const std::string& utf8)
{
    std::cerr << "qingmu-generate: " << utf8 << '\n';
    return 1;
}

// The newer family (series 2): the export files in OUT/velmo and every frame
// of its three blocks, unstuffed, one a line in OUT/frames.hex.
int generateNewerFamily(const fs::path& out)
{
    const qm::generate::PnDownload d = qm::generate::generatePnDownload(
        ScreenProps, 0, qm::generate::RenderContext::download(2), out / "velmo");
    if (!d.ok())
        return fail(qm::gbk::toUtf8(d.refusal));
    std::vector<std::uint8_t> all;
    std::size_t frameBytes = 0;
    for (const auto& frame : d.frames()) {
        frameBytes = frame.size();
        all.insert(all.end(), frame.begin(), frame.end());
    }
    if (frameBytes > 0) {
        if (const std::string failure = writeOutputs(out, {{"frames.hex", framesHex(all, frameBytes)}}); !failure.empty())
            return fail(failure);
    }
    for (const std::string& e : d.exported.image.mediaErrors)
        std::cerr << "qingmu-generate: " << qm::gbk::toUtf8(e) << '\n';
    return 0;
}

// The dynamic preview of program `program` of screen 1.
int generatePreview(int program)
{
    const qm::generate::PreviewGeneration g = qm::generate::generatePreview(ScreenProps, 0, program);
    if (!g.ok())
        return fail(qm::gbk::toUtf8(g.refusal));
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

// What the USB export writes for screen 1 into OUT/velmo.
int exportToUsb(const fs::path& out)
{
    qm::generate::UsbExportRequest request;
    request.screenIndex = 0;
    request.velmoFolder = out / "velmo";
    request.importCode = ScreenProps[0].UsbImportCode;
    request.uiLanguage = UILanguage;
    if (!fixedStamp(&request.stamp))
        return fail("QINGMU_FIXED_NOW is not \"yyyy-MM-dd HH:mm:ss\"");
    const qm::generate::UsbScreenExport done = qm::generate::usbExportScreen(ScreenProps, request, CompatSeries);
    for (const std::string& note : done.notes)
        std::cerr << "qingmu-generate: " << qm::gbk::toUtf8(note) << '\n';
    if (!done.ok())
        return fail(qm::gbk::toUtf8(done.error));
    return 0;
}

// The group's id and whether every screen of it is checked, from the group
// file when it holds the group; else the whole project is the group.
void groupAddressing(const std::string& groupGbk, qm::link::LanAddressing& a)
{
    a.udpGroupId = 0;
    a.groupSendMode = 2;
    const fs::path file = qm::link::groupIniPath();
    for (const qm::link::GroupPlan& g : qm::link::readGroupPlans(file)) {
        if (g.name != groupGbk)
            continue;
        a.udpGroupId = g.groupId;
        const bool all = std::all_of(g.screens.begin(), g.screens.end(), [](const auto& s) { return s.checked; });
        a.groupSendMode = all && !g.screens.empty() ? 2 : 1;
    }
}

int recordGroupPack(const std::string& group, const fs::path& project)
{
    const std::string groupGbk = qm::gbk::fromUtf8(group);
    const std::optional<std::string> stored = qm::paths::toStored(project);
    if (!stored)
        return fail("the project path cannot be stored: " + project.string());
    if (ScreenProps[0].CardFamily >= 2)
        return fail("a pack holds the frames of the older series and series 1 only");
    std::vector<std::string> log;
    const qm::link::GeneratedDownload g = qm::generate::generateClassicDownload(
        ScreenProps, 0, qm::generate::RenderContext::download(ScreenProps[0].CardFamily), &log);
    if (!g.ok())
        return fail(qm::gbk::toUtf8(g.refusal));
    qm::link::FakeSerialTransport serial;
    qm::link::FakeDatagramTransport udp;
    qm::link::LinkSession session(serial, udp);
    // Recorded as in multi-screen mode with the groups' addressing.
    MultiScreenMode = 1;
    ReceiveMode = 0;
    groupAddressing(groupGbk, session.addressing());
    const fs::path pack = qm::link::packFilePath(groupGbk);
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
    std::string group;   // of --pack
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
            group = argv[first + 1];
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
    const fs::path out = fs::absolute(argv[first + 1], ec);
    if (ec || !fs::is_regular_file(project))
        return fail(std::string("no project file ") + argv[first]);
    fs::create_directories(out, ec);
    if (ec)
        return fail("cannot create " + out.string() + ": " + ec.message());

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

    try {
        const LoadResult loaded = LoadProjectfile(project.string());
        if (!loaded.ok())
            return fail(qm::gbk::toUtf8(loaded.message) + (loaded.detail.empty() ? "" : ": " + loaded.detail));
        if (ScreenProps.empty())
            return fail("the project holds no screen");
        if (preview > 0)
            return generatePreview(preview);
        // A card address the download refuses is refused here with its words.
        if (const std::string refusal = qm::link::cardAddressRefusal(ScreenProps[0]); !refusal.empty())
            return fail(qm::gbk::toUtf8(refusal));
        if (packMode)
            return recordGroupPack(group, project);
        const int series = ScreenProps[0].CardFamily;
        if (series >= 2) {
            // The newer family's export files are the same for both.
            return generateNewerFamily(out);
        }
        std::vector<std::string> log;
        const qm::link::GeneratedDownload g =
            qm::generate::generateClassicDownload(ScreenProps, 0, qm::generate::RenderContext::download(series), &log);
        if (!g.ok())
            return fail(qm::gbk::toUtf8(g.refusal));
        const std::string failure = writeOutputs(
            out, {{"image.bin", asText(g.image)}, {"table.bin", asText(g.table)}, {"frames.hex", framesHex(g.frames, 265)}});
        if (!failure.empty())
            return fail(failure);
        if (usb)
            return exportToUsb(out);
    } catch (const std::exception& e) {
        return fail(qm::gbk::toUtf8(e.what()));
    }
    return 0;
}
