/*
 * Checks that stored font names resolve to installed families, and that those families pass the
 * metric test at the LED pixel sizes. The tests depend on the machine's fonts: a missing family
 * fails them. The rejection cases also check the reason text, so a font refused for the wrong
 * cause is noticed.
 */
#include "platform/gui/fonts.h"

#include "gui_test_util.h"
#include "platform/gbk.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include <string>

namespace {

class FontsTest : public ::testing::Test {
protected:
    // Qt needs a GUI application object before fonts are used.
    void SetUp() override { qmtest::ensureGuiApp(); }
};

TEST_F(FontsTest, StoredNamesMapToInstalledFamilies)
{
    struct Case {
        const char* name;
        const char* family;
    };
    // The last three names, the empty one included, fall back to the family of the first.
    const Case cases[] = {
        {"宋体", "AR PL UMing CN"},     {"楷体", "AR PL UKai CN"},   {"黑体", "WenQuanYi Zen Hei Mono"},
        {"", "AR PL UMing CN"},         {"Arial", "AR PL UMing CN"}, {"仿宋", "AR PL UMing CN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qm::ledFamily(G(c.name)).toStdString(), c.family);
        const QFont font = qm::ledFont(G(c.name), 16, true, false, true);
        // QFont keeps the requested name; QFontInfo reports the family actually matched, which
        // exposes a substitution.
        EXPECT_EQ(QFontInfo(font).family().toStdString(), c.family) << "font not installed";
        EXPECT_EQ(font.pixelSize(), 16);
        EXPECT_TRUE(font.bold());
        EXPECT_TRUE(font.underline());
        EXPECT_TRUE(font.styleStrategy() & QFont::NoAntialias);
    }
}

TEST_F(FontsTest, EveryMappedFontPassesTheMetricTestAtEveryLedSize)
{
    for (const char* name : {"宋体", "楷体", "黑体"})
        for (int size : qm::kLedPixelSizes) {
            std::string why;
            EXPECT_TRUE(qm::passesMetricTest(qm::ledFamily(G(name)), size, &why)) << name << " " << size << ": " << why;
        }
}

TEST_F(FontsTest, MetricTestRejectsProportionalAndMissingFonts)
{
    std::string why;
    EXPECT_FALSE(qm::passesMetricTest(QStringLiteral("WenQuanYi Zen Hei"), 16, &why));
    EXPECT_NE(why.find("advances"), std::string::npos) << why;
    EXPECT_FALSE(qm::passesMetricTest(QStringLiteral("No Such Font 123"), 16, &why));
    EXPECT_NE(why.find("not installed"), std::string::npos) << why;
}

} // namespace
