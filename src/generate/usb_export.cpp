/*
 * Turns a screen's generated download into export files and reports failures as GBK text in the
 * result, where an empty error means success. Both exports check the screen index first, and
 * refuse a bad card address before they generate classic data. transdata_usb handles one series
 * and writes straight to its final path, while usbExportScreen runs the passes of usbExportPasses
 * inside one FolderUpdate. That update has to go through begin, the staged files and commit in
 * this order, since the files reach the velmo folder only at the commit.
 */
#include "generate/usb_export.h"

#include <algorithm>
#include <system_error>

#include "generate/folder_update.h"
#include "generate/generation.h"
#include "generate/pn_generation.h"
#include "link/classic_senders.h"
#include "platform/data_root.h"
#include "platform/gbk.h"

namespace qm::generate {

namespace {

std::string cannotWrite(const std::filesystem::path& path, const std::string& why)
{
    return qm::gbk::fromUtf8("无法写入文件 " + path.string() + "：" + why);
}

// Each pass names what it left out; what two passes left out is named once.
void addNotes(std::vector<std::string>& notes, const std::vector<std::string>& more)
{
    // Keeps the order in which notes first appeared: {a, b} with {b, c} added gives {a, b, c}. A
    // note repeated inside `more` is dropped as well.
    for (const std::string& note : more)
        if (std::find(notes.begin(), notes.end(), note) == notes.end())
            notes.push_back(note);
}

} // namespace

std::string writeUsbExportFile(const std::filesystem::path& path, const std::string& text)
{
    std::string why;
    if (qm::paths::writeFileAtomically(path, text, &why))
        return {};
    return cannotWrite(path, why);
}

std::string writeUsbExportFile(const std::filesystem::path& path, const TxianshipingProp& screen,
                               const std::string& importCode, const std::optional<qm::link::ClockStamp>& stamp,
                               std::int32_t uiLanguage, const std::vector<std::uint8_t>& image,
                               const std::vector<std::uint8_t>& table, const qm::link::UsbProgress& frameDone)
{
    // The whole text is made first and goes to the disk in one write: each
    // further write through the file system costs more than the memory (the
    // image is at most 4.7 MB, so the text at most twice that), and one
    // write makes the export cost what writing its bytes costs, plus making
    // them (bench_usb_export).
    const std::string text = qm::link::usbExportText(screen, importCode, stamp, uiLanguage, image, table, frameDone);
    return writeUsbExportFile(path, text);
}

UsbExport transdata_usb(const std::vector<TxianshipingProp>& screens, const UsbExportRequest& request)
{
    UsbExport done;
    const int s = request.screenIndex;
    if (s < 0 || static_cast<std::size_t>(s) >= screens.size()) {
        // The message counts screens from 1, so index 3 is reported as screen 4. Widening to 64
        // bits before adding 1 keeps the largest int from overflowing.
        done.error = qm::gbk::fromUtf8("显示屏" + std::to_string(std::int64_t{s} + 1) + "不存在");
        return done;
    }
    const TxianshipingProp& screen = screens[static_cast<std::size_t>(s)];
    // This leaves both error and file empty, so ok() is true although no file exists. A caller
    // that needs the file has to test `file`.
    if (screen.ProgramCount < 1)
        return done;
    // Everything the download refuses is refused here with its words,
    // before anything is written.
    if (std::string why = qm::link::cardAddressRefusal(screen); !why.empty()) {
        done.error = std::move(why);
        return done;
    }
    // The generated data stays in the result, so the caller can still read it when a later step
    // fails.
    done.generated = generateClassicDownload(screens, s, RenderContext::download(request.cardSeries));
    if (!done.generated.ok()) {
        done.error = done.generated.refusal;
        return done;
    }
    // The folder is made only after the generation succeeded, so a refused screen leaves no new
    // folder behind. The error_code overload reports through ec instead of throwing, and a folder
    // that already exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(request.velmoFolder, ec);
    if (ec) {
        done.error = qm::gbk::fromUtf8("无法创建文件夹 " + request.velmoFolder.string() + "：" + ec.message());
        return done;
    }
    const std::filesystem::path path =
        request.velmoFolder / qm::link::usbExportFileName(request.cardSeries, screen.CardAddress);
    done.error = writeUsbExportFile(path, screen, request.importCode, request.stamp, request.uiLanguage,
                                    done.generated.image, done.generated.table, request.frameDone);
    if (done.ok())
        done.file = path;
    return done;
}

UsbScreenExport usbExportScreen(const std::vector<TxianshipingProp>& screens, const UsbExportRequest& request,
                                std::int32_t compatSeries)
{
    UsbScreenExport done;
    const int s = request.screenIndex;
    if (s < 0 || static_cast<std::size_t>(s) >= screens.size()) {
        done.error = qm::gbk::fromUtf8("显示屏" + std::to_string(std::int64_t{s} + 1) + "不存在");
        return done;
    }
    const TxianshipingProp& screen = screens[static_cast<std::size_t>(s)];
    const std::vector<int> passes = qm::link::usbExportPasses(screen.CardFamily, compatSeries);
    // Only series below 2 go through the classic generator, so only they need the address check.
    // Passes {1, 2} set this to true, while {2} alone skips the check.
    const bool older = std::any_of(passes.begin(), passes.end(), [](int series) { return series < 2; });
    // Everything the download refuses is refused before anything is written.
    if (older && screen.ProgramCount >= 1) {
        if (std::string why = qm::link::cardAddressRefusal(screen); !why.empty()) {
            done.error = std::move(why);
            return done;
        }
    }
    // Each early return from here on skips commit(), which is what keeps the velmo folder in its
    // former state.
    FolderUpdate update(request.velmoFolder);
    if (!update.begin()) {
        done.error = update.failure();
        return done;
    }
    for (const int series : passes) {
        // The newer family's export puts its own files into the staging folder, so this branch has
        // no update.write. It also runs for a screen without programs, which the classic branch
        // skips.
        if (series >= 2) {
            RenderContext context = RenderContext::download(2);
            context.stepDone = request.pnStep;
            context.dataWritten = request.pnDataWritten;
            const PnDownload d = generatePnDownload(screens, s, context, update.staging(), false);
            // The write error is handed over before ok() is tested, because the test prefers the
            // update's text to the refusal.
            if (d.exported.failedError != 0)
                update.fail(d.exported.failedName, d.exported.failedError);
            if (!d.ok()) {
                done.error = update.failure().empty() ? d.refusal : update.failure();
                return done;
            }
            addNotes(done.notes, d.exported.image.mediaErrors);
            continue;
        }
        if (screen.ProgramCount < 1)
            continue;
        qm::link::GeneratedDownload rendered;
        // g points either to the caller's download or to `rendered`, which is declared outside the
        // if so that it outlives the write below. A ready download of series 1 serves only pass 1;
        // pass 0 is still rendered. The caller must keep `ready` alive during the call.
        const qm::link::GeneratedDownload* g = request.ready;
        if (!g || request.readySeries != series) {
            rendered = generateClassicDownload(screens, s, RenderContext::download(series));
            g = &rendered;
        }
        if (!g->ok()) {
            // A download that is not ok and gives no refusal text is reported as cancelled, so the
            // error is never left empty here.
            done.error = g->refusal.empty() ? G("下载已取消。") : g->refusal;
            return done;
        }
        addNotes(done.notes, g->notes);
        const std::string text = qm::link::usbExportText(screen, request.importCode, request.stamp,
                                                         request.uiLanguage, g->image, g->table, request.frameDone);
        // The file name takes the series of the pass, not request.cardSeries, so two classic
        // passes do not depend on that field.
        if (!update.write(qm::link::usbExportFileName(series, screen.CardAddress), text)) {
            done.error = update.failure();
            return done;
        }
    }
    if (!update.commit()) {
        done.error = update.failure();
        return done;
    }
    done.files = update.committed();
    return done;
}

} // namespace qm::generate
