// What the window shows the operator about colours, pictures and progress:
// the swatches of the colour menus, the area thumbnails in the cells, the
// download's progress window beside the boxes a download shows, and the
// progress of the serial-port search.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "window/canvas/cellbmp.h"
#include "link/port_finder.h"
#include "window/link/window_link.h"
#include "mainform_fixture.h"
#include "one_screen_project.h"
#include "window/link/download_commands.h"
#include "window/main/editor_renderers.h"
#include "window/link/progress_form.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "support/sim_card.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/clockmedia/clock_panel_parts.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"
#include "window/text/text_panel_parts.h"

namespace {

namespace fs = std::filesystem;
using qm::test::MainFormFixture;
using qm::test::SimCard;
using qm::test::VirtualCard;

// ---------------------------------------------------------------------------
// Colour menus.

class ColourMenus : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        if (HasFatalFailure())
            return;
        startWindow();
        form().setRenderers(std::make_unique<EditorRenderers>(form().panels));
    }
};

// Every item naming a plain colour shows a swatch of that colour: the
// palette's entry for it, converted for the screen.
TEST_F(ColourMenus, EverySwatchShowsTheColourItsItemNames)
{
    const std::map<std::string, int> paletteEntry = {
        {G("红色"), 16}, {G("绿色"), 11}, {G("黄色"), 26}, {G("蓝色"), 13},
        {G("紫红色"), 24}, {G("水绿色"), 28}, {G("白色"), 39},
    };
    TMAINForm& f = form();
    const std::pair<const char*, qm::TTBXSubmenuItem*> menus[] = {
        {"text", f.textPanel->TBXSubmenuItem39},           {"program border", f.menus->TBXSubmenuItem9},
        {"area border", f.menus->TBXSubmenuItem64},    {"background", f.menus->TBXSubmenuItem69},
        {"clock text", f.clockPanels->TBXSubmenuItem15},     {"clock date", f.clockPanels->TBXSubmenuItem11},
        {"clock week", f.clockPanels->TBXSubmenuItem16},     {"clock time", f.clockPanels->TBXSubmenuItem18},
        {"dial text", f.clockPanels->TBXSubmenuItem26},      {"dial date", f.clockPanels->TBXSubmenuItem20},
        {"dial week", f.clockPanels->TBXSubmenuItem22},      {"dial time", f.clockPanels->TBXSubmenuItem24},
        {"dial 3-6-9", f.clockPanels->TBXSubmenuItem28},     {"hour marks", f.clockPanels->TBXSubmenuItem30},
        {"minute marks", f.clockPanels->TBXSubmenuItem32},   {"hour hand", f.clockPanels->TBXSubmenuItem34},
        {"minute hand", f.clockPanels->TBXSubmenuItem36},    {"second hand", f.clockPanels->TBXSubmenuItem38},
        {"countdown text", f.clockPanels->TBXSubmenuItem47}, {"countdown time", f.clockPanels->TBXSubmenuItem49},
    };
    const std::string borderSuffix = G("边框");
    for (const auto& [what, menu] : menus) {
        SCOPED_TRACE(what);
        int swatches = 0;
        for (QAction* action : menu->menu()->actions()) {
            auto* item = dynamic_cast<qm::TTBXItem*>(action);
            if (!item)
                continue;
            std::string caption = item->Caption();
            if (caption.ends_with(borderSuffix))
                caption.resize(caption.size() - borderSuffix.size());
            const auto entry = paletteEntry.find(caption);
            if (entry == paletteEntry.end())
                continue;
            SCOPED_TRACE(qm::gbk::toUtf8(item->Caption()));
            const QImage icon = item->icon().pixmap(QSize(16, 16)).toImage();
            ASSERT_FALSE(icon.isNull());
            const QRgb expected = qm::toQRgb(PaletteColors[static_cast<std::size_t>(entry->second)]);
            EXPECT_EQ(icon.pixel(icon.width() / 2, icon.height() / 2) | 0xFF000000u, expected)
                << std::hex << icon.pixel(icon.width() / 2, icon.height() / 2) << " != " << expected;
            ++swatches;
        }
        EXPECT_EQ(swatches, 7);   // red, green, yellow, blue, fuchsia, aqua, white
    }
}

// ---------------------------------------------------------------------------
// Area thumbnails.

