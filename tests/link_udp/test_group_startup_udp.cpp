// Start-up in multi-screen mode with a card on the LAN: the default project
// holds an animation whose file cannot be opened, so its load stops on a
// box, and the search the start-up began ends while that box is open. The
// group binding the end of the search makes (the first group's project
// opened) waits until the load has ended, and runs then. The box runs the
// event loop as a real modal box does. Runs only inside the private network
// namespace of scripts/netns-run.

#include <gtest/gtest.h>

#if defined(QINGMU_WINDOW_TESTS)

#include <QCoreApplication>
#include <QObject>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "groups/group_file.h"
#include "link/lan_search.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/project_file.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "platform/program_tree.h"
#include "platform/widgets/dialogs.h"
#include "window/link/window_link.h"
#include "support/model_fixture.h"
#include "support/sim_card.h"
#include "udp_window_fixture.h"

namespace {

namespace fs = std::filesystem;
using qm::test::waitUntil;

// The scripted boxes, except that a box naming a media file that cannot be
// opened stays open (runs the event loop) for as long as `whileOpen` says,
// as a modal box the operator has not answered yet does.
class BoxesThatStayOpen : public qm::ScriptedDialogs {
public:
    std::function<void()> whileOpen;

    qm::ModalResult messageBox(const qm::MessageBoxRequest& request) override
    {
        const qm::ModalResult answer = ScriptedDialogs::messageBox(request);
        if (whileOpen && request.text.find("File error 01") != std::string::npos)
            std::exchange(whileOpen, nullptr)();
        return answer;
    }
};

class GroupStartup : public qm::test::UdpWindowTest, public ::testing::WithParamInterface<int> {
protected:
    std::vector<qm::test::VirtualCard> cards() const override
    {
        qm::test::VirtualCard card = qm::test::lanCard(0x71, G("大厅屏"));
        card.group = G("南门");
        return {card};
    }

    int series() const { return GetParam(); }

    // One screen of the series under test on the LAN; program 1 holds
    // `areas` animation areas showing `file`.
    void saveProject(const fs::path& path, int areas, const fs::path& file)
    {
        resizeScreens(0);
        resizeScreens(1);
        ScreenCount = 1;
        xitongchushihuaxianshiping(1);
        TxianshipingProp& x = ScreenProps[0];
        x.WidthDots = 128;
        x.HeightDots = 32;
        x.CommMode = G("网口");
        x.CardFamily = series();
        ASSERT_TRUE(qm::test::saveAnimationProject(path, areas, [&](int) { return file; }));
    }
};

TEST_P(GroupStartup, TheGroupBindingWaitsForTheLoadItsSearchEndedIn)
{
    writePorts(std::to_string(localPort), std::to_string(sim.udpPort()));
    ASSERT_TRUE(qm::IniFile(root() / "SystemFiles" / "LedSkyview.ini").writeInteger("data", "duoji", 1));
    // The default project: two animations whose file is no GIF at all.
    const fs::path folder = root() / "素材";
    fs::create_directories(folder);
    const fs::path broken = folder / "坏动画.gif";
    std::ofstream(broken, std::ios::binary) << "no picture here";
    const fs::path startup = fs::path(ProjectFilesDir) / "Project1.vmp";
    saveProject(startup, 2, broken);
    // The group's own project: no area.
    const fs::path own = fs::path(ProjectFilesDir) / "南门节目.vmp";
    saveProject(own, 0, {});
    {
        qm::IniFile ini(root() / "SystemFiles" / "LedGroup.ini");
        ASSERT_TRUE(qm::groups::writeGroupList(ini, {{G("南门"), true}}));
        ASSERT_TRUE(ini.writeString(G("南门"), "GroupFile", qm::paths::toStored(own).value_or("")));
    }

    form_ = std::make_unique<TMAINForm>();
    form_->FormCreate();
    qm::link::LinkTimings& t = link().session.timings();
    tuneTimings(t);
    link().search.endTimer().setInterval(t.searchEndTickMs);
    bool searchEnded = false;
    QObject::connect(&link().search, &qm::link::LanSearch::searchEnded, [&] { searchEnded = true; });

    // While the load's box is open the search ends; what the window holds
    // then is noted before the operator answers.
    BoxesThatStayOpen boxes;
    qm::ScopedDialogs scoped(boxes);
    bool boxOpened = false;
    std::string groupWhileOpen, projectWhileOpen;
    boxes.whileOpen = [&] {
        boxOpened = true;
        EXPECT_TRUE(waitUntil([&] { return searchEnded; }));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        groupWhileOpen = CurGroupName;
        projectWhileOpen = ProjectFileName;
    };
    form_->show();
    ASSERT_TRUE(boxOpened);
    EXPECT_TRUE(searchEnded);
    EXPECT_EQ(groupWhileOpen, "");
    EXPECT_EQ(fs::path(projectWhileOpen), startup);

    // Once the load has ended, the binding runs: the group's project is open.
    ASSERT_TRUE(waitUntil([&] { return fs::path(ProjectFileName) == own; }));
    EXPECT_EQ(CurGroupName, G("南门"));
    ASSERT_EQ(ScreenProps.size(), 1u);
    EXPECT_EQ(ScreenProps[0].Programs[1].AreaCount, 0);
    EXPECT_TRUE(f().areaCells().empty());
    EXPECT_EQ(FoundCardCount, 1);
    // The default project was saved whole before the group's was opened.
    ASSERT_TRUE(LoadProjectfile(startup.string()).ok());
    EXPECT_EQ(ScreenProps[0].Programs[1].AreaCount, 2);
    EXPECT_EQ(ScreenProps[0].Programs[1].AreaFile[2], G(broken.string()));
    for (const std::string& text : boxes.boxTexts())
        EXPECT_EQ(text, G("File error 01。 ") + G(broken.string())) << qm::gbk::toUtf8(text);
}

INSTANTIATE_TEST_SUITE_P(Series, GroupStartup, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& i) { return "series" + std::to_string(i.param); });

} // namespace

#endif
