// Vocabulary words and language tables: every byte checked against Python's
// own GBK codec, the empty start state, and the byte details that exact
// comparisons with stored words depend on.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "model/copies.h"
#include "model/display_effects.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"

namespace {

// Holds a pointer to the global word rather than a copy, so each test sees the value at the moment
// it looks: empty before initstring, filled after it. The expected text is kept in UTF-8,
// independent of the GBK bytes under test.
struct Word {
    const char* name;
    const std::string* value;
    std::string_view utf8;
};

// Only addresses are taken here, so the table does not depend on the words being filled first.
// Several tests walk it, and a word that is not listed is covered neither by the byte comparison
// nor by the empty and refill checks.
const Word kWordTexts[] = {
    {"STypeMultiLine", &STypeMultiLine, "多行文字"},
    {"STypeSingleLine", &STypeSingleLine, "单行文字"},
    {"STypeSubtitle", &STypeSubtitle, "字幕"},
    {"STypeColorText", &STypeColorText, "炫彩字"},
    {"STypeImageText", &STypeImageText, "图文"},
    {"STypePicture", &STypePicture, "图片"},
    {"STypeAnimation", &STypeAnimation, "动画"},
    {"STypeDigitalClock", &STypeDigitalClock, "数字时钟"},
    {"STypeDialClock", &STypeDialClock, "表盘时钟"},
    {"STypeTimer", &STypeTimer, "计时器"},
    {"STypeWeather", &STypeWeather, "天气预报"},
    {"STypeTempHumNoise", &STypeTempHumNoise, "温度-湿度-噪声"},
    {"STypePicTextTable", &STypePicTextTable, "图片-文字-表格"},
    {"SSingleLineWord", &SSingleLineWord, "单行文字"},
    {"SNotSelected", &SNotSelected, "没有选用"},
    {"SScreen", &SScreen, "显示屏"},
    {"SScreenSuffix", &SScreenSuffix, "-显示屏"},
    {"SProgram", &SProgram, "节目"},
    {"SDefaultScreenName", &SDefaultScreenName, "1-显示屏"},
    {"SDefaultProgramName", &SDefaultProgramName, "节目1"},
    {"SDefaultAreaName", &SDefaultAreaName, "多行文字-1"},
    {"SAreaNamePrefix", &SAreaNamePrefix, "文本-"},
    {"SRed", &SRed, "红色"},
    {"SGreen", &SGreen, "绿色"},
    {"SYellow", &SYellow, "黄色"},
    {"SBlue", &SBlue, "蓝色"},
    {"SFuchsia", &SFuchsia, "紫红色"},
    {"SAqua", &SAqua, "水绿色"},
    {"SWhite", &SWhite, "白色"},
    {"SRainbow", &SRainbow, "彩虹色"},
    {"SAdvancedColor", &SAdvancedColor, "高级"},
    {"SColorPerChar", &SColorPerChar, "一字一色"},
    {"SRedYellowGreen", &SRedYellowGreen, "红黄绿色"},
    {"SRedBorder", &SRedBorder, "红色边框"},
    {"SGreenBorder", &SGreenBorder, "绿色边框"},
    {"SYellowBorder", &SYellowBorder, "黄色边框"},
    {"STriColorBorder", &STriColorBorder, "三色边框"},
    {"SBlueBorder", &SBlueBorder, "蓝色边框"},
    {"SFuchsiaBorder", &SFuchsiaBorder, "紫红色边框"},
    {"SAquaBorder", &SAquaBorder, "水绿色边框"},
    {"SWhiteBorder", &SWhiteBorder, "白色边框"},
    {"SRainbowBorder", &SRainbowBorder, "彩虹色边框"},
    {"SAdvancedBorder", &SAdvancedBorder, "高级"},
    {"SBorderStatic", &SBorderStatic, "固定显示"},
    {"SBorderBlinkCw", &SBorderBlinkCw, "闪烁+顺时针转动"},
    {"SBorderCw", &SBorderCw, "顺时针转动"},
    {"SBorderBlinkCcw", &SBorderBlinkCcw, "闪烁+逆时针转动"},
    {"SBorderCcw", &SBorderCcw, "逆时针转动"},
    {"SBorderFlash", &SBorderFlash, "正反亮闪"},
    {"SNoBorder", &SNoBorder, "无边框-0"},
    {"SSpeedFast", &SSpeedFast, "快速炫动"},
    {"SSpeedMid", &SSpeedMid, "中速炫动"},
    {"SSpeedSlow", &SSpeedSlow, "慢速炫动"},
    {"SMono", &SMono, "单色"},
    {"STwoColor", &STwoColor, "双色"},
    {"SThreeColor", &SThreeColor, "红绿蓝三色"},
    {"SFourColor", &SFourColor, "红绿蓝黄四色"},
    {"SMonoGray", &SMonoGray, "单色256级灰度"},
    {"STwoColorGray", &STwoColorGray, "双色256级灰度"},
    {"SPseudoColor", &SPseudoColor, "伪彩"},
    {"SFullColor", &SFullColor, "全彩"},
    {"SCom", &SCom, "串口"},
    {"SComDefault", &SComDefault, "串口"},
    {"SLan", &SLan, "网口"},
    {"SGprs", &SGprs, "GPRS"},
    {"SDefaultFont", &SDefaultFont, "宋体"},
    {"SThinWord", &SThinWord, "细字体"},
    {"SBoldWord", &SBoldWord, "粗字体"},
    {"SDays", &SDays, "天"},
    {"SHours", &SHours, "小时"},
    {"SMinutes", &SMinutes, "分"},
    {"SSeconds", &SSeconds, "秒"},
    {"SEffectScrollLeft", &SEffectScrollLeft, "连续左移"},
    {"SEffectScrollRight", &SEffectScrollRight, "连续右移"},
    {"SRandom", &SRandom, "随机"},
    {"SLockMode", &SLockMode, "锁定分区模式"},
    {"SFreeDragMode", &SFreeDragMode, "自由拖动模式"},
    {"SHideToolbar", &SHideToolbar, "隐藏工具栏"},
    {"SShowToolbar", &SShowToolbar, "显示工具栏"},
    {"SAreaSize", &SAreaSize, "分区大小:"},
    {"SAnonymous", &SAnonymous, "匿名"},
    {"SNotConnected", &SNotConnected, "没有连接显示屏"},
    {"SBroadcast", &SBroadcast, "群发"},
    {"SConnected", &SConnected, "已连接"},
    {"SSelectProgram", &SSelectProgram, "请选择要添加的节目。"},
    {"SAreaLimitPrefix", &SAreaLimitPrefix, "你好当前系统每个节目限制最多"},
    {"SAreaLimitSuffix", &SAreaLimitSuffix, "个分区。"},
    {"SProgramLimitPrefix", &SProgramLimitPrefix, "你好当前系统每个显示屏限制最多"},
    {"SProgramLimitSuffix", &SProgramLimitSuffix, "个节目。"},
    {"SSelectItemToDelete", &SSelectItemToDelete, "请选择你要删除项目。"},
    {"SConfirmDelete", &SConfirmDelete, "请确定是否删除"},
    {"SConfirmDeleteSuffix", &SConfirmDeleteSuffix, "?\r\n删除按'Yes',不删除按'NO'."},
    {"SConfirmExit", &SConfirmExit, "请确定是否退出该系统?\r\n退出按'Yes',不退出按'NO'."},
    {"SSaveOk", &SSaveOk, "保存成功!"},
    {"SSaveDocChanges", &SSaveDocChanges, "现在保存分区修改吗?"},
    {"SFileReadError", &SFileReadError, "文件读错误。"},
    {"SWrongPassword", &SWrongPassword, "密码错误,请重新录入。"},
    {"SNoScreenFound", &SNoScreenFound, "没有找到显示屏,请检查硬件和通讯线。"},
    {"SScreenFoundAt", &SScreenFoundAt, "已经找到显示屏在"},
    {"SNoComPort", &SNoComPort, "电脑可能没有串口请检查后再操作。"},
    {"SNotFound", &SNotFound, "没找到"},
    {"SScreenNoSuffix", &SScreenNoSuffix, "号显示屏"},
    {"SScreenAddrPrefix", &SScreenAddrPrefix, "屛地址<"},
    {"SNotConnectedSuffix", &SNotConnectedSuffix, ">可能没有连接到控制卡或通讯线接触不好，请检查一下后,按工具栏上查找显示屏后再操作该功能。"},
    {"SComSendFailed", &SComSendFailed, "串口数据发送失败。"},
    {"SImportStart", &SImportStart, "节目信息导入开始"},
    {"SImportDone", &SImportDone, "节目信息导入完毕"},
    {"SDownloadingInfo", &SDownloadingInfo, "正在下载节目信息"},
    {"SDownloading", &SDownloading, "正在下载"},
    {"SDataPack", &SDataPack, "数据打包"},
};

// The position is the effect number, counted from 0, so the order matters as much as the text:
// entry 18 is "由小变大(中间)" and entry 51 is "马赛克(大)". There are 59 entries, the number the tests
// below use as the end of the named effects.
const std::vector<std::string> kEffectTexts = {
    "随机", "翻页", "连续左移", "连续右移", "连续上移", "连续下移",
    "水平百叶", "垂直百叶", "下雨", "飘雪", "向左镭射", "向右镭射",
    "向上镭射", "向下镭射", "从中间扩散", "四面八方", "闪烁", "静止",
    "由小变大(中间)", "由小变大(左上)", "由小变大(右上)", "由小变大(左下)", "由小变大(右下)", "向左移",
    "向右移", "向上移", "向下移", "从上飞入", "从下飞入", "从左飞入",
    "从右飞入", "左右交叉移入", "上下交叉移入", "向左拉伸", "向右拉伸", "向上拉伸",
    "向下拉伸", "左覆盖", "右覆盖", "上覆盖", "下覆盖", "左上角覆盖(斜线)",
    "右上角覆盖(斜线)", "左下角覆盖(斜线)", "右下角覆盖(斜线)", "左上角覆盖(直线)", "右上角覆盖(直线)", "左下角覆盖(直线)",
    "右下角覆盖(直线)", "马赛克(小)", "马赛克(中)", "马赛克(大)", "左右对开", "上下对开",
    "左右闭合", "上下闭合", "画卷闭合", "画卷打开", "冒泡",
};

// Compared with captions numbered from 1, so entry 6 here, "右移动", is BgModeCaptions[7].
const std::vector<std::string> kBgModeTexts = {
    "随机", "固定显示", "闪烁", "上移动", "下移动", "左移动",
    "右移动", "左右移动", "缩小", "放大", "脉动", "音效",
};

// Six days only, without Monday: caption 1 is Sunday and caption 2 is already Tuesday. Adding the
// seventh day would shift the later captions.
const std::vector<std::string> kWeekdayTexts = {
    "星期日", "星期二", "星期三", "星期四", "星期五", "星期六",
};

// Unlike the two caption tables above, this one is compared from index 0 and over the whole
// container, so its 40 entries must match the size exactly.
const std::vector<std::string> kColorTextEffectTexts = {
    "左画卷", "右画卷", "上画卷", "下画卷", "马赛克", "水平百叶窗",
    "垂直百叶窗", "左拉伸", "右拉伸", "上拉伸", "下拉伸", "左镭射",
    "右镭射", "上镭射", "下镭射", "波浪", "放大", "缩小",
    "右分散拉伸", "左分散拉伸", "上分散拉伸", "下分散拉伸", "螺线", "上下穿插",
    "左右穿插", "上下滑动", "左右滑动", "左拉幕", "右拉幕", "上拉幕",
    "下拉幕", "从内到外展开", "从外到内展开", "左右到中间拉伸", "上下到中间拉伸", "中间到左右拉伸",
    "中间到上下拉伸", "炫动", "左右展开", "上下展开",
};

const std::vector<std::string> kWBCBZTDXTexts = {
    "单字12个LED灯大小", "单字16个LED灯大小", "单字24个LED灯大小", "单字32个LED灯大小",
    "单字40个LED灯大小", "单字48个LED灯大小", "单字64个LED灯大小", "单字72个LED灯大小",
    "单字80个LED灯大小", "单字96个LED灯大小", "单字128个LED灯大小", "Windows字体大小9",
    "Windows字体大小10", "Windows字体大小11", "Windows字体大小12", "Windows字体大小14",
    "Windows字体大小16", "Windows字体大小18", "Windows字体大小20", "Windows字体大小22",
    "Windows字体大小24", "Windows字体大小28", "Windows字体大小32", "Windows字体大小36",
    "Windows字体大小40", "Windows字体大小48", "Windows字体大小56", "Windows字体大小64",
    "Windows字体大小80", "Windows字体大小96", "Windows字体大小128",
};

// A selection from kEffectTexts in the same order, with gaps such as the left and right laser
// effects. A position in this list is therefore not an effect number.
const std::vector<std::string> kCBFanshiTexts = {
    "随机", "翻页", "连续左移", "连续右移",
    "连续上移", "连续下移", "水平百叶", "垂直百叶",
    "下雨", "飘雪", "向上镭射", "向下镭射",
    "从中间扩散", "闪烁", "静止", "向左移",
    "向右移", "向上移", "向下移", "从上飞入",
    "从下飞入", "从左飞入", "从右飞入", "左右对开",
    "上下对开", "左右闭合", "上下闭合", "画卷闭合",
    "画卷打开",
};

const std::vector<std::string> kMNSZCBZTTexts = {
    "细字体", "粗字体",
};

const std::vector<std::string> kMNSZCBZTDXTexts = {
    "单字12个LED灯大小", "单字16个LED灯大小", "单字32个LED灯大小",
};

const std::vector<std::string> kMNSZCB369XZTexts = {
    "线型", "圆型", "方型", "数字",
    "罗马",
};

const std::vector<std::string> kMNSZCBZDXZTexts = {
    "圆型", "方型", "数字",
};

const std::vector<std::string> kMNSZCBFDXZTexts = {
    "圆型", "方型",
};

const std::vector<std::string> kSZSZGPHXZTexts = {
    "单行显示", "多行显示",
};

// The spaces in the second entry are part of the stored text; there are 17, and a test below
// counts them.
const std::vector<std::string> kJMBFFSTexts = {
    "顺序播放", "定长播放                 秒",
};

// Does not follow the order of kEffectTexts: "静止" comes before "闪烁" here and after it there. The
// ordered-subset test therefore covers CB_Fanshi only.
const std::vector<std::string> kCBQCFanshiTexts = {
    "随机", "不清场", "快速清场", "静止", "闪烁", "逐渐远去", "向左移",
    "向右移", "向上移", "向下移", "水平百叶", "垂直百叶", "左覆盖", "右覆盖",
    "上覆盖", "下覆盖", "左上角覆盖(斜线)", "右上角覆盖(斜线)", "左下角覆盖(斜线)", "右下角覆盖(斜线)", "左上角覆盖(直线)",
    "右上角覆盖(直线)", "左下角覆盖(直线)", "右下角覆盖(直线)", "马赛克(小)", "马赛克(中)", "马赛克(大)",
};

// Speeds "1(最快档)", "2" .. "39", "40(最慢档)"; volumes "0" .. "10".
std::vector<std::string> numberTexts(int first, int last, const std::string& firstSuffix, const std::string& lastSuffix)
{
    std::vector<std::string> out;
    // The first suffix is tested first, so a range of one number gets only that suffix. A first
    // above last gives an empty list.
    for (int n = first; n <= last; ++n)
        out.push_back(std::to_string(n) + (n == first ? firstSuffix : n == last ? lastSuffix : ""));
    return out;
}

std::string hex(std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // The bytes are taken as unsigned char because plain char may be signed, and a GBK byte would
    // then give a negative index into digits. For example, 0xD5 gives 13 and 5, written as "d5".
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// GBK bytes (as hex) of each UTF-8 text, encoded by Python's "gbk" codec.
std::vector<std::string> pythonGbkHex(const std::vector<std::string>& utf8Texts)
{
    // Holds the script and both lists, and is removed with them when the function returns. An
    // empty result stands for any failure; the caller notices it by comparing sizes.
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const std::string base = dir.path().toStdString();
    const std::string script = base + "/encode.py", in = base + "/in.txt", out = base + "/out.txt";
    // Texts cross to Python and back as hex, one per line. That keeps the exchange plain ASCII
    // whatever the locale, and lets a text containing CR LF, such as SConfirmExit, stay on a
    // single line. The stream is a temporary, so the script is complete on disk before it is run.
    std::ofstream(script) << "import sys\n"
                             "with open(sys.argv[1]) as src, open(sys.argv[2], 'w') as dst:\n"
                             "    for line in src:\n"
                             "        dst.write(bytes.fromhex(line.strip()).decode('utf-8').encode('gbk').hex() + '\\n')\n";
    {
        // The inner block closes this stream, which flushes the list before python3 opens it.
        std::ofstream list(in);
        for (const std::string& text : utf8Texts)
            list << hex(text) << '\n';
    }
    const std::string command = "python3 '" + script + "' '" + in + "' '" + out + "'";
    // The status is non-zero when python3 cannot be started, and also when the codec rejects a
    // character, because the exception ends the script.
    if (std::system(command.c_str()) != 0)
        return {};
    std::vector<std::string> lines;
    std::ifstream result(out);
    // Line i belongs to text i. Even an empty text would produce its own empty line, so the
    // positions stay aligned.
    for (std::string line; std::getline(result, line);)
        lines.push_back(line);
    return lines;
}

std::vector<const std::string*> areaTypeWords()
{
    // The order is the area type number less one: entry 7, STypeDigitalClock, belongs to
    // AreaTypeNames[8]. Reordering this list breaks the comparison in the refill test.
    return {&STypeMultiLine, &STypeSingleLine, &STypeSubtitle,     &STypeColorText, &STypeImageText,
            &STypePicture,   &STypeAnimation,  &STypeDigitalClock, &STypeDialClock, &STypeTimer,
            &STypeWeather,   &STypeTempHumNoise, &STypePicTextTable};
}

bool everyTableEmpty()
{
    // The three tables numbered from 1 are checked from index 1 and their slot 0 is not looked at.
    // The two effect tables further down are checked from 0 over their full length.
    for (int i = 1; i <= 13; ++i)
        if (!AreaTypeNames[i].empty())
            return false;
    for (int i = 1; i <= 12; ++i)
        if (!BgModeCaptions[i].empty())
            return false;
    for (int i = 1; i <= 6; ++i)
        if (!WeekdayCaptions[i].empty())
            return false;
    for (const std::string& s : EffectNames)
        if (!s.empty())
            return false;
    for (const std::string& s : ColorTextEffectNames)
        if (!s.empty())
            return false;
    return true;
}

class Vocabulary : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The words and tables are process-wide, so a test that filled them would otherwise leave
        // them filled for the next one. The empty-state test relies on this starting point.
        resetGlobals();
        clearVocabulary();
    }
};

