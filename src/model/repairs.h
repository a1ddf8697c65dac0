#pragma once
// The repairs of the repair dialog "常规故障排除", without a window. Each
// symptom (its index in the dialog's list) changes one screen's record and
// its programs in memory; the operator downloads or exports afterwards.
// Symptom 7 changes the ports in the settings file instead.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"

namespace qm::repairs {

// Symptoms in the order of the dialog's list.
enum Symptom : int {
    kNoProgramShown = 0,      // 显示没有节目
    kBlackAfterLoading = 1,   // 上电显示数据加载显示正常后，黑屏
    kTooDim = 2,              // 显示屏亮度不够
    kDarkerAt200 = 3,         // 把亮度调到200后更黑
    kInverted = 4,            // 反字
    kAlwaysLoading = 5,       // 一直显示信息下载
    kAddressConflict = 6,     // 网口通讯MAC和IP地址发生冲突
    kPortInUse = 7,           // 提示ERROR 10048
    kBlackAfterFlash = 8,     // 上电闪一下后，黑屏，控制卡灯一闪一闪
};
inline constexpr int kSymptomCount = 9;

// The symptom texts (GBK), in list order.
std::vector<std::string> symptomNames();

// The change of a symptom other than 7 on one screen: timed play off for
// programs 1..ProgramCount (0), full brightness with the timed power switch
// neutralised (1, 8), full brightness (2), full brightness and the OE
// polarity flipped (3), the data polarity flipped (4), nothing (5, 6, 7 and
// any other index).
void repairScreen(int symptom, TxianshipingProp& screen);

// A polarity flipped the way the card reads it: 0 becomes 1, anything else 0.
inline int flippedPolarity(int polarity) { return polarity == 0 ? 1 : 0; }

// Symptom 7: "port" (default "1200") and "yuanPort" (default "1201") of
// section "data" of the settings file, read into LocalUdpPort and
// CardUdpPort, and each written back one higher. Both values are checked
// before either is written: a value that is not a decimal number, or one
// whose successor is not a port (1..65535), leaves the file as it was.
struct PortRaise {
    bool written = false;
    std::string message;   // why nothing was written (GBK); empty when written
};
PortRaise raiseSettingsPorts();

// The next port after a stored port text: the decimal value + 1 when that is
// within 1..65535; nothing for any other text.
std::optional<int> nextPort(std::string_view text);

} // namespace qm::repairs
