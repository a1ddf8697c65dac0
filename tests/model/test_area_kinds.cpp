// The table of area kinds: the stored type word of each kind, the panel,
// clock, picture, card code and set-up each kind gets, and the two fixed
// orders in which a text holding two kind words is given its kind.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>

#include "model/area_kinds.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"

namespace {

using qm::AreaDefaults;
using qm::AreaKind;
using qm::KindWordOrder;
using qm::RenderFamily;

class AreaKinds : public testing::Test {
protected:
    void SetUp() override { initstring(); }
    void TearDown() override { clearVocabulary(); }
};

TEST_F(AreaKinds, EveryKindByItsStoredWord)
{
    const struct {
        AreaKind kind;
        const char* word;   // UTF-8
        int panel, clockKind;
        RenderFamily render;
        int olderCardCode;
        AreaDefaults defaults;
    } cases[] = {
        {AreaKind::MultiLine, "多行文字", 1, 0, RenderFamily::Text, 1, AreaDefaults::Text},
        {AreaKind::SingleLine, "单行文字", 1, 0, RenderFamily::Text, 2, AreaDefaults::Text},
        {AreaKind::Subtitle, "字幕", 2, 0, RenderFamily::Rich, 3, AreaDefaults::Text},
        {AreaKind::ColorText, "炫彩字", 3, 0, RenderFamily::Media, 5, AreaDefaults::Media},
        {AreaKind::ImageText, "图文", 2, 0, RenderFamily::Rich, 4, AreaDefaults::Text},
        {AreaKind::Picture, "图片", 7, 0, RenderFamily::Media, 5, AreaDefaults::Media},
        {AreaKind::Animation, "动画", 3, 0, RenderFamily::Media, 5, AreaDefaults::Media},
        {AreaKind::DigitalClock, "数字时钟", 5, 2, RenderFamily::Clock, 7, AreaDefaults::DigitalClock},
        {AreaKind::DialClock, "表盘时钟", 4, 1, RenderFamily::Clock, 6, AreaDefaults::DialClock},
        {AreaKind::Timer, "计时器", 6, 3, RenderFamily::Clock, 8, AreaDefaults::Countdown},
        {AreaKind::Weather, "天气预报", 0, 0, RenderFamily::None, 1, AreaDefaults::None},
        {AreaKind::TempHumNoise, "温度-湿度-噪声", 0, 0, RenderFamily::None, 1, AreaDefaults::None},
        {AreaKind::PicTextTable, "图片-文字-表格", 2, 0, RenderFamily::Rich, 3, AreaDefaults::Text},
    };
    ASSERT_EQ(qm::areaKinds().size(), std::size(cases));
    for (const auto& c : cases) {
        const std::string word = qm::gbk::fromUtf8(c.word);
        const int type = static_cast<int>(c.kind);
        EXPECT_EQ(AreaTypeNames[type], word) << c.word << ": type " << type;
        EXPECT_EQ(qm::areaKindOf(word), c.kind) << c.word;
        EXPECT_TRUE(qm::isAreaKind(word, c.kind)) << c.word;
        const qm::AreaKindRow& row = qm::areaKindRow(c.kind);
        EXPECT_EQ(row.kind, c.kind) << c.word;
        EXPECT_EQ(*row.word, word) << c.word;
        EXPECT_EQ(qm::showPanelNumber(row.panel), c.panel) << c.word;
        EXPECT_EQ(qm::clockKindNumber(row.clockKind), c.clockKind) << c.word;
        EXPECT_EQ(row.render, c.render) << c.word;
        EXPECT_EQ(row.olderCardCode, c.olderCardCode) << c.word;
        EXPECT_EQ(row.defaults, c.defaults) << c.word;
    }
}

TEST_F(AreaKinds, OnlyAWholeStoredWordNamesAKind)
{
    for (const char* word : {"", "多行文字-1", "文字", "图片 ", "天气"})
        EXPECT_EQ(qm::areaKindOf(qm::gbk::fromUtf8(word)), std::nullopt) << word;
    // Before the vocabulary is set every kind word is empty: nothing matches,
    // not even an empty word.
    clearVocabulary();
    EXPECT_EQ(qm::areaKindOf(""), std::nullopt);
    EXPECT_EQ(qm::areaKindOf(qm::gbk::fromUtf8("图片")), std::nullopt);
    EXPECT_EQ(qm::areaKindInText(qm::gbk::fromUtf8("图片-1"), KindWordOrder::Cell), std::nullopt);
}

// The cells and the program tree agree on every name the program makes and
// take different kinds for a text that holds two kind words.
TEST_F(AreaKinds, TheCellsAndTheTreeKeepTheirOwnFirstMatchOrders)
{
    const struct {
        const char* text;   // UTF-8
        std::optional<AreaKind> cell, tree;
    } cases[] = {
        {"多行文字-1", AreaKind::MultiLine, AreaKind::MultiLine},
        {"图片-文字-表格-2", AreaKind::PicTextTable, AreaKind::PicTextTable},
        {"图片-3", AreaKind::Picture, AreaKind::Picture},
        {"炫彩字-1", AreaKind::ColorText, AreaKind::ColorText},
        {"计时器-1", AreaKind::Timer, AreaKind::Timer},
        {"字幕图片-文字-表格", AreaKind::Subtitle, AreaKind::PicTextTable},
        {"动画图片", AreaKind::Picture, AreaKind::Animation},
        {"炫彩字图片", AreaKind::Picture, AreaKind::ColorText},
        {"天气预报-1", std::nullopt, std::nullopt},
        {"节目1", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::string text = qm::gbk::fromUtf8(c.text);
        EXPECT_EQ(qm::areaKindInText(text, KindWordOrder::Cell), c.cell) << c.text;
        EXPECT_EQ(qm::areaKindInText(text, KindWordOrder::TreeNode), c.tree) << c.text;
    }
    // "白帜弧" holds the bytes of "字幕" across its characters, not the word.
    EXPECT_EQ(qm::areaKindInText(qm::gbk::fromUtf8("白帜弧"), KindWordOrder::Cell), std::nullopt);
}

} // namespace
