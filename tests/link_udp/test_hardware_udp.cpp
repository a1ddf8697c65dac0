// The hardware settings dialog's send over UDP to two cards of the
// simulated card: the broadcast entry reaches both, a picked card only
// itself, and the frame carries the picked card's address. Runs only inside
// the private network namespace of scripts/netns-run.

#include <gtest/gtest.h>

#if defined(QINGMU_WINDOW_TESTS)

#include <vector>

#include "link/classic_frames.h"
#include "window/link/manager_form.h"
#include "window/link/settings_form.h"
#include "window/link/window_link.h"
#include "window/menu_parts.h"
#include "model/globals.h"
#include "platform/gbk.h"
#include "support/sim_card.h"
#include "udp_window_fixture.h"

namespace {

class HardwareUdp : public qm::test::UdpWindowTest {
protected:
    void SetUp() override
    {
        UdpWindowTest::SetUp();
        if (ready())
            startAndFindEveryCard();
    }

    std::vector<qm::test::VirtualCard> cards() const override
    {
        return {qm::test::lanCard(0x61, "card97"), qm::test::lanCard(0x62, "card98")};
    }

    // Opens the settings, picks `entry` in the dialog's found-screen list and sends.
    void sendWithEntry(int entry)
    {
        for (int i = 0; i < sim.cardCount(); ++i)
            sim.card(i).lastParameterFrame.clear();
        dialogs.answerForm([](QDialog& d) {
            auto& prompt = static_cast<TFMANA&>(d);
            prompt.Edit1->setText("735");
            prompt.Button1->Click();
            return prompt.modalResult();
        });
        dialogs.answerForm([entry](QDialog& d) {
            auto& set = static_cast<TF_SET1&>(d);
            EXPECT_EQ(set.ComboBox8->itemCount(), 3);
            set.ComboBox8->setItemIndex(entry);
            set.ComboBox8Change(qm::Sender::of(*set.ComboBox8));
            set.BitBtn8->Click();
            return qm::ModalResult::Cancel;
        });
        form_->menus->TBXItem16->click();
    }
    int simIndexOf(int foundIndex) const
    {
        for (int i = 0; i < sim.cardCount(); ++i)
            if (sim.card(i).name == FoundCards[static_cast<std::size_t>(foundIndex)].CardName)
                return i;
        return -1;
    }
};

TEST_F(HardwareUdp, TheBroadcastEntryReachesBothCardsAPickedCardOnlyItself)
{
    sendWithEntry(0);
    EXPECT_TRUE(form_->linkParts->lastResult.ok());
    for (int i = 0; i < sim.cardCount(); ++i)
        EXPECT_FALSE(sim.card(i).lastParameterFrame.isEmpty()) << i;

    for (const int entry : {1, 2}) {
        SCOPED_TRACE(entry);
        sendWithEntry(entry);
        EXPECT_TRUE(form_->linkParts->lastResult.ok());
        const int picked = simIndexOf(entry - 1);
        ASSERT_GE(picked, 0);
        for (int i = 0; i < sim.cardCount(); ++i)
            EXPECT_EQ(sim.card(i).lastParameterFrame.isEmpty(), i != picked) << i;
        const QByteArray frame = sim.card(picked).lastParameterFrame;
        ASSERT_EQ(frame.size(), 265);
        const auto ip = FoundCards[static_cast<std::size_t>(entry - 1)].Ip;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(static_cast<std::uint8_t>(frame[141 + k]), ip[static_cast<std::size_t>(k)]);
        EXPECT_EQ(frame[4], 2);   // LAN
    }
    EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();
    EXPECT_TRUE(dialogs.boxes().empty());
}

} // namespace

#else

TEST(HardwareUdp, NeedsTheMainWindowLibrary)
{
    GTEST_SKIP() << "built without the main window library";
}

#endif
