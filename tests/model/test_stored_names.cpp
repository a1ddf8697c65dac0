// Names that become file names or ini sections, and the zoom arithmetic of
// the area view.

#include <gtest/gtest.h>

#include <string>

#include "model/stored_names.h"
#include "model/view_zoom.h"
#include "platform/gbk.h"

namespace {

TEST(StoredNames, CleanedForFilesAndSections)
{
    using namespace std::string_literals;
    const struct {
        std::string name, cleaned;
    } cases[] = {
        {G("一楼大厅"), G("一楼大厅")},
        {"plain name.v1", "plain name.v1"},
        {"../etc/passwd", ".__etc_passwd"},
        {"a\\b:c]d", "a_b_c_d"},
        {"line\r\nbreak", "line__break"},
        {"nul\0byte"s, "nul_byte"},
        {"...", "._."},
        {"a..b.c", "a._b.c"},
        {"[group]", "[group_"},
        {"", ""},
        // GBK characters whose second byte is "\" or "]" stay whole.
        {"\xD5\x5C", "\xD5\x5C"},
        {"\xB1\x5D/x", "\xB1\x5D_x"},
        // A lead byte without a second byte is not a character.
        {"ab\xB1", "ab_"},
        {"\xB1/", "__"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qm::cleanStoredName(c.name), c.cleaned) << qm::gbk::toUtf8(c.name);
}

TEST(ViewZoom, FactorsApplyToTheBase)
{
    const qm::ViewSize base{130, 36};
    const struct {
        int factor;
        bool enlarge;
        qm::ViewSize expected;
    } cases[] = {
        {5, true, {650, 180}}, {4, true, {520, 144}}, {3, true, {390, 108}}, {2, true, {260, 72}},
        {1, true, {130, 36}},  {5, false, {26, 7}},   {4, false, {32, 9}},   {3, false, {43, 12}},
        {2, false, {65, 18}},  {1, false, {130, 36}}, {0, false, {130, 36}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qm::zoomedView(base, c.factor, c.enlarge), c.expected) << c.factor << (c.enlarge ? " x" : " /");
}

} // namespace
