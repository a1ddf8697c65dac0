// The save-to-USB dialog of a started main window, opened through its menu
// and toolbar items, writing to temporary folders offered as volumes: the
// files of the screen's family, the brightness and power edited in the
// dialog and the clock stamp in the parameter frame, the message without a
// removable disk, refusals before anything is written, a second click
// while an export runs, and the timer that moves the bar while the newer
// family's export runs.

#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "window/link/download_commands.h"
#include "window/link/light_form.h"
#include "window/link/setpower_form.h"
#include "mainform_fixture.h"
#include "one_screen_project.h"
#include "window/main/editor_renderers.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/drives.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"
#include "support/fifo_watch.h"
#include "support/model_fixture.h"
#include "window/link/usb_form.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"

namespace {

namespace fs = std::filesystem;
using qm::ModalResult;
using qm::drives::Drive;
using qm::drives::DriveKind;

// The bytes of frame `n` of a hex export file.
std::vector<int> frameOf(const std::string& hex, std::size_t n)
{
    std::vector<int> out;
    for (std::size_t i = 0; i < 265; ++i)
        out.push_back(std::stoi(hex.substr(n * 530 + 2 * i, 2), nullptr, 16));
    return out;
}

std::vector<int> slice(const std::vector<int>& v, std::size_t from, std::size_t to)
{
    return {v.begin() + static_cast<std::ptrdiff_t>(from), v.begin() + static_cast<std::ptrdiff_t>(to) + 1};
}

class UsbExportDialog : public qm::test::MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        if (HasFatalFailure())
            return;
        startWindow();
        form().setRenderers(std::make_unique<EditorRenderers>(form().panels));
        usbDisk = root() / "卷" / "金士顿U盘";
        localDisk = root() / "卷" / "本地磁盘";
        fs::create_directories(usbDisk);
        fs::create_directories(localDisk);
        offerDrives(true);
        qm::LocaleFormats::instance().now = [] { return qm::CivilDateTime{{2026, 3, 1}, 15, 3, 10}; };

        qm::TTreeModel& items = form().docks->RzCheckTree1->Items();
        TxianshipingProp& x = qm::test::replaceWithOneScreen(form(), {128, 32, 0, 0, ""});
        x.UsbImportCode = "12";
        x.ProgramCount = 1;
        chushihuajiemu(1, 1);
        qm::TTreeNode* screenNode = items.addChild(nullptr, x.ScreenName);
        TjiemuProp& j = x.Programs[1];
        j.ProgramName = G("节目1");
        qm::TTreeNode* programNode = items.addChild(screenNode, j.ProgramName);
        addTextArea(G("欢迎词"), 0);
        form().docks->RzCheckTree1->setSelected(programNode);
        form().RzCheckTree1MouseDown(form().self());
        dialogs.clear();
    }
    void TearDown() override
    {
        qm::drives::setDriveSource(nullptr);
        CompatSeries = 1;
        MainFormFixture::TearDown();
    }

    void addTextArea(const std::string& name, int y)
    {
        TjiemuProp& j = ScreenProps[0].Programs[1];
        const int a = ++j.AreaCount;
        initAreaForType(1, 1, a, STypeSingleLine);
        j.AreaType[a] = STypeSingleLine;
        j.AreaName[a] = name;
        j.AreaY[a] = y;
        j.AreaWidth[a] = 128;
        j.AreaHeight[a] = 4;
        j.AreaText[a] = G("欢迎光临");
    }
    void offerDrives(bool withUsbDisk)
    {
        const fs::path usb = usbDisk, local = localDisk;
        qm::drives::setDriveSource([usb, local, withUsbDisk] {
            std::vector<Drive> d{{local, "", DriveKind::Fixed}};
            if (withUsbDisk)
                d.push_back({usb, "KINGSTON", DriveKind::Removable});
            return d;
        });
    }
    // Opens the dialog through an item and runs `act` inside it.
    void openWith(qm::TTBXItem* item, const std::function<void(TF_usb&)>& act)
    {
        dialogs.answerForm([act](QDialog& d) {
            act(dynamic_cast<TF_usb&>(d));
            return ModalResult::Cancel;
        });
        ASSERT_TRUE(item->Enabled()) << item->Name;
        item->click();
    }

    fs::path usbDisk, localDisk;
};