TEST_F(Vocabulary, EveryTextHasTheBytesOfPythonsGbkCodec)
{
    // Both calls are needed: initstring leaves EffectNames empty, as the next test shows.
    setEffectNames();
    initstring();

    // All comparisons are collected first so that Python is started once for the whole set instead
    // of once per text.
    struct Check {
        std::string label, ours, utf8;
    };
    std::vector<Check> checks;
    for (const Word& w : kWordTexts)
        checks.push_back({w.name, *w.value, std::string(w.utf8)});
    auto addTable = [&](const std::string& label, const std::vector<std::string>& ours,
                        const std::vector<std::string>& utf8) {
        // ASSERT_EQ returns from the lambda only. On a size mismatch the test is marked failed and
        // this table is left out, but the remaining tables are still added and compared.
        ASSERT_EQ(ours.size(), utf8.size()) << label;
        for (std::size_t i = 0; i < ours.size(); ++i)
            checks.push_back({label + "[" + std::to_string(i) + "]", ours[i], utf8[i]});
    };
    // Only the named effects are taken; the entries from 59 on are empty and have no expected
    // text.
    std::vector<std::string> effects(EffectNames.begin(), EffectNames.begin() + 59);
    std::vector<std::string> bgModes, weekdays;
    // Copying into a list that starts at 0 shifts the index, so a failure labelled
    // "BgModeCaptions(1-based)[6]" is about BgModeCaptions[7].
    for (int i = 1; i <= 12; ++i)
        bgModes.push_back(BgModeCaptions[i]);
    for (int i = 1; i <= 6; ++i)
        weekdays.push_back(WeekdayCaptions[i]);
    addTable("EffectNames", effects, kEffectTexts);
    addTable("BgModeCaptions(1-based)", bgModes, kBgModeTexts);
    addTable("WeekdayCaptions(1-based)", weekdays, kWeekdayTexts);
    addTable("ColorTextEffectNames", {ColorTextEffectNames.begin(), ColorTextEffectNames.end()},
             kColorTextEffectTexts);
    addTable("WB_CB_ZTDX", WB_CB_ZTDX_items(), kWBCBZTDXTexts);
    addTable("CB_Fanshi", CB_Fanshi_items(), kCBFanshiTexts);
    addTable("clock fonts", clockFontItems(), kMNSZCBZTTexts);
    addTable("clock font sizes", clockFontSizeItems(), kMNSZCBZTDXTexts);
    addTable("MNSZ_CB_369XZ", MNSZ_CB_369XZ_items(), kMNSZCB369XZTexts);
    addTable("MNSZ_CB_ZDXZ", MNSZ_CB_ZDXZ_items(), kMNSZCBZDXZTexts);
    addTable("MNSZ_CB_FDXZ", MNSZ_CB_FDXZ_items(), kMNSZCBFDXZTexts);
    addTable("SZSZ_GP_HXZ", SZSZ_GP_HXZ_items(), kSZSZGPHXZTexts);
    addTable("JM_BFFS", JM_BFFS_items(), kJMBFFSTexts);
    addTable("CB_QCFanshi", CB_QCFanshi_items(), kCBQCFanshiTexts);
    // The expected speeds and volumes are generated, with the suffixes only on the two ends of the
    // speeds; the volumes pass empty suffixes.
    addTable("CB_Shudu", CB_Shudu_items(), numberTexts(1, 40, "(最快档)", "(最慢档)"));
    addTable("sound", sound_items(), numberTexts(0, 10, "", ""));
    checks.push_back({"kProgrammode", kProgrammode, "Programmode"});
    checks.push_back({"kKeymode", kKeymode, "keymode"});
    checks.push_back({"kKeyEdit", kKeyEdit, "键盘修改"});

    std::vector<std::string> utf8;
    for (const Check& c : checks)
        utf8.push_back(c.utf8);
    const std::vector<std::string> expected = pythonGbkHex(utf8);
    // Stops the test before the loop below indexes expected, which is empty when the Python run
    // failed.
    ASSERT_EQ(expected.size(), checks.size()) << "python3 did not encode the texts";
    // Comparing hex shows the differing bytes in a failure message, where raw GBK would be
    // unreadable on a UTF-8 terminal.
    for (std::size_t i = 0; i < checks.size(); ++i)
        EXPECT_EQ(hex(checks[i].ours), expected[i]) << checks[i].label;
}

