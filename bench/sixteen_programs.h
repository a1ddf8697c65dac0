// The project several benchmarks share: screen 1 alone, 512 x 256 three
// colours, older series, 16 programs of 6 text and clock areas each (text
// and clock areas in turn, three across and two down).
#pragma once

#include <string>

#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"

namespace qm::bench {

constexpr int kScreenWidth = 512, kScreenHeight = 256, kPrograms = 16, kAreas = 6;

// Replaces the project by the one above; returns screen 1.
inline TxianshipingProp& sixteenPrograms()
{
    constexpr int kAreaWidth = 168, kAreaHeight = 128;
    resizeScreens(0);
    resizeScreens(1);
    ScreenCount = 1;
    xitongchushihuaxianshiping(1);
    TxianshipingProp& x = ScreenProps[0];
    x.WidthDots = kScreenWidth;
    x.HeightDots = kScreenHeight;
    x.ColorTypeText = SThreeColor;
    x.CardFamily = 0;
    CardSeries = 0;
    x.ProgramCount = kPrograms;
    const std::string kinds[] = {STypeMultiLine, STypeDigitalClock, STypeSingleLine, STypeDialClock, STypeTimer,
                                 STypeMultiLine};
    for (int p = 1; p <= kPrograms; ++p) {
        chushihuajiemu(1, p);
        TjiemuProp& j = x.Programs[p];
        j.ProgramName = G("节目") + std::to_string(p);
        j.AreaCount = kAreas;
        for (int a = 1; a <= kAreas; ++a) {
            const std::string& kind = kinds[a - 1];
            initAreaForType(1, p, a, kind);
            j.AreaType[a] = kind;
            j.AreaName[a] = kind + "-" + std::to_string(a);
            j.AreaX[a] = (a - 1) % 3 * kAreaWidth;
            j.AreaY[a] = (a - 1) / 3 * kAreaHeight;
            j.AreaWidth[a] = kAreaWidth;
            j.AreaHeight[a] = kAreaHeight;
            if (kind == STypeMultiLine || kind == STypeSingleLine)
                j.AreaText[a] = G("欢迎光临本店，今日特价商品八折优惠") + std::to_string(p);
            if (kind == STypeTimer)
                j.AreaTargetDate[a] = "2099-1-1";
        }
    }
    return x;
}

} // namespace qm::bench
