#pragma once
// The older families' USB export file: the frames a download would send,
// written as upper-case hexadecimal text (530 digits a frame, no separator,
// no line end) into "velmo/vm00n.vm" (series 0) or "velmo/PN00n.vm"
// (series 1), n the card address + 1. Its first frame is the USB parameter
// frame (sub-command 0x4F), which also carries the screen's import code and
// an optional clock stamp the card sets its clock from when the disk goes in.
// Pure byte work: no window, no file.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/classic_frames.h"
#include "model/records.h"

namespace qm::link {

constexpr std::size_t kUsbFrameHexDigits = 2 * kClassicFrameSize;   // 530

// Colour code of the USB parameter frame's byte 5: 1 two colours, 2 three
// colours, 3 four colours, 0 otherwise. Not the codes of the link's frame.
std::uint8_t usbColorCode(const std::string& colorTypeText);

// The import code as the frame carries it: its first four bytes, a shorter
// code filled with '0' up to four ("" gives "0000").
std::string usbImportCode(const std::string& code);

// The USB parameter frame of `screen`. `importCode` comes from the current
// screen (the frame takes it from there, the other fields from `screen`);
// without a stamp bytes 32..39 are 0, 9, 5, 5, 5, 5, 5, 5.
ClassicFrame yingjianshezhi_usb(const TxianshipingProp& screen, const std::string& importCode,
                                const std::optional<ClockStamp>& stamp, std::int32_t uiLanguage);

// Saveceshifile: appends the frame as 530 upper-case hexadecimal digits.
void Saveceshifile(std::string& out, std::span<const std::uint8_t> frame);

// The file name for a series: "vm00" + n + ".vm" for 0, "PQ00" + n for 2,
// "PN00" + n for any other series; n = card address + 1 in decimal.
std::string usbExportFileName(int cardSeries, std::int32_t cardAddress);

// The writers of the data-page and program-table frames: the same frames
// the download sends (the download-start frame left out), appended as hex.
// `frameDone` is called after each data-page frame with (done, total).
using UsbProgress = std::function<void(int done, int total)>;
void baocunxianshipingshuju(std::string& out, const TxianshipingProp& screen, const std::vector<std::uint8_t>& image,
                            const UsbProgress& frameDone = {});
void baocunjieshugonggongshuxing(std::string& out, const TxianshipingProp& screen,
                                 const std::vector<std::uint8_t>& table);

// The whole file: the parameter frame, every data-page frame (16 a page,
// page by page), then every program-table frame.
std::string usbExportText(const TxianshipingProp& screen, const std::string& importCode,
                          const std::optional<ClockStamp>& stamp, std::int32_t uiLanguage,
                          const std::vector<std::uint8_t>& image, const std::vector<std::uint8_t>& table,
                          const UsbProgress& frameDone = {});

// The series a USB export writes, in order, for a screen of `cardFamily`:
// the newer family only its own files; with `compatSeries` 1 an older
// family's screen is written for series 1 and then for series 0; otherwise
// for its own series.
std::vector<int> usbExportPasses(std::int32_t cardFamily, std::int32_t compatSeries);

} // namespace qm::link