TEST_F(Vocabulary, EmptyUntilFilledAndEmptyAgainAfterClear)
{
    // Must come before any fill, since it checks the state that clearVocabulary left in SetUp.
    for (const Word& w : kWordTexts)
        EXPECT_TRUE(w.value->empty()) << w.name;
    EXPECT_TRUE(everyTableEmpty());

    initstring();
    for (const Word& w : kWordTexts)
        EXPECT_FALSE(w.value->empty()) << w.name;
    // The effect table belongs to the language routine, not to initstring.
    for (const std::string& s : EffectNames)
        EXPECT_TRUE(s.empty());

    setEffectNames();
    // Checks both sides of the boundary: 0 to 58 must have a name, and everything from 59 to the
    // end must be empty.
    for (std::size_t i = 0; i < EffectNames.size(); ++i)
        EXPECT_EQ(EffectNames[i].empty(), i >= 59) << i;

    clearVocabulary();
    for (const Word& w : kWordTexts)
        EXPECT_TRUE(w.value->empty()) << w.name;
    EXPECT_TRUE(everyTableEmpty());
}

// A table of more rows than the 59 of today: every row keeps its name at its
// number, and an empty name still finds the first empty entry after them.
TEST_F(Vocabulary, EffectNamesGrowWithTheEffectTable)
{
    // A copy of the current rows, extended with eight more. With 59 rows to start from, the new
    // ones get numbers 59 to 66 and the first empty entry moves to 67.
    std::vector<qm::DisplayEffect> rows(qm::displayEffects().begin(), qm::displayEffects().end());
    const std::vector<std::string> added = {"旋转进入一", "旋转进入二", "旋转进入三", "旋转进入四",
                                            "旋转进入五", "旋转进入六", "旋转进入七", "旋转进入八"};
    for (const std::string& name : added)
        rows.push_back({name, true, 59, 59, 130, 0, false, qm::EffectMotion::Pages, false});
    {
        // The longer table is in force only inside this block. setEffectNames has to run after it
        // is installed, because the names are built from the table at the time of the call.
        const qm::ScopedDisplayEffects table(rows);
        setEffectNames();
        // Beyond one name per row there are kEmptyEffectNames spare entries, which is what lets a
        // search for an empty name succeed. The check is fatal because the lookups below depend on
        // that layout.
        ASSERT_EQ(EffectNames.size(), rows.size() + kEmptyEffectNames);
        // The added names are UTF-8 literals, so they are converted with G() before being looked
        // up among the GBK names.
        for (std::size_t i = 0; i < added.size(); ++i)
            EXPECT_EQ(qiutejixuhao(G(added[i])), static_cast<int>(59 + i)) << added[i];
        EXPECT_EQ(qiutejixuhao(""), static_cast<int>(rows.size()));
        EXPECT_EQ(EffectNames.back(), "");
    }
    // Ending the block restores the table but not the names already built from it, so they are
    // filled again. The empty name is then found at 59 once more.
    setEffectNames();
    EXPECT_EQ(qiutejixuhao(""), 59);
    clearVocabulary();
}

