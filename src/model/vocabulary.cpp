/*
 * Converts UTF-8 source texts to GBK and fills the display words, the caption tables and the item
 * lists from them. initstring sets the words first and then copies thirteen of them into
 * AreaTypeNames; setEffectNames fills EffectNames separately from the effect table, and
 * clearVocabulary empties the words and tables again. The item lists do not depend on any of these
 * calls: they convert their own literals, so they are complete before initstring and unaffected by
 * clearVocabulary.
 */
#include "model/vocabulary.h"

#include <cstddef>
#include <span>
#include <string_view>

#include "model/display_effects.h"
#include "platform/gbk.h"

// Each word defined here needs a row in kWords; without one, initstring would leave it empty and
// clearVocabulary would not reset it.
std::string STypeMultiLine, STypeSingleLine, STypeSubtitle, STypeColorText, STypeImageText, STypePicture,
    STypeAnimation, STypeDigitalClock, STypeDialClock, STypeTimer, STypeWeather, STypeTempHumNoise,
    STypePicTextTable, SSingleLineWord, SNotSelected, SScreen, SScreenSuffix, SProgram, SDefaultScreenName,
    SDefaultProgramName, SDefaultAreaName, SAreaNamePrefix, SRed, SGreen, SYellow, SBlue, SFuchsia, SAqua, SWhite,
    SRainbow, SAdvancedColor, SColorPerChar, SRedYellowGreen, SRedBorder, SGreenBorder, SYellowBorder,
    STriColorBorder, SBlueBorder, SFuchsiaBorder, SAquaBorder, SWhiteBorder, SRainbowBorder, SAdvancedBorder,
    SBorderStatic, SBorderBlinkCw, SBorderCw, SBorderBlinkCcw, SBorderCcw, SBorderFlash, SNoBorder, SSpeedFast,
    SSpeedMid, SSpeedSlow, SMono, STwoColor, SThreeColor, SFourColor, SMonoGray, STwoColorGray, SPseudoColor,
    SFullColor, SCom, SComDefault, SLan, SGprs, SDefaultFont, SThinWord, SBoldWord, SDays, SHours, SMinutes,
    SSeconds, SEffectScrollLeft, SEffectScrollRight, SRandom, SLockMode, SFreeDragMode, SHideToolbar, SShowToolbar,
    SAreaSize, SAnonymous, SNotConnected, SBroadcast, SConnected, SSelectProgram, SAreaLimitPrefix, SAreaLimitSuffix,
    SProgramLimitPrefix, SProgramLimitSuffix, SSelectItemToDelete, SConfirmDelete, SConfirmDeleteSuffix,
    SConfirmExit, SSaveOk, SSaveDocChanges, SFileReadError, SWrongPassword, SNoScreenFound, SScreenFoundAt,
    SNoComPort, SNotFound, SScreenNoSuffix, SScreenAddrPrefix, SNotConnectedSuffix, SComSendFailed, SImportStart,
    SImportDone, SDownloadingInfo, SDownloading, SDataPack;

OneBased<std::string, 13> AreaTypeNames;
// A vector, unlike its fixed-size neighbours, because its length follows the effect table; before
// setEffectNames it has no entries at all, so even index 0 is out of range.
std::vector<std::string> EffectNames;
OneBased<std::string, 12> BgModeCaptions;
OneBased<std::string, 6> WeekdayCaptions;
std::array<std::string, 40> ColorTextEffectNames;