TEST_F(UsbExportDialog, SaveWritesSeriesOneThenSeriesZeroWithEditedSettingsAndStamp)
{
    std::vector<fs::path> written;
    std::string dayLabel, powerLabel, stampLabel;
    openWith(form().menus->TBXItem70, [&](TF_usb& u) {
        EXPECT_EQ(u.ComboBox1->itemCount(), 1);
        EXPECT_EQ(u.velmoFolder(), usbDisk / "velmo");
        // Brightness: day level 5 from 07:30; timed power 06:45 to 23:15.
        dialogs.answerForm([](QDialog& d) {
            auto& light = dynamic_cast<TFLight&>(d);
            EXPECT_FALSE(light.Button1->isVisibleTo(&light));
            light.ComboBox18->setItemIndex(4);
            light.ComboBox18->OnChange(qm::Sender::of(static_cast<qm::Component&>(*light.ComboBox18)));
            static_cast<QDateTimeEdit*>(light.DateTimePicker1)->setTime(QTime(7, 30));
            return ModalResult::Cancel;
        });
        u.Button2->Click();
        dialogs.answerForm([](QDialog& d) {
            auto& power = dynamic_cast<TFSETPOWER&>(d);
            EXPECT_FALSE(power.Button1->isVisibleTo(&power));
            static_cast<QDateTimeEdit*>(power.DateTimePicker2)->setTime(QTime(6, 45));
            static_cast<QDateTimeEdit*>(power.DateTimePicker3)->setTime(QTime(23, 15));
            return ModalResult::Cancel;
        });
        u.Button3->Click();
        dayLabel = qm::gbk::toUtf8(u.Label8->Caption());
        powerLabel = qm::gbk::toUtf8(u.Label7->Caption());
        // The stamp is fixed when ticked: 15:03:10 and the default 55 s.
        u.CheckBox2->setChecked(true);
        stampLabel = qm::gbk::toUtf8(u.Label11->Caption());
        qm::LocaleFormats::instance().now = [] { return qm::CivilDateTime{{2026, 3, 1}, 15, 9, 0}; };
        u.BitBtn1->Click();
        written = u.writtenFiles();
    });
    EXPECT_TRUE(dialogs.boxTexts().empty()) << qm::gbk::toUtf8(dialogs.boxTexts().front());
    EXPECT_EQ(dayLabel.substr(0, 5), "07:30");
    EXPECT_NE(dayLabel.find("白天亮度:5"), std::string::npos) << dayLabel;
    EXPECT_EQ(powerLabel, "定时开机:06:45-23:15");
    EXPECT_EQ(stampLabel, "校时为:2026-3-1 15:04:05");

    const fs::path velmo = usbDisk / "velmo";
    ASSERT_EQ(written, (std::vector<fs::path>{velmo / "PN001.vm", velmo / "vm001.vm"}));
    for (const fs::path& file : written) {
        SCOPED_TRACE(file.filename().string());
        const std::string hex = qm::test::readFile(file);
        ASSERT_GE(hex.size(), 530u * 3);
        const std::vector<int> head = frameOf(hex, 0);
        EXPECT_EQ(slice(head, 0, 2), (std::vector<int>{1, 0xFC, 0x4F}));
        EXPECT_EQ(head[18], 5);
        EXPECT_EQ(slice(head, 20, 21), (std::vector<int>{7, 30}));
        EXPECT_EQ(slice(head, 24, 27), (std::vector<int>{6, 45, 23, 15}));
        EXPECT_EQ(slice(head, 28, 31), (std::vector<int>{'1', '2', '0', '0'}));
        EXPECT_EQ(slice(head, 32, 39), (std::vector<int>{0x01, 0x1A, 0x03, 0x01, 0x00, 0x0F, 0x04, 0x05}));
    }
    // The edits reached the record and the saved project.
    EXPECT_EQ(ScreenProps[0].DayBrightness, 5);
    EXPECT_EQ(GenMode, 0);
    EXPECT_EQ(DialHandsOff, 0);
}