class Thumbnails : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        if (HasFatalFailure())
            return;
        TMAINForm& f = createWindow();
        f.setRenderers(std::make_unique<EditorRenderers>(f.panels));
        CurScreenNo = 1;
        CurProgramNo = 1;
        CurAreaNo = 1;
        TjiemuProp& j = ScreenProps[0].Programs[1];
        j.AreaCount = 1;
        j.AreaType[1] = STypeMultiLine;
        j.AreaX[1] = 0;
        j.AreaY[1] = 0;
        j.AreaWidth[1] = 64;
        j.AreaHeight[1] = 32;
        j.AreaBorderHeight[1] = 0;
        j.AreaEffect[1] = 0;
        j.AreaAlign[1] = 1;
        j.AreaColor[1] = 79;   // red
        j.AreaFontName[1] = G("宋体");
        j.AreaText[1].clear();
        EditMode = kProgrammode;
        f.textPanel->WB_CB_ZT->setItems({G("宋体")});
        f.textPanel->WB_CB_ZT->setItemIndex(0);
        f.textPanel->WB_CB_ZTDX->setItems(WB_CB_ZTDX_items());
        f.textPanel->WB_CB_ZTDX->setItemIndex(1);
        f.textPanel->TBXSubmenuItem39->setImageIndex(79);
        f.textPanel->TBXSubmenuItem39->Tag = 0;
        f.textPanel->WB_M_WB->setText("");
        cell_ = new TCellBmp(&f, f.screenPanel->MainPanel);
        CurCell = cell_;
        BrowseMode = 0;
    }
    void TearDown() override
    {
        CurCell = nullptr;
        MainFormFixture::TearDown();
    }
    TCellBmp* cell_ = nullptr;
};

// Decoded by an independent reader, the thumbnail of a red text area holds
// only black and the text's red (within 8 levels per channel): lit LEDs
// stay crisp, with no in-between reds around them.
TEST_F(Thumbnails, ARedTextAreaShowsOnlyBlackAndRed)
{
    EditMode = kKeymode;
    form().textPanel->WB_M_WB->setText(G("中文晴幕") + "12");
    ASSERT_EQ(cell_->Picture().kind(), TCellPicture::Kind::Jpeg);
    const fs::path jpg = root() / "thumb.jpg";
    {
        const std::string& bytes = cell_->Picture().jpegData();
        std::ofstream(jpg, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    QProcess djpeg;
    djpeg.start("djpeg", {"-ppm", QString::fromStdString(jpg.string())});
    ASSERT_TRUE(djpeg.waitForStarted(30000)) << "djpeg missing (libjpeg-turbo-progs)";
    ASSERT_TRUE(djpeg.waitForFinished(60000));
    const QByteArray ppm = djpeg.readAllStandardOutput();
    const QByteArray header = "P6\n64 32\n255\n";
    ASSERT_TRUE(ppm.startsWith(header));
    ASSERT_EQ(ppm.size(), header.size() + 64 * 32 * 3);

    int worst = 0, lit = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(ppm.constData() + header.size());
    for (int i = 0; i < 64 * 32; ++i, p += 3) {
        const int fromBlack = std::max({int{p[0]}, int{p[1]}, int{p[2]}});
        const int fromRed = std::max({255 - int{p[0]}, int{p[1]}, int{p[2]}});
        worst = std::max(worst, std::min(fromBlack, fromRed));
        lit += fromRed < fromBlack;
    }
    EXPECT_GT(lit, 40);
    EXPECT_LE(worst, 8) << "a pixel lies " << worst << " levels from black and from red";
    RecordProperty("worstDeviation", worst);
}

// ---------------------------------------------------------------------------
// The download's progress window and the boxes.

// Records, at each box, what the progress window showed.
class WatchingDialogs : public qm::ScriptedDialogs {
public:
    struct Seen {
        std::string text;
        bool progressShown = false;
        int position = -1, max = -1;
        std::string percent;
    };
    explicit WatchingDialogs(TMAINForm& f) : f_(f) {}
    qm::ModalResult messageBox(const qm::MessageBoxRequest& request) override
    {
        seen.push_back({request.text, f_.panels.download->FDown->isVisible(), f_.panels.download->FDown->Position(), f_.panels.download->FDown->Max(),
                        f_.panels.download->FDown->StatusBar1->panelText(1)});
        return ScriptedDialogs::messageBox(request);
    }
    std::vector<Seen> seen;

private:
    TMAINForm& f_;
};

class DownloadProgress : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        if (HasFatalFailure())
            return;
        startWindow();
        form().setRenderers(std::make_unique<EditorRenderers>(form().panels));
    }
    TMAINForm& f() { return form(); }
    TMAINForm::LinkParts& link() { return *form().linkParts; }

    // Screen 1 (address 0, 64 x 16) on `port` with one program holding one
    // text area, looked at by the operator as before any download.
    void project(const QString& port)
    {
        qm::test::replaceWithOneScreen(f(), {64, 16, 0, 0, port.toStdString()});
        qm::test::pressInTurn(f(), qm::test::addTextPrograms(f(), {"AB12"}));
    }
};

