// Group and card names typed by the operator or given on a command line:
// kept as GBK within the bound, refused with a message otherwise.

#include "platform/file_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/gbk.h"

namespace {

TEST(FileNames, GroupAndCardNamesAreKeptOnlyWhenGbkCarriesThemWithinTheBound)
{
    std::string full;   // 32 characters of two bytes: exactly the bound
    for (int i = 0; i < 8; ++i)
        full += "一楼大厅";
    const struct {
        std::string utf8;
        bool kept;
        const char* refusal;   // part of the message when refused
    } cases[] = {
        {"一楼大厅", true, ""},
        {"Hall-1 东屏", true, ""},
        {"", true, ""},
        {full, true, ""},
        {full + "x", false, "太长"},
        {std::string(4096, 'x'), false, "太长"},
        {"广告群😀", false, "无法保存的字符"},
        {"\xff\xfe", false, "无法保存的字符"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8.substr(0, 80));
        std::string refusal;
        const std::optional<std::string> gbk = qm::nameToStore(c.utf8, &refusal);
        ASSERT_EQ(gbk.has_value(), c.kept);
        if (c.kept) {
            EXPECT_EQ(*gbk, G(c.utf8));
            EXPECT_TRUE(qm::nameWithinBound(*gbk));
            continue;
        }
        EXPECT_NE(qm::gbk::toUtf8(refusal).find(c.refusal), std::string::npos) << qm::gbk::toUtf8(refusal);
        // The message quotes no more of the name than the bound.
        EXPECT_LT(refusal.size(), qm::kMaxNameBytes + 200);
    }
}

} // namespace
