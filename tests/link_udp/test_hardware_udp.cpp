// The hardware settings dialog's send over UDP to two cards of the
// simulated card: the broadcast entry reaches both, a picked card only
// itself, and the frame carries the picked card's address. Runs only inside
// the private network namespace of scripts/netns-run.

#include <gtest/gtest.h>

#if defined(QINGMU_WINDOW_TESTS)

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "link/classic_frames.h"
#include "window/link/manager_form.h"
#include "window/link/settings_form.h"
#include "window/link/wan_form.h"
#include "window/link/window_link.h"
#include "window/menu_parts.h"
#include "model/globals.h"
#include "platform/gbk.h"
#include "support/sim_card.h"
#include "udp_window_fixture.h"

namespace {

// Runs against two simulated cards found by a real search. Each send goes through the dialogs the
// operator would use, and each simulated card keeps the parameter frame that reached it, so a test
// reads off who was addressed.
class HardwareUdp : public qm::test::UdpWindowTest {
protected:
    void SetUp() override
    {
        UdpWindowTest::SetUp();
        if (ready())
            startAndFindEveryCard();
    }

    // The names must differ, since simIndexOf tells the cards apart by name alone.
    std::vector<qm::test::VirtualCard> cards() const override
    {
        return {qm::test::lanCard(0x61, "card97"), qm::test::lanCard(0x62, "card98")};
    }

    // Opens the settings, picks `entry` in the dialog's found-screen list and sends.
    void sendWithEntry(int entry)
    {
        // Emptied before each send, so a frame found afterwards can only come from this one.
        for (int i = 0; i < sim.cardCount(); ++i)
            sim.card(i).lastParameterFrame.clear();
        // Both answers are queued before the click that opens the dialogs, in the order they
        // appear: the prompt first, then the settings.
        dialogs.answerForm([](QDialog& d) {
            auto& prompt = static_cast<TFMANA&>(d);
            prompt.Edit1->setText("735");
            prompt.Button1->Click();
            return prompt.modalResult();
        });
        dialogs.answerForm([entry](QDialog& d) {
            auto& set = static_cast<TF_SET1&>(d);
            // The broadcast entry plus one for each of the two found cards; entry n above 0 stands
            // for FoundCards[n - 1].
            EXPECT_EQ(set.ComboBox8->itemCount(), 3);
            set.ComboBox8->setItemIndex(entry);
            set.ComboBox8Change(qm::Sender::of(*set.ComboBox8));
            set.BitBtn8->Click();
            return qm::ModalResult::Cancel;
        });
        form_->menus->TBXItem16->click();
    }
    // The found list need not be in the order of the simulated cards, so the name links the two.
    // Gives -1 if no card has that name, which the caller must rule out before indexing.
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
        // Holds both ways: the picked card must have a frame and the other must still be empty.
        // With card 0 picked, i = 0 expects false and i = 1 expects true.
        for (int i = 0; i < sim.cardCount(); ++i)
            EXPECT_EQ(sim.card(i).lastParameterFrame.isEmpty(), i != picked) << i;
        const QByteArray frame = sim.card(picked).lastParameterFrame;
        // Stops the test on a wrong length, as the checks below read bytes 4 and 141 to 144.
        ASSERT_EQ(frame.size(), 265);
        const auto ip = FoundCards[static_cast<std::size_t>(entry - 1)].Ip;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(static_cast<std::uint8_t>(frame[141 + k]), ip[static_cast<std::size_t>(k)]);
        EXPECT_EQ(frame[4], 2);   // LAN
    }
    EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();
    EXPECT_TRUE(dialogs.boxes().empty());
}

// Cards that answer a search from a thread of their own, at once, as cards
// on a network answer while the window is still busy with what follows the
// search. The replies go to the program's listener port.
class PromptCards {
public:
    // The replies are built before the thread starts, so the thread only reads them. If the socket
    // cannot be set up, no thread runs and port() stays 0, which the caller checks.
    PromptCards(std::vector<qm::test::VirtualCard> cards, quint16 replyPort)
    {
        for (const qm::test::VirtualCard& c : cards)
            replies_.push_back(qm::test::lanSearchReply(c));
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        // The zeroed port lets the system choose a free one; getsockname then tells which.
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_ANY);
        socklen_t length = sizeof at;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &length) != 0)
            return;
        port_ = ntohs(at.sin_port);
        thread_ = std::thread([this, replyPort] { answer(replyPort); });
    }
    ~PromptCards()
    {
        // The order matters: the thread leaves its loop within about one poll timeout, and the
        // socket is closed only after the join because the thread uses it until then.
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
    }
    // The running thread holds a pointer to this object, and the object owns the socket, so it can
    // be neither copied nor moved.
    PromptCards(const PromptCards&) = delete;
    PromptCards& operator=(const PromptCards&) = delete;

    quint16 port() const { return port_; }
    int searches() const { return searches_; }

