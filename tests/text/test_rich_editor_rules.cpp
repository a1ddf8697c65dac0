// The image-text editors' rules that need no window: page lines, zoom
// items, the file dialogs' extensions, captions and "no document" names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gbk.h"
#include "text/rich_editor_rules.h"

namespace {

std::string G(const char* utf8) { return qm::gbk::fromUtf8(utf8); }

TEST(ImageTextEditorRules, PageLinesZoomExtensionsAndCaptions)
{
    EXPECT_EQ(richtext::pageLineRows(90, 30), (std::vector<int>{29, 59, 89}));
    EXPECT_EQ(richtext::pageLineRows(0, 30), std::vector<int>{});
    EXPECT_EQ(richtext::pageLineRows(0, 0), std::vector<int>{-1});

    const int factors[] = {1, 3, 4, 5, 0};
    for (int item = 0; item < 5; ++item)
        EXPECT_EQ(richtext::zoomFactor(item), factors[item]) << item;

    struct Case {
        const char* path;
        int filter;
        const char* expected;
    };
    for (const Case& c : {Case{"/d/x", 1, "/d/x.vmf"}, Case{"/d/x", 2, "/d/x.rtf"}, Case{"/d/x.VMF", 2, "/d/x.VMF"},
                          Case{"/d.e/x", 1, "/d.e/x.vmf"}})
        EXPECT_EQ(richtext::withFilterExtension(c.path, c.filter), c.expected) << c.path;

    EXPECT_EQ(richtext::basicCaptions(3).window, "Edit");
    EXPECT_EQ(richtext::basicCaptions(3).offsetLabel, "down");
    EXPECT_EQ(richtext::basicCaptions(1).window, G("基本图文编辑"));
    EXPECT_EQ(richtext::basicCaptions(2).window, G("基本圖文編輯"));
}

TEST(ImageTextEditorRules, EmptyNamesAndThePlaceholderMeanNoDocument)
{
    EXPECT_TRUE(richtext::hasNoDocument(""));
    EXPECT_TRUE(richtext::hasNoDocument("C:\\Program Files\\321123.bmp"));
    EXPECT_FALSE(richtext::hasNoDocument("Documents/" + G("字幕一") + "-0-1-1.vmf"));
}

} // namespace