namespace {

// Each word with its UTF-8 source text.
struct Word {
    // Points at one of the global strings above and owns nothing.
    std::string* target;
    std::string_view utf8;
};

// The order of the rows is free, since each carries its own target, and gbkWords follows it by
// position. Two rows may share a text and still fill separate strings, as STypeSingleLine and
// SSingleLineWord do. Code compares stored words byte for byte, so editing a text that records
// hold stops older records from matching it.
const Word kWords[] = {
    {&STypeMultiLine, "多行文字"},
    {&STypeSingleLine, "单行文字"},
    {&STypeSubtitle, "字幕"},
    {&STypeColorText, "炫彩字"},
    {&STypeImageText, "图文"},
    {&STypePicture, "图片"},
    {&STypeAnimation, "动画"},
    {&STypeDigitalClock, "数字时钟"},
    {&STypeDialClock, "表盘时钟"},
    {&STypeTimer, "计时器"},
    {&STypeWeather, "天气预报"},
    {&STypeTempHumNoise, "温度-湿度-噪声"},
    {&STypePicTextTable, "图片-文字-表格"},
    {&SSingleLineWord, "单行文字"},
    {&SNotSelected, "没有选用"},
    {&SScreen, "显示屏"},
    {&SScreenSuffix, "-显示屏"},
    {&SProgram, "节目"},
    {&SDefaultScreenName, "1-显示屏"},
    {&SDefaultProgramName, "节目1"},
    {&SDefaultAreaName, "多行文字-1"},
    {&SAreaNamePrefix, "文本-"},
    {&SRed, "红色"},
    {&SGreen, "绿色"},
    {&SYellow, "黄色"},
    {&SBlue, "蓝色"},
    {&SFuchsia, "紫红色"},
    {&SAqua, "水绿色"},
    {&SWhite, "白色"},
    {&SRainbow, "彩虹色"},
    {&SAdvancedColor, "高级"},
    {&SColorPerChar, "一字一色"},
    {&SRedYellowGreen, "红黄绿色"},
    {&SRedBorder, "红色边框"},
    {&SGreenBorder, "绿色边框"},
    {&SYellowBorder, "黄色边框"},
    {&STriColorBorder, "三色边框"},
    {&SBlueBorder, "蓝色边框"},
    {&SFuchsiaBorder, "紫红色边框"},
    {&SAquaBorder, "水绿色边框"},
    {&SWhiteBorder, "白色边框"},
    {&SRainbowBorder, "彩虹色边框"},
    {&SAdvancedBorder, "高级"},
    {&SBorderStatic, "固定显示"},
    {&SBorderBlinkCw, "闪烁+顺时针转动"},
    {&SBorderCw, "顺时针转动"},
    {&SBorderBlinkCcw, "闪烁+逆时针转动"},
    {&SBorderCcw, "逆时针转动"},
    {&SBorderFlash, "正反亮闪"},
    {&SNoBorder, "无边框-0"},
    {&SSpeedFast, "快速炫动"},
    {&SSpeedMid, "中速炫动"},
    {&SSpeedSlow, "慢速炫动"},
    {&SMono, "单色"},
    {&STwoColor, "双色"},
    {&SThreeColor, "红绿蓝三色"},
    {&SFourColor, "红绿蓝黄四色"},
    {&SMonoGray, "单色256级灰度"},
    {&STwoColorGray, "双色256级灰度"},
    {&SPseudoColor, "伪彩"},
    {&SFullColor, "全彩"},
    {&SCom, "串口"},
    {&SComDefault, "串口"},
    {&SLan, "网口"},
    {&SGprs, "GPRS"},
    {&SDefaultFont, "宋体"},
    {&SThinWord, "细字体"},
    {&SBoldWord, "粗字体"},
    {&SDays, "天"},
    {&SHours, "小时"},
    {&SMinutes, "分"},
    {&SSeconds, "秒"},
    {&SEffectScrollLeft, "连续左移"},
    {&SEffectScrollRight, "连续右移"},
    {&SRandom, "随机"},
    {&SLockMode, "锁定分区模式"},
    {&SFreeDragMode, "自由拖动模式"},
    {&SHideToolbar, "隐藏工具栏"},
    {&SShowToolbar, "显示工具栏"},
    {&SAreaSize, "分区大小:"},
    {&SAnonymous, "匿名"},
    {&SNotConnected, "没有连接显示屏"},
    {&SBroadcast, "群发"},
    {&SConnected, "已连接"},
    {&SSelectProgram, "请选择要添加的节目。"},
    {&SAreaLimitPrefix, "你好当前系统每个节目限制最多"},
    {&SAreaLimitSuffix, "个分区。"},
    {&SProgramLimitPrefix, "你好当前系统每个显示屏限制最多"},
    {&SProgramLimitSuffix, "个节目。"},
    {&SSelectItemToDelete, "请选择你要删除项目。"},
    {&SConfirmDelete, "请确定是否删除"},
    {&SConfirmDeleteSuffix, "?\r\n删除按'Yes',不删除按'NO'."},
    {&SConfirmExit, "请确定是否退出该系统?\r\n退出按'Yes',不退出按'NO'."},
    {&SSaveOk, "保存成功!"},
    {&SSaveDocChanges, "现在保存分区修改吗?"},
    {&SFileReadError, "文件读错误。"},
    {&SWrongPassword, "密码错误,请重新录入。"},
    {&SNoScreenFound, "没有找到显示屏,请检查硬件和通讯线。"},
    {&SScreenFoundAt, "已经找到显示屏在"},
    {&SNoComPort, "电脑可能没有串口请检查后再操作。"},
    {&SNotFound, "没找到"},
    {&SScreenNoSuffix, "号显示屏"},
    {&SScreenAddrPrefix, "屛地址<"},
    {&SNotConnectedSuffix, ">可能没有连接到控制卡或通讯线接触不好，请检查一下后,按工具栏上查找显示屏后再操作该功能。"},
    {&SComSendFailed, "串口数据发送失败。"},
    {&SImportStart, "节目信息导入开始"},
    {&SImportDone, "节目信息导入完毕"},
    {&SDownloadingInfo, "正在下载节目信息"},
    {&SDownloading, "正在下载"},
    {&SDataPack, "数据打包"},
};

// BgModeCaptions 1..12.
constexpr std::string_view kBgModeCaptions[] = {
    "随机", "固定显示", "闪烁", "上移动", "下移动", "左移动", // 1..6
    "右移动", "左右移动", "缩小", "放大", "脉动", "音效", // 7..12
};

// WeekdayCaptions 1..6: Sunday, Tuesday..Saturday; Monday has no entry.
constexpr std::string_view kWeekdayCaptions[] = {
    "星期日", "星期二", "星期三", "星期四", "星期五", "星期六", // 1..6
};

// ColorTextEffectNames 0..39.
constexpr std::string_view kColorTextEffectNames[] = {
    "左画卷", "右画卷", "上画卷", "下画卷", "马赛克", "水平百叶窗", // 0..5
    "垂直百叶窗", "左拉伸", "右拉伸", "上拉伸", "下拉伸", "左镭射", // 6..11
    "右镭射", "上镭射", "下镭射", "波浪", "放大", "缩小", // 12..17
    "右分散拉伸", "左分散拉伸", "上分散拉伸", "下分散拉伸", "螺线", "上下穿插", // 18..23
    "左右穿插", "上下滑动", "左右滑动", "左拉幕", "右拉幕", "上拉幕", // 24..29
    "下拉幕", "从内到外展开", "从外到内展开", "左右到中间拉伸", "上下到中间拉伸", "中间到左右拉伸", // 30..35
    "中间到上下拉伸", "炫动", "左右展开", "上下展开", // 36..39
};

// GBK forms of a list of UTF-8 texts.
template <std::size_t N>
std::vector<std::string> toGbk(const std::string_view (&utf8)[N])
{
    std::vector<std::string> out;
    out.reserve(N);
    for (std::string_view text : utf8)
        out.push_back(G(text));
    return out;
}

// The words converted once, in the order of kWords.
const std::vector<std::string>& gbkWords()
{
    // The conversion runs on the first call only; later calls return the same vector, whose
    // element i belongs to kWords[i].
    static const std::vector<std::string> words = [] {
        std::vector<std::string> out;
        out.reserve(std::size(kWords));
        for (const Word& w : kWords)
            out.push_back(G(w.utf8));
        return out;
    }();
    return words;
}

} // namespace

