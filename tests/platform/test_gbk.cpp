#include "platform/gbk.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qm::gbk;

TEST(Gbk, ChineseTextRoundTrip)
{
    const std::string utf8 = "显示屏1-节目(2014专业版)";
    const std::string bytes = fromUtf8(utf8);
    // Eight Chinese characters of two bytes, eight ASCII ones of one.
    EXPECT_EQ(bytes.size(), 2u * 8 + 8u);
    EXPECT_EQ(fromUtf8("标题"), std::string("\xB1\xEA\xCC\xE2"));
    EXPECT_EQ(toUtf8(bytes), utf8);
    EXPECT_EQ(toQString(bytes), QString::fromUtf8(utf8.c_str()));
    EXPECT_EQ(fromQString(QString::fromUtf8(utf8.c_str())), bytes);
    EXPECT_EQ(G("晴幕"), fromUtf8("晴幕"));
}

TEST(Gbk, InvalidAndUnmappableText)
{
    // 0xFF is no GBK byte; a lone lead byte at the end is cut off; 0x81 0x7F
    // is no pair, so 0x7F stands alone.
    EXPECT_EQ(toUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(toUtf8("ab\x81"), "ab\xEF\xBF\xBD");
    EXPECT_EQ(toUtf8("\x81\x7F"), "\xEF\xBF\xBD\x7F");
    // A character GBK cannot hold becomes '?', and so does broken UTF-8.
    EXPECT_EQ(fromUtf8("a\xF0\x9F\x98\x80" "b"), "a?b");
    // A cut sequence does not swallow the character after it.
    EXPECT_EQ(fromUtf8("a\xC3" "b"), "a?b");
    EXPECT_EQ(fromUtf8("\xE6\x98" "b" "\xE6\x98\xBE"), "?b" + fromUtf8("显"));
    EXPECT_EQ(fromUtf8(""), "");
}

TEST(Gbk, CharLengthAndCounting)
{
    // A trail byte below 0x80 still belongs to the lead byte before it.
    const std::string s = "\x81\x40" "A" "\xB1\xEA" "\x81\x7F" "\xFE";
    EXPECT_EQ(charLength(s, 0), 2u);
    EXPECT_EQ(charLength(s, 2), 1u);
    EXPECT_EQ(charLength(s, 3), 2u);
    EXPECT_EQ(charLength(s, 5), 1u);   // 0x81 followed by 0x7F: no pair
    EXPECT_EQ(charLength(s, 7), 1u);   // lead byte at the very end
    EXPECT_EQ(charStarts(s), (std::vector<std::size_t>{0, 2, 3, 5, 6, 7}));
    EXPECT_EQ(countChars(s), 6u);
    EXPECT_EQ(countChars(""), 0u);
}

TEST(Gbk, CutBytesNeverSplitsACharacter)
{
    const std::string text = "A" + G("显示") + "B" + "\x81\x40";   // A 显 示 B 丂
    struct Case {
        std::size_t n;
        std::string expected;
    } cases[] = {
        {0, ""},
        {1, "A"},
        {2, "A"},                         // would split 显
        {3, "A" + G("显")},
        {4, "A" + G("显")},
        {5, "A" + G("显示")},
        {6, "A" + G("显示") + "B"},
        {7, "A" + G("显示") + "B"},       // would split 0x81 0x40
        {8, text},
        {100, text},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(cutBytes(text, c.n)), c.expected) << "n = " << c.n;
}