private:
    void answer(quint16 replyPort)
    {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The timeout lets the loop look at stop_ again even when nothing arrives; a timeout
            // and an error are both just tried again.
            if (::poll(&p, 1, 50) <= 0)
                continue;
            std::uint8_t d[512];
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t n = ::recvfrom(fd_, d, sizeof d, 0, reinterpret_cast<sockaddr*>(&from), &length);
            // Only an 18-byte datagram starting AB FF counts as a search. The buffer is larger
            // than that, so a longer datagram is not cut down to a match.
            if (n != 18 || d[0] != 0xAB || d[1] != 0xFF)
                continue;
            // The sender's address is kept but its port replaced, so the replies reach the
            // listener whichever port the search left from.
            from.sin_port = htons(replyPort);
            for (const QByteArray& r : replies_)
                ::sendto(fd_, r.constData(), static_cast<std::size_t>(r.size()), 0, reinterpret_cast<sockaddr*>(&from),
                         sizeof from);
            // One per search, not per reply: two cards answering one search add 1.
            ++searches_;
        }
    }

    std::vector<QByteArray> replies_;
    int fd_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
    // Written by one thread and read by the other, hence atomic.
    std::atomic<bool> stop_{false};
    std::atomic<int> searches_{0};
};

// No simulated cards here: PromptCards answers in their place.
class EthernetSettingsUdp : public qm::test::UdpWindowTest {
protected:
    std::vector<qm::test::VirtualCard> cards() const override { return {}; }
};

// "以太网设置" of the hardware dialog searches and shows the Ethernet
// dialog: the cards that answered that search at once fill its list,
// without waiting for another search.
TEST_F(EthernetSettingsUdp, TheCardsThatAnswerItsSearchFillTheList)
{
    const PromptCards cards({qm::test::lanCard(0x71, G("东门屏")), qm::test::lanCard(0x72, G("西门屏"))}, localPort);
    ASSERT_NE(cards.port(), 0);
    // Set before the start, so that the start-up search already goes to the PromptCards port.
    writePorts(std::to_string(localPort), std::to_string(cards.port()));
    startOnLan();
    // The start-up search has to be answered first, or it would be mixed up with the one counted
    // below.
    ASSERT_TRUE(qm::test::waitUntil([&] { return form_->linkParts->wanForm->CheckListBox1->itemCount() == 2; }));
    const int searchesBefore = cards.searches();

    // Stays -1 if the Ethernet dialog never opens, which fails the check on the count.
    int listed = -1;
    std::vector<std::string> names;
    dialogs.answerForm([](QDialog& d) {
        auto& prompt = static_cast<TFMANA&>(d);
        prompt.Edit1->setText("735");
        prompt.Button1->Click();
        return prompt.modalResult();
    });
    // The click opens the third dialog from inside this answer, so the next answer runs before
    // this one returns.
    dialogs.answerForm([](QDialog& d) {
        auto& set = static_cast<TF_SET1&>(d);
        EXPECT_TRUE(set.Button1->isVisibleTo(&set));
        set.Button1->Click();
        return qm::ModalResult::Cancel;
    });
    dialogs.answerForm([&](QDialog& d) {
        auto& wan = static_cast<TWan_Form&>(d);
        // The outcome of the wait is not checked here; too few entries show up in `listed`.
        qm::test::waitUntil([&] { return wan.CheckListBox1->itemCount() == 2; });
        listed = wan.CheckListBox1->itemCount();
        for (int i = 0; i < listed; ++i)
            names.push_back(wan.CheckListBox1->item(i));
        return qm::ModalResult::Cancel;
    });
    form_->menus->TBXItem16->click();

    // Exactly one more search: the list was filled by the replies to that one.
    EXPECT_EQ(cards.searches(), searchesBefore + 1);
    EXPECT_EQ(listed, 2);
    // The cards may be listed in either order; sorted by bytes, 东门屏 comes before 西门屏.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{G("东门屏"), G("西门屏")}));
    EXPECT_TRUE(form_->linkParts->udp.isListening());
    EXPECT_TRUE(dialogs.boxes().empty());
}

} // namespace

#else

// Keeps a build without the window library reporting a skipped test instead of none at all.
TEST(HardwareUdp, NeedsTheMainWindowLibrary)
{
    GTEST_SKIP() << "built without the main window library";
}

#endif
