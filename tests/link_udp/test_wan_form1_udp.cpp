// The extended Ethernet configuration form over real UDP sockets, against
// two virtual cards: its search fills the list, the tree and the drop-down,
// every way of picking shows the card, the configuration carries the box
// values at their offsets and searches again, the restart goes to the picked
// card, and closing writes the ports. Runs only inside the private network
// namespace of scripts/netns-run.

#include <gtest/gtest.h>

// This binary needs the main window's library (qm_mainform) linked in.
#if defined(QINGMU_WINDOW_TESTS)

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "link/link_texts.h"
#include "window/link/wan_form.h"
#include "window/link/wan_form1.h"
#include "window/link/window_link.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/dock_parts.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "support/sim_card.h"
#include "udp_window_fixture.h"

namespace {

using qm::test::LoggedFrame;
using qm::test::VirtualCard;
using qm::test::waitUntil;

// Opens the form on two found cards. Tests address a card in two ways: east is its place in
// FoundCards and may change with every search, while sim.card(0) is always the same card, the
// first one cards() returns.
class WanForm1 : public qm::test::UdpWindowTest {
protected:
    std::vector<VirtualCard> cards() const override
    {
        VirtualCard east = qm::test::lanCard(0, G("东门屏"));
        // Six different bytes, so a frame that carries the wrong part of the id, or the right part
        // shifted, cannot match the expected values.
        east.id = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
        return {east, qm::test::lanCard(0x52, G("二号屏"))};
    }

    void SetUp() override
    {
        // A fatal failure or a skip inside the base SetUp returns only from that function, so
        // ready() is asked before going on, and again after the first search.
        UdpWindowTest::SetUp();
        if (!ready())
            return;
        startAndFindEveryCard();
        if (!ready())
            return;
        form1 = link().wanForm1;
        ASSERT_NE(form1, nullptr);
        // The widgets are filled as replies come in, so the form is shown only when both cards
        // stand in all three.
        ASSERT_TRUE(waitUntil([&] { return listed(2); }));
        form1->FormShow();
        // The place is looked up by name, so the tests do not depend on which card answered first.
        east = indexOf(G("东门屏"));
        ASSERT_GE(east, 0);
        // Drops the frames of the opening search, so each test counts its own from zero.
        sim.clearLog();
    }

    // The list, the tree and the drop-down all hold n cards.
    bool listed(int n) const
    {
        return form1->CheckListBox1->itemCount() == n && form1->ComboBox1->itemCount() == n &&
               form1->RzCheckTree1->Items().count() == n;
    }
    static int indexOf(const std::string& name)
    {
        // Stops at FoundCardCount, because entries past it do not count as found. Of two equal
        // names the first wins, and an unknown name gives -1, which callers must check before
        // indexing.
        for (int i = 0; i < FoundCardCount; ++i)
            if (FoundCards[static_cast<std::size_t>(i)].CardName == name)
                return i;
        return -1;
    }
    // The pointers lead into the simulator's own log, so use them before it is cleared or grows.
    std::vector<const LoggedFrame*> logged(LoggedFrame::Kind kind) const
    {
        std::vector<const LoggedFrame*> out;
        for (const LoggedFrame& frame : sim.log())
            if (frame.kind == kind)
                out.push_back(&frame);
        return out;
    }
    // Goes through uint8_t because a plain char may be signed: 0x80 would otherwise compare as
    // -128. The range is not checked here, so raw must hold at least from + count bytes.
    static std::vector<int> bytes(const QByteArray& raw, int from, int count)
    {
        std::vector<int> out;
        for (int i = from; i < from + count; ++i)
            out.push_back(static_cast<std::uint8_t>(raw[i]));
        return out;
    }
    void pickFromList(int i)
    {
        // The row is set before the handler runs, so the handler finds it selected, as after a
        // real click.
        form1->CheckListBox1->setItemIndex(i);
        form1->CheckListBox1Click(qm::Sender::of(*form1->CheckListBox1));
    }
    void setBoxes(const std::vector<std::pair<qm::TEdit*, std::string>>& boxes)
    {
        for (const auto& [box, text] : boxes)
            box->setText(text);
    }

