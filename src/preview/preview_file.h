#pragma once
// The preview file "dongtai<n>.txt" in the preview folder: an ini text (GBK)
// describing program n of a screen as the preview generation left its
// records, read back by the preview window into a plan (preview_plan.h).
// It is written anew each time, as a whole: keys of an earlier preview never
// linger in it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "model/records.h"
#include "platform/ini_file.h"

namespace qm::preview {

// BrowseDir/dongtai<program>.txt.
std::filesystem::path previewFilePath(int program);

// Section names.
std::string screenSection();              // "显示屏参数"
std::string programSection();             // "节目参数"
std::string areaSection(int area);        // "分区参数<a>"

// Writes every key describing program `program` (1-based) of `screen`
// (index screenIndex) into ini, in the file's order. The areas written are
// those the record counts (at most 32). CR and LF in a text value become
// spaces (a value is one line of the file). False when a key could not be
// written: *error (UTF-8) then names the section and key of each.
bool writePreviewIni(IniFile& ini, const TxianshipingProp& screen, int screenIndex, int program,
                     const std::array<std::uint32_t, 40>& palette, std::string* error = nullptr);

// The file written anew (aside, then renamed); false with the reason (the
// keys that could not be written, or why the file could not be saved), and
// then no file is written.
bool writePreviewFile(const std::filesystem::path& path, const TxianshipingProp& screen, int screenIndex,
                      int program, const std::array<std::uint32_t, 40>& palette, std::string* error);

} // namespace qm::preview