// The window is no stay-on-top window: the boxes of a download open over
// it (the real dialog service puts them on the window in front).
TEST_F(DownloadProgress, BoxesOpenOverTheProgressWindow)
{
    EXPECT_FALSE(f().panels.download->FDown->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    qm::RealDialogs real(&f());
    qm::ScopedDialogs useReal(real);
    f().panels.download->FDown->showProgress();
    QWidget* owner = nullptr;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        owner = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    qm::errorBox("x");
    EXPECT_EQ(owner, f().panels.download->FDown);
    f().panels.download->FDown->close();
}

// A card that stops answering at the third data frame: at each box the
// download shows, the progress window is up and shows the two frames the
// card took, of all it should take.
TEST_F(DownloadProgress, ShowsTheFramesTheCardTookWhenItStops)
{
    link().serial.setSystemPortsListed(false);
    qm::link::LinkTimings& t = link().session.timings();
    t.commandTimeoutMs = 1000;
    t.serialPageTimeoutMs = 1000;
    SimCard sim;
    VirtualCard c;
    c.cardAddress = 0;
    c.knobs.dropFirstCopies[3] = 3;   // the third data frame, all three tries
    sim.addCard(c);
    const QString port = sim.openPty();
    ASSERT_FALSE(port.isEmpty());
    link().serial.addExtraPort(port);
    f().fillPortList();
    project(port);

    WatchingDialogs watching(f());
    qm::ScopedDialogs scoped(watching);
    f().menus->TBXItem7->click();

    ASSERT_FALSE(watching.seen.empty());
    const int frames = watching.seen.front().max;
    ASSERT_GT(frames, 2);
    for (const WatchingDialogs::Seen& s : watching.seen) {
        SCOPED_TRACE(qm::gbk::toUtf8(s.text));
        EXPECT_EQ(s.max, frames);
        EXPECT_TRUE(s.progressShown);
        EXPECT_EQ(s.position, 2);
        EXPECT_EQ(s.percent, std::to_string(2 * 100 / frames) + "%");
    }
    EXPECT_FALSE(f().panels.download->FDown->isVisible());
}

// ---------------------------------------------------------------------------
// The serial-port search.

// The progress before each probe is the share of ports already probed; it
// reaches 100 only when the search is over.
TEST_F(DownloadProgress, PortSearchShowsThePortsProbedOfThePorts)
{
    link().serial.setSystemPortsListed(false);
    // Silent cards: nothing answers, so the short wait only shortens the test.
    link().session.timings().probeTimeoutMs = 60;
    struct Case {
        int ports;
        std::vector<int> before;
    };
    for (const Case& c : {Case{1, {0}}, Case{3, {0, 33, 66}}}) {
        SCOPED_TRACE(c.ports);
        std::vector<std::unique_ptr<SimCard>> cards;
        link().serial.clearExtraPorts();
        for (int i = 0; i < c.ports; ++i) {
            cards.push_back(std::make_unique<SimCard>());
            VirtualCard silent;
            silent.knobs.silent = true;
            cards.back()->addCard(silent);
            const QString path = cards.back()->openPty();
            ASSERT_FALSE(path.isEmpty());
            link().serial.addExtraPort(path);
        }
        std::vector<int> seen;
        const qm::link::PortFinderResult r = qm::link::findSerialPort(
            link().session, link().search, [&](const std::string&, int progress) { seen.push_back(progress); });
        EXPECT_EQ(r.outcome, qm::link::PortFinderResult::Outcome::NotFound);
        EXPECT_EQ(seen, c.before);
        EXPECT_EQ(r.progress, 100);
    }
}

} // namespace