TEST_F(UsbExportDialog, FamilyAndCompatibilityChooseTheFiles)
{
    struct Row {
        int family, compat;
        std::vector<std::string> files;
    } rows[] = {
        {0, 0, {"vm001.vm"}},
        {1, 0, {"PN001.vm"}},
        {1, 1, {"PN001.vm", "vm001.vm"}},
        {2, 1, {"PQ001.vm", "PQ001.vmp"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.family * 10 + row.compat);
        fs::remove_all(usbDisk / "velmo");
        ScreenProps[0].CardFamily = row.family;
        CompatSeries = row.compat;
        std::vector<fs::path> written;
        openWith(form().menus->TBXItem13, [&](TF_usb& u) {
            u.BitBtn1->Click();
            written = u.writtenFiles();
        });
        std::vector<std::string> names;
        for (const fs::path& p : written) {
            names.push_back(p.filename().string());
            EXPECT_TRUE(fs::exists(p));
        }
        EXPECT_EQ(names, row.files);
        EXPECT_TRUE(dialogs.boxTexts().empty());
    }
}

TEST_F(UsbExportDialog, WithoutARemovableDiskNothingIsWrittenUnlessAllDrivesAreShown)
{
    offerDrives(false);
    openWith(form().menus->TBXItem13, [&](TF_usb& u) {
        EXPECT_EQ(u.ComboBox1->itemCount(), 0);
        u.BitBtn1->Click();
        ASSERT_EQ(dialogs.boxTexts().size(), 1u);
        EXPECT_EQ(qm::gbk::toUtf8(dialogs.boxTexts()[0]), "没有U盘,请插入U盘再操作。");
        EXPECT_FALSE(fs::exists(localDisk / "velmo"));
        // "显示所有驱动盘" lists every volume; the fixed one can be chosen.
        u.CheckBox1->setChecked(true);
        EXPECT_TRUE(u.DriveComboBox1->isVisibleTo(&u));
        EXPECT_FALSE(u.ComboBox1->isVisibleTo(&u));
        EXPECT_EQ(u.velmoFolder(), localDisk / "velmo");
        u.BitBtn1->Click();
    });
    EXPECT_TRUE(fs::exists(localDisk / "velmo" / "PN001.vm"));
    EXPECT_TRUE(fs::exists(localDisk / "velmo" / "vm001.vm"));
}

TEST_F(UsbExportDialog, RefusedScreenShowsTheDownloadsWordsAndKeepsThePreviousFile)
{
    fs::create_directories(usbDisk / "velmo");
    qm::test::writeFile(usbDisk / "velmo" / "vm001.vm", "旧文件");
    CompatSeries = 0;
    for (int a = 0; a < 6; ++a)
        addTextArea(G("分区") + std::to_string(a + 2), 4 * (a + 1));
    openWith(form().menus->TBXItem13, [&](TF_usb& u) { u.BitBtn1->Click(); });
    ASSERT_EQ(dialogs.boxTexts().size(), 1u);
    EXPECT_NE(qm::gbk::toUtf8(dialogs.boxTexts()[0]).find("最多只能有6个分区"), std::string::npos);
    EXPECT_EQ(qm::test::readFile(usbDisk / "velmo" / "vm001.vm"), "旧文件");
}

// A date no family can read, as the operator meets it on both roads to the
// card: the box (of the download's toolbar button, of "保存" in the USB
// dialog) names the program and shows the date on one line, its control
// characters written as escapes, in the same words for every family.
TEST_F(UsbExportDialog, ADateNoFamilyCanReadReadsTheSameOnEveryRoadAndFamily)
{
    struct Case {
        std::string stored, shown;
    };
    const std::vector<Case> dates = {
        {"2030-1-1\r\n", "2030-1-1\\r\\n"},
        {"2030\t1\x1b[31m-1\x7f", "2030\\t1\\x1B[31m-1\\x7F"},
    };
    const auto clickToolbar = [this](qm::TTBXItem* item) {
        QWidget* button = form().menus->TBXToolbar1->widgetForAction(item);
        ASSERT_NE(button, nullptr) << item->Name;
        QTest::mouseClick(button, Qt::LeftButton);
    };
    const std::string today = qm::LocaleFormats::instance().today();
    TjiemuProp& j = ScreenProps[0].Programs[1];
    j.TimedPlay = 1;
    for (const bool start : {true, false}) {
        for (const Case& date : dates) {
            std::map<std::string, std::vector<std::string>> seen;   // box text -> where it was shown
            for (const int family : {0, 1, 2}) {
                for (const bool usb : {false, true}) {
                    const std::string where =
                        std::string(usb ? "USB export" : "download") + ", series " + std::to_string(family);
                    SCOPED_TRACE(where + (start ? ", start date " : ", end date ") + date.shown);
                    ScreenProps[0].CardFamily = family;
                    CardSeries = family;
                    j.StartDate = start ? date.stored : today;
                    j.EndDate = start ? today : date.stored;
                    dialogs.clear();
                    if (usb) {
                        dialogs.answerForm([](QDialog& d) {
                            QTest::mouseClick(dynamic_cast<TF_usb&>(d).BitBtn1, Qt::LeftButton);
                            return ModalResult::Cancel;
                        });
                        clickToolbar(form().menus->TBXItem13);
                    } else {
                        clickToolbar(form().menus->TBXItem7);
                    }
                    ASSERT_EQ(dialogs.boxTexts().size(), 1u);
                    const std::string said = qm::gbk::toUtf8(dialogs.boxTexts()[0]);
                    EXPECT_NE(said.find(std::string("显示屏1 节目1：") + (start ? "开始日期“" : "结束日期“") +
                                        date.shown + "”不是有效的日期"),
                              std::string::npos)
                        << said;
                    EXPECT_EQ(std::find_if(said.begin(), said.end(),
                                           [](char c) {
                                               const auto byte = static_cast<unsigned char>(c);
                                               return byte < 0x20 || byte == 0x7F;
                                           }),
                              said.end())
                        << said;
                    EXPECT_FALSE(form().panels.download->lastDownload.started);
                    EXPECT_FALSE(fs::exists(usbDisk / "velmo")) << said;
                    seen[said].push_back(where);
                }
            }
            EXPECT_EQ(seen.size(), 1u) << ::testing::PrintToString(seen);
        }
    }
}

// A full stick: one message, in Chinese only, naming the file; the stick
// is left as it was found (no new velmo folder, no partial or hidden file).
TEST_F(UsbExportDialog, AFullStickGetsAChineseMessageAndIsLeftAsFound)
{
    ScreenProps[0].CardFamily = 1;
    CompatSeries = 1;
    for (const bool previous : {false, true}) {
        SCOPED_TRACE(previous ? "previous files" : "empty stick");
        fs::remove_all(usbDisk);
        fs::create_directories(usbDisk);
        if (previous) {
            fs::create_directories(usbDisk / "velmo");
            qm::test::writeFile(usbDisk / "velmo" / "PN001.vm", "旧文件");
        }
        std::vector<std::string> before;
        for (const auto& e : fs::recursive_directory_iterator(usbDisk))
            before.push_back(e.path().string());
        dialogs.clear();
        openWith(form().menus->TBXItem13, [&](TF_usb& u) {
            // The stick fills once the export files are written; the work
            // bitmaps of the data root still fit.
            rlimit old{};
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = old;
            small.rlim_cur = 16384;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
            u.BitBtn1->Click();
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldHandler);
        });
        ASSERT_EQ(dialogs.boxTexts().size(), 1u);
        const std::string said = qm::gbk::toUtf8(dialogs.boxTexts()[0]);
        EXPECT_NE(said.find("无法写入文件 " + (usbDisk / "velmo" / "PN001.vm").string() + "：磁盘空间不足"),
                  std::string::npos)
            << said;
        EXPECT_EQ(said.find("cannot"), std::string::npos) << said;
        EXPECT_EQ(said.find(".saving"), std::string::npos) << said;
        std::vector<std::string> after;
        for (const auto& e : fs::recursive_directory_iterator(usbDisk))
            after.push_back(e.path().string());
        EXPECT_EQ(after, before);
        if (previous) {
            EXPECT_EQ(qm::test::readFile(usbDisk / "velmo" / "PN001.vm"), "旧文件");
        }
    }
}

