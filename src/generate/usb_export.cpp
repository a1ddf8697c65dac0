#include "generate/usb_export.h"

#include <system_error>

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
        done.error = qm::gbk::fromUtf8("显示屏" + std::to_string(std::int64_t{s} + 1) + "不存在");
        return done;
    }
    const TxianshipingProp& screen = screens[static_cast<std::size_t>(s)];
    if (screen.ProgramCount < 1)
        return done;
    // Everything the download refuses is refused here with its words,
    // before anything is written.
    if (std::string why = qm::link::cardAddressRefusal(screen); !why.empty()) {
        done.error = std::move(why);
        return done;
    }
    done.generated = generateClassicDownload(screens, s, RenderContext::download(request.cardSeries));
    if (!done.generated.ok()) {
        done.error = done.generated.refusal;
        return done;
    }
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
    for (const int series : qm::link::usbExportPasses(screen.CardFamily, compatSeries)) {
        if (series >= 2) {
            RenderContext context = RenderContext::download(2);
            context.stepDone = request.pnStep;
            const PnDownload d = generatePnDownload(screens, s, context, request.velmoFolder);
            if (!d.ok()) {
                done.error = d.refusal;
                return done;
            }
            for (const auto& path : {d.exported.dataFile, d.exported.propertyFile})
                if (!path.empty())
                    done.files.push_back(path);
            done.notes.insert(done.notes.end(), d.exported.image.mediaErrors.begin(),
                              d.exported.image.mediaErrors.end());
            continue;
        }
        UsbExportRequest pass = request;
        pass.cardSeries = series;
        const UsbExport one = transdata_usb(screens, pass);
        if (!one.ok()) {
            done.error = one.error;
            return done;
        }
        if (!one.file.empty())
            done.files.push_back(one.file);
    }
    return done;
}

} // namespace qm::generate
