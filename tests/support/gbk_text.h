#pragma once
// Border and menu names are stored in GBK; the tests compare them as UTF-8.

#include <string>

#include "platform/gbk.h"

namespace qm::test {

inline std::string u8(const std::string& gbkText) { return qm::gbk::toUtf8(gbkText); }

} // namespace qm::test