// The newer family's export names a background or animation file that
// cannot be opened in a box after the dialog closed; its files are written.
TEST_F(UsbExportDialog, AMediaFileWithoutFramesIsNamedAfterTheSave)
{
    ScreenProps[0].CardFamily = 2;
    TjiemuProp& j = ScreenProps[0].Programs[1];
    const std::string missing = G("C:\\素材\\丢失的背景.gif");
    j.BackgroundFile = missing;
    openWith(form().menus->TBXItem13, [&](TF_usb& u) { u.BitBtn1->Click(); });
    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{G("File error 01。 ") + missing + " (no such file)"});
    EXPECT_TRUE(fs::exists(usbDisk / "velmo" / "PQ001.vm"));
    EXPECT_TRUE(fs::exists(usbDisk / "velmo" / "PQ001.vmp"));
}

// A program's sound file that is a named pipe refuses the newer family's
// export at once, with the box of a sound file that cannot be read; the
// dialog never waits for something to write to the pipe, and the stick
// gets no files.
TEST_F(UsbExportDialog, ASoundFileThatIsAPipeIsRefusedAtOnce)
{
    ScreenProps[0].CardFamily = 2;
    fs::create_directories(root() / "声音");
    qm::test::FifoWatch pipe(root() / "声音" / "广播管道.wav");
    ASSERT_TRUE(pipe.ok());
    const std::string stored = *qm::paths::toStored(pipe.path());
    ScreenProps[0].Programs[1].SoundFile = stored;
    openWith(form().menus->TBXItem13, [&](TF_usb& u) { u.BitBtn1->Click(); });
    EXPECT_FALSE(pipe.readerWaited());
    ASSERT_EQ(dialogs.boxTexts().size(), 1u);
    const std::string said = qm::gbk::toUtf8(dialogs.boxTexts()[0]);
    EXPECT_NE(said.find("声音文件“" + qm::gbk::toUtf8(stored) + "”无法读取"), std::string::npos) << said;
    EXPECT_NE(said.find("not a regular file"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(usbDisk / "velmo" / "PQ001.vm"));
}

// While an export runs its buttons are disabled, and a click that still
// arrives starts nothing.
TEST_F(UsbExportDialog, SecondClickDuringAnExportStartsNothing)
{
    CompatSeries = 0;
    int progressSeen = 0;
    bool enabledDuringExport = false;
    openWith(form().menus->TBXItem13, [&](TF_usb& u) {
        QObject::connect(u.ProgressBar1, &QProgressBar::valueChanged, [&](int) {
            if (!u.exporting())
                return;
            ++progressSeen;
            EXPECT_FALSE(u.Timer1.Enabled());   // the older series' frames move the bar themselves
            enabledDuringExport = enabledDuringExport || u.BitBtn1->isEnabled() || u.BitBtn2->isEnabled();
            u.BitBtn1->Click();
        });
        u.BitBtn1->Click();
        EXPECT_FALSE(u.exporting());
        EXPECT_TRUE(u.BitBtn1->isEnabled());
    });
    EXPECT_GT(progressSeen, 0);
    EXPECT_FALSE(enabledDuringExport);
    EXPECT_TRUE(dialogs.boxTexts().empty());
    EXPECT_TRUE(fs::exists(usbDisk / "velmo" / "vm001.vm"));
}

// The newer family's export switches Timer1 on while it runs and lets the
// dialog's events through after each program, so the bar moves; the timer
// is off afterwards, also when the export fails (here: a file stands where
// the velmo folder should be made).
TEST_F(UsbExportDialog, NewerFamilyExportRunsTheBarTimerOnlyWhileItRuns)
{
    ScreenProps[0].CardFamily = 2;
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failed export" : "export");
        fs::remove_all(usbDisk / "velmo");
        if (fails)
            qm::test::writeFile(usbDisk / "velmo", "文件");
        dialogs.clear();
        bool seenInside = false, onInside = false, onAfter = true;
        int ticksMoved = -1, barAfter = -1;
        openWith(form().menus->TBXItem13, [&](TF_usb& u) {
            EXPECT_FALSE(u.Timer1.Enabled());
            EXPECT_EQ(u.Timer1.Interval(), 1000);
            // Runs when the export first lets events through.
            QTimer::singleShot(0, &u, [&] {
                seenInside = u.exporting();
                onInside = u.Timer1.Enabled();
                const int before = u.ProgressBar1->value();
                clock.advance(3000);
                ticksMoved = u.ProgressBar1->value() - before;
            });
            u.BitBtn1->Click();
            onAfter = u.Timer1.Enabled();
            barAfter = u.ProgressBar1->value();
        });
        EXPECT_TRUE(seenInside);
        EXPECT_TRUE(onInside);
        EXPECT_EQ(ticksMoved, 3);
        EXPECT_FALSE(onAfter);
        if (fails) {
            EXPECT_EQ(dialogs.boxTexts().size(), 1u);
            EXPECT_FALSE(fs::is_directory(usbDisk / "velmo"));
        } else {
            EXPECT_TRUE(dialogs.boxTexts().empty());
            EXPECT_EQ(barAfter, 100);
            EXPECT_TRUE(fs::exists(usbDisk / "velmo" / "PQ001.vmp"));
        }
    }
}

