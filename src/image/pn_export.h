#pragma once
// The export files of the newer family: the data block as "PQnnn.vm" and the
// property image as "PQnnn.vmp" in a "velmo" folder, nnn the card address + 1
// with at least three digits. Both are written aside and renamed when
// complete, so a card never finds a truncated file under its final name; a
// failed export leaves the previous files (or none) in place.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "image/pn_image.h"

namespace qm::image {

// "PQ001" for card address 0, "PQ010" for 9, "PQ100" for 99.
std::string pnExportStem(std::int32_t cardAddress);

// The operator's words (GBK) for what the system's error number `error`
// says of a disk ("磁盘空间不足" for a full one, and so on), and for a file
// that could not be written: the file named, then the reason.
std::string diskErrorReason(int error);
std::string writeFailureText(const std::filesystem::path& file, int error);

struct PnExport {
    PnImage image;
    std::filesystem::path dataFile, propertyFile;   // empty when not written
    // The fingerprint (qm::ContentDigest) of the data file's bytes as they
    // were written (none when no file was written): whoever reads the file
    // later can tell it was changed.
    std::optional<std::uint64_t> dataDigest;
    std::string error;                              // GBK; empty when written
    // When a file could not be written: its name (no folder) and the
    // system's error number; the error above then is writeFailureText's.
    std::string failedName;
    int failedError = 0;
    bool ok() const { return error.empty(); }
    // Written, but some media file gave no frame.
    bool completedWithErrors() const { return ok() && !image.mediaErrors.empty(); }
};

// Builds the image and writes both files into `velmoFolder` (created when
// missing). A screen without programs writes nothing. `progress`, when
// set, hears of every step of the data pass (buildPnImage).
PnExport PN_transdata_usb(const TxianshipingProp& screen, int screenIndex, const std::filesystem::path& velmoFolder,
                          PictureSource& pictures, PnMediaSource& media, const PnDataProgress& progress = {});

// The progress texts of the data pass's steps: the word of the export
// (SDownloading for the USB export, SDataPack for the download's), ":" and
// the program's number; the data written so far in whole KBytes, "12KByte".
std::string pnProgramStepText(const std::string& word, int program);
std::string pnWrittenText(std::int64_t written);

// The closing status text of an export: SImportDone when every file was
// written without trouble, else a text that says what went wrong.
std::string pnExportStatusText(const PnExport& done);

} // namespace qm::image
