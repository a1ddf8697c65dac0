#pragma once
// The USB export of the older families (series 0 and 1): the screen's
// download generated as the download generates it, then written as the hex
// text file "vm00n.vm" or "PN00n.vm" into a "velmo" folder. Nothing is
// written when the generation refuses the screen (the download's refusal
// and words); the file is written aside and takes its name only when
// complete, so a failure leaves the previous file as it was. No window.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "generate/render_context.h"
#include "link/classic_frames.h"
#include "link/generated_download.h"
#include "link/usb_frames.h"
#include "model/records.h"

namespace qm::generate {

struct UsbExportRequest {
    int screenIndex = 0;                 // 0-based
    int cardSeries = 0;                  // 0 or 1
    std::filesystem::path velmoFolder;   // created when missing
    std::string importCode;              // the current screen's UsbImportCode (GBK)
    std::optional<qm::link::ClockStamp> stamp;
    std::int32_t uiLanguage = 1;
    qm::link::UsbProgress frameDone;     // after each data-page frame
    // The newer family's export: after each program rendered and after each
    // step of its data pass (RenderContext::stepDone), and with each step of
    // the data pass the program and the bytes written so far
    // (RenderContext::dataWritten).
    std::function<void()> pnStep;
    std::function<void(int program, std::int64_t written)> pnDataWritten;
    // A download already generated for this screen and series
    // (`readySeries`), used instead of rendering that series again.
    const qm::link::GeneratedDownload* ready = nullptr;
    int readySeries = -1;
};

struct UsbExport {
    std::filesystem::path file;                  // empty when nothing was written
    qm::link::GeneratedDownload generated;
    std::string error;                           // GBK; empty when written (or nothing to write)
    bool ok() const { return error.empty(); }
};

// transdata_usb: exports screen `request.screenIndex`. A screen without
// programs writes nothing and is no error.
UsbExport transdata_usb(const std::vector<TxianshipingProp>& screens, const UsbExportRequest& request);

// What "保存" writes for one screen: every pass of usbExportPasses (the
// newer family's PQnnn.vm/.vmp through its own export, the older families'
// hex files as transdata_usb makes them), each series rendered once. The
// files of all passes replace their previous versions in the velmo folder
// together, once every one is complete (FolderUpdate): any failure, a
// refused pass or a full disk, leaves the folder as it was, or absent when
// it was absent.
struct UsbScreenExport {
    std::vector<std::filesystem::path> files;   // in the velmo folder, by name
    std::vector<std::string> notes;             // GBK; media files that gave no frame and pictures left out, once each
    std::string error;                          // GBK, Chinese, naming the file; empty when written
    bool ok() const { return error.empty(); }
};
UsbScreenExport usbExportScreen(const std::vector<TxianshipingProp>& screens, const UsbExportRequest& request,
                                std::int32_t compatSeries);

// Writes finished text to `path` aside and renames it; the error (GBK)
// names the file, empty when written.
std::string writeUsbExportFile(const std::filesystem::path& path, const std::string& text);
// Makes the export file of a generated image and table and writes it to
// `path` aside, then flushes and renames it; the error (GBK) names the file,
// empty when written. A failure leaves the previous file whole.
std::string writeUsbExportFile(const std::filesystem::path& path, const TxianshipingProp& screen,
                               const std::string& importCode, const std::optional<qm::link::ClockStamp>& stamp,
                               std::int32_t uiLanguage, const std::vector<std::uint8_t>& image,
                               const std::vector<std::uint8_t>& table, const qm::link::UsbProgress& frameDone = {});

} // namespace qm::generate
