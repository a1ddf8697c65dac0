/*
 * Holds one process-wide set of texts, built as the Simplified Chinese table and replaceable as a
 * whole. linkTexts() hands out a reference to that single object, so a later setLinkTexts() shows
 * through references already held.
 */
#include "link/link_texts.h"

#include "platform/gbk.h"

namespace qm::link {

LinkTexts simplifiedChineseLinkTexts()
{
    LinkTexts t;
    t.lan = G("网口");
    t.com = G("串口");
    t.gprs = "GPRS";
    t.lanLiteral = G("网口");
    t.twoColor = G("双色");
    t.threeColor = G("红绿蓝三色");
    t.monoGray = G("单色256级灰度");
    t.twoColorGray = G("双色256级灰度");
    t.pseudoColor = G("伪彩");
    t.fullColor = G("全彩");
    t.notConnected = G("没有连接显示屏");
    t.broadcast = G("群发");
    t.screenAddrPrefix = G("屛地址<");
    t.notConnectedSuffix =
        G(">可能没有连接到控制卡或通讯线接触不好，请检查一下后,按工具栏上查找显示屏后再操作该功能。");
    t.notFound = G("没找到");
    t.screenNoSuffix = G("号显示屏");
    t.comSendFailed = G("串口数据发送失败。");
    t.lanFailureBox = G("网络通讯故障,如果你刚才显示屏重新上电，则需要等待点时间给WINDOW网络连接时间。");
    t.lanFailureStatus = G("网络通讯故障！");
    t.noCardChosen = G("没有选择合适的显示屏无法进行参数回读。");
    t.busy = G("正在与显示屏通讯,请等当前操作结束后再试。");
    t.badAddressPrefix = G("显示屏“");
    t.badAddressMiddle = G("”的控制卡地址");
    t.badAddressSuffix = G("无效(应为1到128或所有卡)，没有发送任何数据，请在硬件配置中重新选择地址。");
    t.dataUnstable = G("数据通讯不稳定");
    t.connected = G("已连接");
    t.screenFoundAt = G("已经找到显示屏在");
    t.noScreenFound = G("没有找到显示屏,请检查硬件和通讯线。");
    t.noComPort = G("电脑可能没有串口请检查后再操作。");
    t.probing = G("探测");
    t.probingEnd = "......";
    t.lanNothingFound = G("网络内没有查到显示屏");
    t.lanFoundPrefix = G("探测到");
    t.lanFoundSuffix = G("台显示屏");
    return t;
}

namespace {
LinkTexts& store()
{
    // Built on the first call of either accessor, so it does not depend on the order in which
    // other statics are initialised.
    static LinkTexts texts = simplifiedChineseLinkTexts();
    return texts;
}
} // namespace

const LinkTexts& linkTexts() { return store(); }
// Overwrites each field: a caller changing a few words should start from a filled LinkTexts, or
// the rest turn empty.
void setLinkTexts(const LinkTexts& texts) { store() = texts; }

} // namespace qm::link