    TWan_Form1* form1 = nullptr;
    int east = -1;
};

TEST_F(WanForm1, ShowSearchAndTheThreeWaysOfPicking)
{
    // Show: the ports in their boxes, the English captions.
    EXPECT_EQ(form1->PortEdit->Text(), std::to_string(localPort));
    EXPECT_EQ(form1->ServerEdit->Text(), std::to_string(sim.udpPort()));
    EXPECT_EQ(form1->Caption(), "Lan Setting");
    EXPECT_EQ(form1->Button3->Caption(), "Root Screen");
    EXPECT_EQ(UILanguage, 3);
    EXPECT_TRUE(link().udp.isListening());

    // Search: everything emptied at once, the request asks for the groups.
    link().search.SearchActive = 0;
    // Old text is put in on purpose: a box that was empty anyway would not show that the search
    // clears it.
    f().screenPanel->Memo1->setText(G("上次的记录"));
    form1->Edit1->setText(G("旧名字"));
    form1->Button1->Click();
    // These checks come straight after the click, before waitUntil gives the replies a chance to
    // be handled, so they see the emptied state and not the refilled one.
    EXPECT_EQ(FoundCardCount, 0);
    EXPECT_TRUE(listed(0));
    EXPECT_EQ(form1->Edit1->Text(), "");
    EXPECT_EQ(f().screenPanel->Memo1->Text(), "");
    EXPECT_EQ(f().docks->ComboBox1->Items(), std::vector<std::string>{SNotConnected});
    EXPECT_EQ(link().search.SearchActive, 0);
    ASSERT_TRUE(waitUntil([&] { return logged(LoggedFrame::Kind::Search).size() == 1; }));
    const QByteArray& request = logged(LoggedFrame::Kind::Search)[0]->raw;
    EXPECT_EQ(bytes(request, 2, 2), (std::vector<int>{0x10, 1}));   // English, groups
    ASSERT_TRUE(waitUntil([&] { return listed(2); }));
    // The search rebuilt the list, so the index from SetUp may no longer hold.
    east = indexOf(G("东门屏"));
    ASSERT_GE(east, 0);

    // Written straight into the found card's record, so that the boxes checked after each pick
    // have known, distinct values.
    Tit& card = FoundCards[static_cast<std::size_t>(east)];
    card.Model = "VM-8";
    card.MyIp = "192.168.1.7";
    card.TcpPort = 5005;
    card.HttpPort = 8080;
    card.LoginNo = 888;
    struct Way {
        const char* name;
        std::function<void()> pick;
        // Picking in the list or the drop-down puts the card's name in Edit1; picking in the tree
        // leaves it empty.
        bool showsName;
    };
    const std::vector<Way> ways = {
        {"list", [&] { pickFromList(east); }, true},
        {"drop-down",
         [&] {
             form1->ComboBox1->setItemIndex(east);
             form1->ComboBox1Change(qm::Sender::of(*form1->ComboBox1));
         },
         true},
        {"tree",
         [&] {
             form1->RzCheckTree1->setSelected(form1->RzCheckTree1->Items().itemAt(east));
             form1->RzCheckTree1MouseDown(qm::Sender::of(*form1->RzCheckTree1), qm::MouseButton::Left, 0, 1, 1);
         },
         false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Every trace of the previous pick is wiped, so each way has to fill the boxes by its own
        // handler.
        form1->Edit1->setText({});
        form1->ComboBox1->setItemIndex(-1);
        form1->RzCheckTree1->setSelected(nullptr);
        // With two cards, 1 - east is the other one, so the handler must really change the index.
        form1->SelectedCardIndex = 1 - east;
        way.pick();
        EXPECT_EQ(form1->SelectedCardIndex, east);
        EXPECT_EQ(form1->e_id->Text(), "00-11-22-33-44-55");
        EXPECT_EQ(form1->e_model->Text(), "VM-8");
        EXPECT_EQ(form1->e_ip1->Text() + "." + form1->e_ip4->Text(), "127.1");
        EXPECT_EQ(form1->e_myip->Text(), "192.168.1.7");
        EXPECT_EQ(form1->e_tcp->Text() + "/" + form1->e_http->Text() + "/" + form1->e_pw->Text(), "5005/8080/888");
        EXPECT_EQ(form1->Edit1->Text(), way.showsName ? G("东门屏") : "");
        EXPECT_TRUE(form1->Button2->isEnabled());
        // The tree and the drop-down follow the pick.
        ASSERT_NE(form1->RzCheckTree1->Selected(), nullptr);
        EXPECT_EQ(form1->RzCheckTree1->Selected()->AbsoluteIndex(), east);
        if (std::string(way.name) == "tree") {
            EXPECT_EQ(form1->ComboBox1->ItemIndex(), east);
        }
    }

    // A pick past the found cards shows nothing new.
    form1->e_id->setText("-");
    // The widgets keep their two rows while the count drops to 1, so row 1 now lies past the last
    // valid index, 0. The drop-down's -1 below tries the other end. The "-" must survive both.
    FoundCardCount = 1;
    form1->RzCheckTree1->setSelected(form1->RzCheckTree1->Items().itemAt(1));
    form1->RzCheckTree1MouseDown(qm::Sender::of(*form1->RzCheckTree1), qm::MouseButton::Left, 0, 1, 1);
    form1->ComboBox1->setItemIndex(-1);
    form1->ComboBox1Change(qm::Sender::of(*form1->ComboBox1));
    EXPECT_EQ(form1->e_id->Text(), "-");
    EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(WanForm1, ConfigureSendsTheBoxesAndSearchesAgain)
{
    // The twelve-digit id as the operator may type it, and as the card gives it.
    for (const std::string idText : {"001122334455", "00-11-22-33-44-55"}) {
        SCOPED_TRACE(idText);
        // On the second round this waits for the search started at the end of the first. The click
        // empties the lists at once, so two listed cards mean both have answered again.
        ASSERT_TRUE(waitUntil([&] { return listed(2); }));
        east = indexOf(G("东门屏"));
        pickFromList(east);
        form1->ComboBox2->setItemIndex(2);
        // The numbers differ from box to box as far as possible, so that a swapped offset shows.
        // The octets not set here keep what the pick filled in, which is why 127, 0, 0 precede the
        // 9 in the frame.
        setBoxes({{form1->e_id, idText}, {form1->Edit1, G("东门新屏")}, {form1->e_ip4, "9"},
                  {form1->Edit4, "45"}, {form1->Edit6, "8001"}, {form1->Edit5, "10"}, {form1->Edit7, "1"},
                  {form1->Edit8, "2"}, {form1->Edit9, "3"}, {form1->Edit11, "1"}, {form1->Edit12, "2"},
                  {form1->Edit13, "3"}, {form1->Edit14, "4"}, {form1->Edit15, "5"}, {form1->Edit16, "6"},
                  {form1->Edit10, "90"}});
        sim.clearLog();
        form1->Button2->Click();

        // One click gives two frames, the configuration and the search after it, and the checks
        // below rely on that order.
        ASSERT_TRUE(waitUntil([&] { return sim.log().size() == 2; }));
        const LoggedFrame& config = sim.log()[0];
        ASSERT_EQ(config.kind, LoggedFrame::Kind::Config);
        const QByteArray& d = config.raw;
        // A fatal check, because the reads that follow go as far as offset 105 and bytes() does
        // not test the size.
        ASSERT_EQ(d.size(), 278);
        // Only the last four id bytes travel, 22-33-44-55, and both spellings of the id must give
        // the same four.
        EXPECT_EQ(bytes(d, 9, 4), (std::vector<int>{0x22, 0x33, 0x44, 0x55}));
        EXPECT_EQ(bytes(d, 13, 4), (std::vector<int>{127, 0, 0, 9}));
        // The drop-down's index 2, then 45 from Edit4, then the high byte of the port in Edit6.
        // The low byte stands apart at offset 105: 0x1F x 256 + 0x41 = 7936 + 65 = 8001.
        EXPECT_EQ(bytes(d, 89, 3), (std::vector<int>{2, 45, 0x1F}));
        EXPECT_EQ(bytes(d, 92, 4), (std::vector<int>{10, 1, 2, 3}));
        EXPECT_EQ(bytes(d, 96, 6), (std::vector<int>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(bytes(d, 102, 1), std::vector<int>{90});
        EXPECT_EQ(bytes(d, 105, 1), std::vector<int>{0x41});   // 8001 = 0x1F41
        // The index here is the simulator's, not east: the card whose id matches answers and the
        // other stays quiet.
        EXPECT_EQ(config.answeredBy, std::vector<int>{0});
        EXPECT_EQ(sim.card(0).name, G("东门新屏"));
        // The new search goes out right after.
        EXPECT_EQ(sim.log()[1].kind, LoggedFrame::Kind::Search);
        EXPECT_EQ(currentScreen().IpAddr[4], 9);
        ASSERT_TRUE(waitUntil([&] { return listed(2) && indexOf(G("东门新屏")) >= 0; }));
        // The old name is put back and searched for again, so the next spelling of the id starts
        // from the same list and indexOf finds the card.
        sim.card(0).name = G("东门屏");
        form1->Button1->Click();
    }
    EXPECT_EQ(sim.card(0).configurations, 2);
    EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(WanForm1, ABoxThatCannotBeSentSendsNothing)
{
    struct Case {
        const char* what;
        // A function and not a pointer, so the box is looked up through form1 each time it is
        // needed.
        std::function<qm::TEdit*()> box;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"id of five pairs", [&] { return form1->e_id; }, "0011223344"},
        {"id with a stray letter", [&] { return form1->e_id; }, "00112233445X"},
        {"IP octet above 255", [&] { return form1->e_ip1; }, "300"},
        {"server port above 65535", [&] { return form1->Edit6; }, "70000"},
        {"heartbeat not a number", [&] { return form1->Edit4; }, G("三十")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pick refills the id and IP boxes from the found card, so a bad text left by the case
        // before does not carry over.
        pickFromList(east);
        // Kept to show that a refused text does not end up as the card's id.
        const std::string storedId = FoundCards[static_cast<std::size_t>(east)].CardId;
        c.box()->setText(c.text);
        sim.clearLog();
        form1->Button2->Click();
        EXPECT_EQ(FoundCardCount, 2);   // no new search either
        // Datagrams from one socket over loopback arrive in order: a search
        // sent now is the first thing the cards hear.
        form1->Button1->Click();
        ASSERT_TRUE(waitUntil([&] { return !sim.log().empty(); }));
        // Had the refused configuration gone out, it would stand here ahead of the search.
        EXPECT_EQ(sim.log()[0].kind, LoggedFrame::Kind::Search);
        ASSERT_TRUE(waitUntil([&] { return listed(2); }));
        east = indexOf(G("东门屏"));
        EXPECT_EQ(FoundCards[static_cast<std::size_t>(east)].CardId, storedId);
        // Edit6 and Edit4 get sendable values again by hand; otherwise the next case could be
        // refused because of the wrong box.
        c.box()->setText(c.box() == form1->Edit6 ? "1200" : c.box() == form1->Edit4 ? "30" : "");
    }
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(WanForm1, RestartGoesToThePickedCardOrSaysNoneWasFound)
{
    pickFromList(east);
    form1->Button3->Click();
    ASSERT_TRUE(waitUntil([&] { return logged(LoggedFrame::Kind::Restart).size() == 1; }));
    // Nine fixed bytes, then the last four bytes of the picked card's id, at the same offset 9 as
    // in the configuration frame.
    EXPECT_EQ(bytes(logged(LoggedFrame::Kind::Restart)[0]->raw, 0, 13),
              (std::vector<int>{0xAB, 0x00, 0x0A, 0x80, 'V', 'E', 'L', 'M', 'O', 0x22, 0x33, 0x44, 0x55}));
    EXPECT_EQ(sim.card(0).restarts, 1);
    EXPECT_EQ(sim.card(1).restarts, 0);
    EXPECT_TRUE(dialogs.boxes().empty());

    // Nothing answers the next search: the restart has no card to name.
    for (int i = 0; i < sim.cardCount(); ++i)
        sim.card(i).knobs.silent = true;
    form1->Button1->Click();
    ASSERT_EQ(FoundCardCount, 0);
    // Waits until this search has reached the log before clearing it. Arriving later, it would
    // pass for the search sent after the restart and the check on the first frame would prove
    // nothing.
    ASSERT_TRUE(waitUntil([&] { return logged(LoggedFrame::Kind::Search).size() == 1; }));
    sim.clearLog();
    form1->Button3->Click();
    // A search sent after it is the first thing the cards hear.
    form1->Button1->Click();
    ASSERT_TRUE(waitUntil([&] { return !sim.log().empty(); }));
    EXPECT_EQ(sim.log()[0].kind, LoggedFrame::Kind::Search);
    // One box for the one refused restart; the two searches that found nobody add none.
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].request.text, "The network did not display");
    EXPECT_EQ(f().docks->Panel8->Caption(), "The network did not display");
    EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();
}

TEST_F(WanForm1, CloseWritesBothPorts)
{
    form1->PortEdit->setText("1300");
    form1->ServerEdit->setText("1301");
    form1->reject();   // however the form closes
    const std::filesystem::path file = root() / "SystemFiles" / "LedSkyview.ini";
    const qm::IniFile ini(file);
    EXPECT_EQ(ini.readString("data", "port", ""), "1300");
    EXPECT_EQ(ini.readString("data", "yuanPort", ""), "1301");
    // The key the settings had is updated, not written a second time.
    std::ifstream in(file, std::ios::binary);
    // Read as raw text, because a lookup through IniFile returns one value and would not reveal a
    // second line with the same key.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Lowered so that the same key written in another case counts as well. The unsigned char
    // parameter matters, since tolower is undefined for the negative values a byte above 127 may
    // have as a plain char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    // Must come with the next check: with no such key both searches there would return npos and
    // compare equal.
    EXPECT_NE(text.find("yuanport="), std::string::npos) << text;
    // The first and the last occurrence are at the same place, so there is exactly one.
    EXPECT_EQ(text.find("yuanport="), text.rfind("yuanport=")) << text;
    EXPECT_TRUE(dialogs.boxes().empty());
}

} // namespace

#else

// Keeps one test in a binary built without the window library, so that it reports a skip with its
// reason.
TEST(WanForm1, NeedsTheMainWindowLibrary)
{
    GTEST_SKIP() << "built without the main window library";
}

#endif
