// A program with a subtitle area and an image-text area downloaded end to
// end over the serial line (the simulated card on a pseudo-terminal),
// series 0 and 1: every page of both areas that the card rebuilt shows the
// area's work bitmap as the image code lights the colour planes.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "link/window_link.h"
#include "mainform_fixture.h"
#include "mainwindow/editor_renderers.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "support/card_rebuild.h"
#include "support/rich_programs.h"
#include "support/sim_card.h"

namespace {

namespace fs = std::filesystem;
using qm::test::MainFormFixture;
using qm::test::SimCard;
using qm::test::VirtualCard;

class RichDownload : public MainFormFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        if (HasFatalFailure())
            return;
        startWindow();
        f().setRenderers(std::make_unique<EditorRenderers>());
        TMAINForm::LinkParts& link = *f().linkParts;
        link.serial.setSystemPortsListed(false);
        // The card answers at once; the program's own generous time-outs stay.
        link.session.timings().serialEarliestReplyMs = 0;
        link.session.timings().retrySettleMs = 0;
        VirtualCard c;
        c.cardAddress = 2;
        sim.addCard(c);
        path = sim.openPty();
        ASSERT_FALSE(path.isEmpty());
        link.serial.addExtraPort(path);
        f().fillPortList();
    }

    TMAINForm& f() { return form(); }
    int series() const { return GetParam(); }

    // Screen 1 (address 2, 128 x 32, three colours) on the serial port:
    // program 1 with the subtitle and the image-text area, program 2 with a
    // text area, which the operator looks at.
    void project()
    {
        const fs::path docs = root() / "docs";
        ASSERT_TRUE(qmtest::makeRichDocuments(docs));
        qm::TTreeModel& items = f().RzCheckTree1->Items();
        f().ClearXianshiping();
        items.clear();
        resizeScreens(0);
        resizeScreens(1);
        ScreenCount = 1;
        xitongchushihuaxianshiping(1);
        TxianshipingProp& x = ScreenProps[0];
        x.WidthDots = 128;
        x.HeightDots = 32;
        x.ColorTypeText = SThreeColor;
        x.CardAddress = 2;
        x.CardFamily = series();
        CardSeries = series();
        x.ComPort = path.toStdString();
        areas = qmtest::fillRichPrograms(x, items, docs, "TEXT");
        f().RzCheckTree1->setSelected(areas.programNodes[1]);
        f().RzCheckTree1MouseDown(f().self());
    }

    SimCard sim;
    QString path;
    qmtest::MediaPrograms areas;
};

TEST_P(RichDownload, TheCardShowsEveryPageOfTheSubtitleAndTheImageText)
{
    project();
    if (HasFatalFailure())
        return;
    f().TBXItem7->click();
    const TMAINForm::GeneratedDownload& g = f().generated;
    ASSERT_TRUE(g.ok()) << qm::gbk::toUtf8(g.refusal);
    ASSERT_TRUE(dialogs.boxes().empty()) << qm::gbk::toUtf8(dialogs.boxes().front().request.text);
    EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();
    EXPECT_TRUE(f().lastDownload.done);
    const qm::test::CardRebuild& card = sim.card(0).rebuilt;
    ASSERT_TRUE(card.complete());
    ASSERT_EQ(card.image(), g.image);
    EXPECT_TRUE(qmtest::richAreasShow(card.image(), card.table(), areas));
}

INSTANTIATE_TEST_SUITE_P(Series, RichDownload, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Series" + std::to_string(info.param); });

} // namespace