void initstring()
{
    const std::vector<std::string>& words = gbkWords();
    // Copies rather than moves, so the converted words remain for the next call and can refill
    // everything after clearVocabulary.
    for (std::size_t i = 0; i < std::size(kWords); ++i)
        *kWords[i].target = words[i];

    // The loops below run to the size of the destination tables and index the converted lists
    // without a check, so a list shorter than its table would be read past its end. The assertion
    // stops that at build time.
    static_assert(std::size(kBgModeCaptions) == 12 && std::size(kWeekdayCaptions) == 6 &&
                  std::size(kColorTextEffectNames) == 40);
    static const std::vector<std::string> bgModes = toGbk(kBgModeCaptions);
    static const std::vector<std::string> weekdays = toGbk(kWeekdayCaptions);
    static const std::vector<std::string> colorTextEffects = toGbk(kColorTextEffectNames);
    // The tables count from 1 and the converted lists from 0, hence the i - 1: BgModeCaptions[12]
    // takes bgModes[11], "音效". In the weekday loop the gap for Monday means that entry 1 is "星期日"
    // and entry 2 is already "星期二".
    for (int i = 1; i <= BgModeCaptions.size(); ++i)
        BgModeCaptions[i] = bgModes[static_cast<std::size_t>(i - 1)];
    for (int i = 1; i <= WeekdayCaptions.size(); ++i)
        WeekdayCaptions[i] = weekdays[static_cast<std::size_t>(i - 1)];
    for (std::size_t i = 0; i < ColorTextEffectNames.size(); ++i)
        ColorTextEffectNames[i] = colorTextEffects[i];

    // The position in this list fixes the area type number: STypeMultiLine is type 1 and
    // STypePicTextTable, at types[12], is type 13. The words are read through the pointers and
    // copied, so this step must come after the loop that fills them; run earlier, it would copy
    // empty strings on the first call.
    const std::string* types[] = {&STypeMultiLine, &STypeSingleLine,  &STypeSubtitle,     &STypeColorText,
                                  &STypeImageText, &STypePicture,     &STypeAnimation,    &STypeDigitalClock,
                                  &STypeDialClock, &STypeTimer,       &STypeWeather,      &STypeTempHumNoise,
                                  &STypePicTextTable};
    static_assert(std::size(types) == 13);
    for (int n = 1; n <= AreaTypeNames.size(); ++n)
        AreaTypeNames[n] = *types[n - 1];
}

