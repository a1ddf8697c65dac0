// The window's download to a card of the newer family on the serial line:
// the export files written to ProjectFiles/velmo, the three blocks received
// by the simulated card equal to those files, and a silent card reported as
// a failure, never as done.

#include <gtest/gtest.h>

#include <filesystem>

#include "window/link/window_link.h"
#include "mainform_fixture.h"
#include "window/main/editor_renderers.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "support/model_fixture.h"
#include "support/pn_sim_card.h"

namespace {

namespace fs = std::filesystem;
using qm::test::MainFormFixture;

class PnWindowDownload : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        if (HasFatalFailure())
            return;
        startWindow();
        form().setRenderers(std::make_unique<EditorRenderers>());
        TMAINForm::LinkParts& link = *form().linkParts;
        link.serial.setSystemPortsListed(false);
        link.session.timings().serialPageTimeoutMs = 3000;
        link.session.timings().retrySettleMs = 0;
        path = card.startSerial();
        ASSERT_FALSE(path.isEmpty());
        link.serial.addExtraPort(path);
        form().fillPortList();

        qm::TTreeModel& items = form().RzCheckTree1->Items();
        form().ClearXianshiping();
        items.clear();
        resizeScreens(0);
        resizeScreens(1);
        ScreenCount = 1;
        xitongchushihuaxianshiping(1);
        TxianshipingProp& x = ScreenProps[0];
        x.WidthDots = 128;
        x.HeightDots = 32;
        x.CardAddress = 2;
        x.CardFamily = 2;
        CardSeries = 2;
        x.ComPort = path.toStdString();
        x.ProgramCount = 1;
        chushihuajiemu(1, 1);
        qm::TTreeNode* screenNode = items.addChild(nullptr, x.ScreenName);
        TjiemuProp& j = x.Programs[1];
        j.ProgramName = G("节目1");
        j.AreaCount = 1;
        qm::TTreeNode* programNode = items.addChild(screenNode, j.ProgramName);
        initAreaForType(1, 1, 1, STypeSingleLine);
        j.AreaType[1] = STypeSingleLine;
        j.AreaName[1] = G("单行文字-1");
        j.AreaWidth[1] = 128;
        j.AreaHeight[1] = 32;
        j.AreaText[1] = G("欢迎光临");
        items.addChild(programNode, j.AreaName[1]);
        form().RzCheckTree1->setSelected(programNode);
        form().RzCheckTree1MouseDown(form().self());
    }

    qm::test::PnSimCard card{2};
    QString path;
};

TEST_F(PnWindowDownload, TheCardReceivesWhatTheExportFilesHold)
{
    form().TBXItem7->click();
    EXPECT_TRUE(form().lastDownload.done) << qm::gbk::toUtf8(form().lastDownload.message);
    EXPECT_TRUE(card.problems().empty());
    const fs::path velmo = qm::paths::projectFilesDir() / "velmo";
    const std::string vm = qm::test::readFile(velmo / "PQ003.vm");
    const std::string vmp = qm::test::readFile(velmo / "PQ003.vmp");
    ASSERT_FALSE(vm.empty());
    ASSERT_EQ(card.blocks().size(), 3u);
    EXPECT_EQ(std::string(card.blocks()[0].begin(), card.blocks()[0].end()) +
                  std::string(card.blocks()[2].begin(), card.blocks()[2].end()),
              vmp);
    EXPECT_EQ(std::string(card.blocks()[1].begin(), card.blocks()[1].end()), vm);
}

TEST_F(PnWindowDownload, ASilentCardIsNoSuccess)
{
    form().linkParts->session.timings().serialPageTimeoutMs = 200;
    card.loseFrame = [](int) { return true; };
    form().TBXItem7->click();
    EXPECT_FALSE(form().lastDownload.done);
    EXPECT_NE(form().lastDownload.message.find(SScreenAddrPrefix), std::string::npos);
}

} // namespace
