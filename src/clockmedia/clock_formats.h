#pragma once
// The date, weekday and time formats of the clock panels: the sample each
// combo item shows and where its live fields begin inside the sample.
//
// An offset is the byte position of the field in the sample. The editor's
// chain (older series) counts it in digit cells Q (one cell per byte); the
// PN_ chain in cells s and d, one per one-byte and two-byte character before
// the field.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qm::clockarea {

inline constexpr int kAbsent = -1;

struct ClockFormat {
    std::string_view sampleUtf8;
    // Date: year, month, day. Weekday: weekday. Time: hour, minute, second.
    std::array<int, 3> offsets;   // bytes, kAbsent when the format lacks the field
};

// Format numbers are the combo index + 1; null for a number outside the table.
const ClockFormat* dateFormat(int no);    // 1..16
const ClockFormat* weekFormat(int no);    // 1..3
const ClockFormat* timeFormat(int no);    // 1..4

// The cells in front of a field: one-byte and two-byte characters of the
// sample before its offset.
struct CellOffset {
    int singles = 0;
    int doubles = 0;
    int dots(int s, int d) const { return singles * s + doubles * d; }
    bool operator==(const CellOffset&) const = default;
};
CellOffset cellOffset(const ClockFormat& format, int field);

// The combo items (GBK), in order.
const std::vector<std::string>& dateFormatItems();   // SZSZ_CB_NYR, MNSZ_CB_NYR
const std::vector<std::string>& weekFormatItems();   // SZSZ_CB_XQ, MNSZ_CB_XQ
const std::vector<std::string>& timeFormatItems();   // SZSZ_CB_SFM, MNSZ_CB_SFM
const std::vector<std::string>& offsetSignItems();   // MNSZ_CB_SC, SZSZ_CB_SC

} // namespace qm::clockarea