void setEffectNames()
{
    const std::span<const qm::DisplayEffect> effects = qm::displayEffects();
    // Replaces the old contents and leaves kEmptyEffectNames empty entries behind the names. A
    // table of 50 effects would give 52 entries, with 50 and 51 empty; the loop stops at
    // effects.size() and so never touches them.
    EffectNames.assign(effects.size() + kEmptyEffectNames, {});
    for (std::size_t i = 0; i < effects.size(); ++i)
        EffectNames[i] = G(effects[i].name);
}

void clearVocabulary()
{
    // Only the visible strings are emptied; the cached conversions in gbkWords and initstring
    // stay. The fixed tables keep their slots with empty texts, whereas EffectNames shrinks to
    // size 0, so setEffectNames must run before it is indexed again.
    for (const Word& w : kWords)
        w.target->clear();
    AreaTypeNames.fill({});
    EffectNames.clear();
    BgModeCaptions.fill({});
    WeekdayCaptions.fill({});
    ColorTextEffectNames.fill({});
}

// Eleven LED sizes take rows 0..10 and twenty Windows sizes rows 11..30, 31 in all. Row 0 is
// "单字12个LED灯大小" and row 11 is "Windows字体大小9"; a size added to the first loop moves every Windows
// row down.
const std::vector<std::string>& WB_CB_ZTDX_items()
{
    // LED sizes first, then the Windows font sizes.
    static const std::vector<std::string> items = [] {
        std::vector<std::string> out;
        for (int dots : {12, 16, 24, 32, 40, 48, 64, 72, 80, 96, 128})
            out.push_back(G("单字") + std::to_string(dots) + G("个LED灯大小"));
        for (int points : {9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 32, 36, 40, 48, 56, 64, 80, 96, 128})
            out.push_back(G("Windows字体大小") + std::to_string(points));
        return out;
    }();
    return items;
}

const std::vector<std::string>& CB_Fanshi_items()
{
    // The offered rows of the effect table, in its order; read afresh so
    // that the list follows the table.
    static std::vector<std::string> items;
    // All calls share this one vector, so a caller holding a reference sees it refilled by the
    // next call, and references to single items do not survive that. Rows not offered are skipped
    // without a gap: if table row 2 is not offered, table row 3 appears as item 2, so an item's
    // position here is not in general its index in EffectNames.
    items.clear();
    for (const qm::DisplayEffect& effect : qm::displayEffects())
        if (effect.offered)
            items.push_back(G(effect.name));
    return items;
}