// The newer family's export names each program's step and the data made
// so far in the status bar, and ends with the import done.
TEST_F(UsbExportDialog, NewerFamilyExportShowsEachProgramsStep)
{
    TxianshipingProp& x = ScreenProps[0];
    x.CardFamily = 2;
    x.Programs[2] = x.Programs[1];
    x.Programs[2].ProgramName = G("节目2");
    x.ProgramCount = 2;
    std::vector<std::string> steps;
    int kbyteTexts = 0;
    std::string endStep, endWritten;
    openWith(form().menus->TBXItem13, [&](TF_usb& u) {
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const std::string step = u.StatusBar1->panelText(0), written = u.StatusBar1->panelText(1);
            if (steps.empty() || steps.back() != step)
                steps.push_back(step);
            kbyteTexts += written.size() > 5 && written.substr(written.size() - 5) == "KByte";
        });
        watch.start();
        u.BitBtn1->Click();
        watch.stop();
        endStep = u.StatusBar1->panelText(0);
        endWritten = u.StatusBar1->panelText(1);
    });
    EXPECT_EQ(steps, (std::vector<std::string>{SDownloadingInfo, SDownloading + ":1", SDownloading + ":2"}));
    EXPECT_GT(kbyteTexts, 0);
    EXPECT_EQ(endStep, SImportDone);
    EXPECT_EQ(endWritten, "100%");
}

// Each tick of Timer1 moves the bar one further, and back to 0 once it has
// reached 100; switched off, it does not move the bar.
TEST_F(UsbExportDialog, BarTimerAdvancesAndStartsAgainAfter100)
{
    openWith(form().menus->TBXItem13, [&](TF_usb& u) {
        u.ProgressBar1->setValue(97);
        clock.advance(5000);
        EXPECT_EQ(u.ProgressBar1->value(), 97);
        u.Timer1.setEnabled(true);
        std::vector<int> seen;
        for (int tick = 0; tick < 5; ++tick) {
            clock.advance(1000);
            seen.push_back(u.ProgressBar1->value());
        }
        EXPECT_EQ(seen, (std::vector<int>{98, 99, 100, 0, 1}));
        u.Timer1.setEnabled(false);
        clock.advance(3000);
        EXPECT_EQ(u.ProgressBar1->value(), 1);
    });
}

} // namespace
