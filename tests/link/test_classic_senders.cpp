// What the operator is shown for each outcome of an exchange, on the serial
// road and on the LAN (the clock command names the unreached card on both).

#include "link/classic_senders.h"
#include "link_fixture.h"

namespace qm::link {
namespace {

using testing::LinkTest;

class ExchangeResult : public LinkTest {};

TEST_F(ExchangeResult, EachOutcomeShowsItsRoadsTexts)
{
    const RoadTexts serial = serialRoadTexts(5);
    const RoadTexts lan{G("一号屏") + linkTexts().lanFailureBox, G("一号屏") + linkTexts().lanFailureStatus,
                        "send failed"};
    ASSERT_EQ(serial.failureBox, G("屛地址<5") + linkTexts().notConnectedSuffix);
    ASSERT_EQ(serial.failureStatus, G("没找到5号显示屏"));
    ASSERT_EQ(serial.transportError, G("串口数据发送失败。"));
    using M = std::vector<std::pair<MessageIcon, std::string>>;
    const auto C = MessageIcon::Confirmation;
    const auto E = MessageIcon::Error;
    const struct {
        const char* name;
        const RoadTexts& texts;
        ExchangeStatus status;
        bool clock;
        LinkStatus want;
        M messages;
        std::string statusText;
    } cases[] = {
        {"answered", serial, ExchangeStatus::Acknowledged, false, LinkStatus::Ok, {}, ""},
        {"packed", lan, ExchangeStatus::Packed, false, LinkStatus::Ok, {}, ""},
        {"serial, no reply", serial, ExchangeStatus::NoReply, false, LinkStatus::Failed,
         {{C, serial.failureBox}}, serial.failureStatus},
        {"serial, port failed", serial, ExchangeStatus::TransportError, false, LinkStatus::Failed,
         {{E, serial.transportError}}, serial.failureStatus},
        {"serial clock, port failed", serial, ExchangeStatus::TransportError, true, LinkStatus::Failed,
         {{E, serial.transportError}, {C, serial.failureBox}}, serial.failureStatus},
        {"lan, no reply", lan, ExchangeStatus::NoReply, false, LinkStatus::Failed, {{C, lan.failureBox}},
         lan.failureStatus},
        {"lan, socket failed", lan, ExchangeStatus::TransportError, false, LinkStatus::Failed,
         {{E, "send failed"}}, lan.failureStatus},
        {"busy", lan, ExchangeStatus::Refused, false, LinkStatus::Refused, {{C, linkTexts().busy}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExchangeOutcome out;
        out.status = c.status;
        out.attempts = 2;
        const LinkResult r = exchangeResult(out, c.texts, c.clock);
        EXPECT_EQ(r.status, c.want);
        M shown;
        for (const LinkMessage& m : r.messages)
            shown.emplace_back(m.icon, m.text);
        EXPECT_EQ(shown, c.messages);
        EXPECT_EQ(r.statusText, c.statusText);
        EXPECT_EQ(r.statusColour, c.statusText.empty() ? StatusColour::Default : StatusColour::Red);
    }
}

} // namespace
} // namespace qm::link