const std::vector<std::string>& clockFontItems()
{
    // The same texts as SThinWord and SBoldWord in kWords. Clock fonts are recognised by exact
    // bytes, so the two places have to change together.
    static const std::vector<std::string> items = {G("细字体"), G("粗字体")};
    return items;
}

const std::vector<std::string>& clockFontSizeItems()
{
    // These captions are spelled exactly like the 12, 16 and 32 dot rows of WB_CB_ZTDX_items, but
    // their positions differ: 32 dots is row 2 here and row 3 there.
    static const std::vector<std::string> items = {G("单字12个LED灯大小"), G("单字16个LED灯大小"),
                                                   G("单字32个LED灯大小")};
    return items;
}

const std::vector<std::string>& MNSZ_CB_369XZ_items()
{
    // The three mark lists share words but not positions: "圆型" is row 1 here and row 0 for the
    // hour and minute marks. A row number taken from one list therefore cannot be used in another.
    static const std::vector<std::string> items = {G("线型"), G("圆型"), G("方型"), G("数字"), G("罗马")};
    return items;
}

const std::vector<std::string>& MNSZ_CB_ZDXZ_items()
{
    static const std::vector<std::string> items = {G("圆型"), G("方型"), G("数字")};
    return items;
}

const std::vector<std::string>& MNSZ_CB_FDXZ_items()
{
    static const std::vector<std::string> items = {G("圆型"), G("方型")};
    return items;
}

const std::vector<std::string>& SZSZ_GP_HXZ_items()
{
    static const std::vector<std::string> items = {G("单行显示"), G("多行显示")};
    return items;
}

const std::vector<std::string>& JM_BFFS_items()
{
    // Exactly 17 spaces between the two words of the second caption.
    static const std::vector<std::string> items = {G("顺序播放"), G("定长播放                 秒")};
    return items;
}

const std::vector<std::string>& CB_Shudu_items()
{
    // Row i stands for speed i + 1: row 0 is "1(最快档)", rows 1..38 are the bare numbers "2".."39",
    // and row 39 is "40(最慢档)". The two end rows carry extra text, so the caption as a whole is not
    // always a plain number.
    static const std::vector<std::string> items = [] {
        std::vector<std::string> out{G("1(最快档)")};
        for (int speed = 2; speed <= 39; ++speed)
            out.push_back(std::to_string(speed));
        out.push_back(G("40(最慢档)"));
        return out;
    }();
    return items;
}

const std::vector<std::string>& CB_QCFanshi_items()
{
    static const std::vector<std::string> items = [] {
        // The row number is the AreaClearMode value, so inserting or reordering rows would change
        // what an existing value selects; a further mode belongs at the end, with the assertion's
        // count raised to match.
        static constexpr std::string_view kItems[] = {
            "随机", "不清场", "快速清场", "静止", "闪烁", "逐渐远去", // 0..5
            "向左移", "向右移", "向上移", "向下移", "水平百叶", "垂直百叶", // 6..11
            "左覆盖", "右覆盖", "上覆盖", "下覆盖", "左上角覆盖(斜线)", "右上角覆盖(斜线)", // 12..17
            "左下角覆盖(斜线)", "右下角覆盖(斜线)", "左上角覆盖(直线)", "右上角覆盖(直线)", "左下角覆盖(直线)", "右下角覆盖(直线)", // 18..23
            "马赛克(小)", "马赛克(中)", "马赛克(大)", // 24..26
        };
        static_assert(std::size(kItems) == 27);
        return toGbk(kItems);
    }();
    return items;
}

const std::vector<std::string>& sound_items()
{
    static const std::vector<std::string> items = [] {
        std::vector<std::string> out;
        // Both ends are included, giving 11 rows in which the row number equals the volume.
        for (int volume = 0; volume <= 10; ++volume)
            out.push_back(std::to_string(volume));
        return out;
    }();
    return items;
}