TEST_F(Vocabulary, RepeatedFillsAssignTheSameTextsAndAreaTypesFollowTheWords)
{
    initstring();
    std::vector<std::string> first;
    for (const Word& w : kWordTexts)
        first.push_back(*w.value);
    // One word is damaged on purpose: the second initstring has to put it back. The comparison
    // would also catch a fill that appended to the words instead of assigning them.
    STypeTimer = "changed";
    initstring();
    for (std::size_t i = 0; i < std::size(kWordTexts); ++i)
        EXPECT_EQ(*kWordTexts[i].value, first[i]) << kWordTexts[i].name;

    const auto words = areaTypeWords();
    for (int n = 1; n <= 13; ++n)
        EXPECT_EQ(AreaTypeNames[n], *words[static_cast<std::size_t>(n - 1)]) << n;
    // The loop above only compares the table with the words. These two literals also pin which
    // clock is type 8 and which is type 9, so swapping the two texts would not pass unnoticed.
    EXPECT_EQ(AreaTypeNames[8], G("数字时钟"));
    EXPECT_EQ(AreaTypeNames[9], G("表盘时钟"));
}

TEST_F(Vocabulary, ByteDetailsThatStoredWordsAreComparedBy)
{
    setEffectNames();
    initstring();
    struct Case {
        const char* what;
        std::string actual, expected;
    };
    // Compares the places where look-alike bytes are easily mixed up: ASCII against full-width
    // punctuation, CR LF against a bare line feed, and the number of spaces. For the send message,
    // the position of "不好" plus 4 skips its two double-byte characters, and the next 2 bytes must
    // be the full-width comma. The later commas in that message are ASCII.
    const Case cases[] = {
        {"effect names use ASCII parentheses", EffectNames[18], G("由小变大") + "(" + G("中间") + ")"},
        {"effect names use ASCII parentheses", EffectNames[51], G("马赛克") + "(" + G("大") + ")"},
        {"exit question has CR LF", SConfirmExit,
         G("请确定是否退出该系统?") + "\r\n" + G("退出按'Yes',不退出按'NO'.")},
        {"delete suffix has CR LF", SConfirmDeleteSuffix, "?\r\n" + G("删除按'Yes',不删除按'NO'.")},
        {"play mode has 17 spaces", JM_BFFS_items().at(1), G("定长播放") + std::string(17, ' ') + G("秒")},
        {"background mode 7", BgModeCaptions[7], G("右移动")},
        {"background mode 8", BgModeCaptions[8], G("左右移动")},
        {"full-width comma in the send message", SNotConnectedSuffix.substr(SNotConnectedSuffix.find(G("不好")) + 4, 2),
         G("，")},
        {"screen suffix starts with a hyphen", SScreenSuffix, "-" + G("显示屏")},
        {"effect words equal their table entries", SEffectScrollLeft + SEffectScrollRight + SRandom,
         EffectNames[2] + EffectNames[3] + EffectNames[0]},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hex(c.actual), hex(c.expected)) << c.what;

    for (int i = 1; i <= 6; ++i)
        EXPECT_NE(WeekdayCaptions[i], G("星期一")) << "Monday has no entry";
    // At least two empty entries must follow the 59 names; reading 60 relies on the spare entries
    // being there.
    EXPECT_EQ(EffectNames[59], "");
    EXPECT_EQ(EffectNames[60], "");
}

TEST_F(Vocabulary, EffectListIsAnOrderedSubsetOfEffectNames)
{
    setEffectNames();
    // Starts below 0 so that the first item, "随机" with effect number 0, passes the strictly
    // greater check.
    int previous = -1;
    for (const std::string& item : CB_Fanshi_items()) {
        int found = -1;
        for (int i = 0; i < 59; ++i)
            if (EffectNames[static_cast<std::size_t>(i)] == item)
                found = i;
        // An item missing from EffectNames ends the test here, so -1 is never stored as the
        // previous position.
        ASSERT_GE(found, 0) << qm::gbk::toUtf8(item);
        // Strictly rising numbers rule out both a changed order and a repeated item, while gaps
        // are allowed: "向上镭射" is found at 12 right after "飘雪" at 9.
        EXPECT_GT(found, previous) << qm::gbk::toUtf8(item);
        previous = found;
    }
}

} // namespace
