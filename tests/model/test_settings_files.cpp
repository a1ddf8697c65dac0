/*
 * Runs the settings reader and writers and the folder globals against real files in a temporary
 * data root, one fresh directory per test. The fixture points the process-wide globals into that
 * directory and clears them afterwards, so the tests share state only while they run. A typical
 * test writes an ini file byte for byte, calls the function under test, then compares globals or
 * raw file bytes. Titles are compared as GBK bytes, so expected Chinese texts go through G().
 */
#include "model/folders.h"
#include "model/globals.h"
#include "model/settings_files.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps CR LF intact, so the line endings a writer produces are compared too. A file
// that cannot be opened reads as an empty string.
std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& path, const std::string& data)
{
    fs::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the data is on disk before
    // the caller reads it. Existing content is replaced.
    std::ofstream(path, std::ios::binary) << data;
}

// A fresh data root with the folder globals pointing into it.
class SettingsFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, while TearDown still runs.
        ASSERT_TRUE(dir.isValid());
        root = fs::path(dir.path().toStdString());
        // The root must be set before setupFolderGlobals, which builds the folder strings from it.
        qm::paths::setDataRoot(root);
        resetGlobals();
        setupFolderGlobals();
    }
    void TearDown() override
    {
        // These strings outlive the fixture and would otherwise keep naming a directory that is
        // deleted along with dir.
        for (std::string* folder : {&SystemFilesDir, &TemplateFilesDir, &DocumentsDir, &ProjectFilesDir, &AppDrive,
                                    &BmpWorkDir, &BrowseDir, &ProjectFileName, &ProjectDir})
            folder->clear();
        resetGlobals();
        qm::paths::setDataRoot({});
    }

    // This is the spelling a writer gives a newly created file; an existing file may use other
    // letter case.
    fs::path settings() const { return root / "SystemFiles" / "LedSkyview.ini"; }

    QTemporaryDir dir;
    fs::path root;
};

} // namespace

TEST_F(SettingsFilesTest, FolderGlobalsFollowTheDataRoot)
{
    EXPECT_EQ(SystemFilesDir, (root / "SystemFiles").string());
    EXPECT_EQ(TemplateFilesDir, (root / "TemplateFiles").string());
    EXPECT_EQ(DocumentsDir, (root / "Documents").string());
    EXPECT_EQ(ProjectFilesDir, (root / "ProjectFiles").string());
    EXPECT_EQ(AppDrive, root.string());
    EXPECT_EQ(BmpWorkDir, (root / "Program Files" / "DocFuments").string());
    EXPECT_EQ(BrowseDir, (root / "Program Files" / "browse").string());
    EXPECT_EQ(ProjectFileName, (root / "ProjectFiles" / "PROJECT1.VMP").string());
    EXPECT_EQ(ProjectDir, (root / "ProjectFiles").string() + "/");
    EXPECT_EQ(programFolderFile("SystemFiles\\ExtFile\\SP1.BMP"), (root / "SystemFiles" / "ExtFile" / "SP1.BMP").string());
    EXPECT_FALSE(fs::exists(root / "SystemFiles"));   // paths only
}

TEST_F(SettingsFilesTest, DefaultsWithoutFiles)
{
    // Values that differ from every default show that the read assigns the defaults instead of
    // leaving the globals alone.
    LocalUdpPort = CardUdpPort = "1";
    CompatSeries = MultiScreenMode = SkinChoiceShown = ReceiveMode = 5;
    readSettingsFile();
    EXPECT_EQ(LocalUdpPort, "1200");
    EXPECT_EQ(CardUdpPort, "1201");
    EXPECT_EQ(CompatSeries, 1);
    EXPECT_EQ(MultiScreenMode, 0);
    EXPECT_EQ(SkinChoiceShown, 1);
    EXPECT_EQ(ReceiveMode, 0);
    EXPECT_EQ(readTextRowShift(), 0);
    EXPECT_EQ(readWindowTitle(), G("LED晴幕(2014专业版)"));
    EXPECT_FALSE(fs::exists(settings()));   // reading creates nothing
}

TEST_F(SettingsFilesTest, ValuesFromTheFile)
{
    // Another letter case for the file, the section and the keys.
    writeAll(root / "SystemFiles" / "ledskyview.INI", "[DATA]\r\n"
                                                      "Port=1300\r\n"
                                                      "YUANPORT = 1301\r\n"
                                                      "jianrong=0\r\n"
                                                      "duoji=1\r\n"
                                                      "fenge=0\r\n"
                                                      "jieshou=2\r\n"
                                                      "jia_jian_hang=-3\r\n");
    readSettingsFile();
    EXPECT_EQ(LocalUdpPort, "1300");
    EXPECT_EQ(CardUdpPort, "1301");
    EXPECT_EQ(CompatSeries, 0);
    EXPECT_EQ(MultiScreenMode, 1);
    EXPECT_EQ(SkinChoiceShown, 0);
    EXPECT_EQ(ReceiveMode, 2);
    EXPECT_EQ(readTextRowShift(), -3);
}

TEST_F(SettingsFilesTest, NonNumericAndOutOfRangeValues)
{
    // Non-numeric text gives the default: "yes" reads as 0 and an empty jianrong as 1. "1.5" is
    // not cut to 1, while "0x0" counts as a number, since the default would be 1. The row shift is
    // limited to -5..5, so 9 becomes 5 and -7 becomes -5.
    struct Case {
        const char* file;
        int multiScreen, compat, rowShift;
    } cases[] = {
        {"[data]\nduoji=yes\njianrong=\njia_jian_hang=abc\n", 0, 1, 0},
        {"[data]\nduoji=1.5\njianrong=0x0\njia_jian_hang=9\n", 0, 0, 5},
        {"[data]\nduoji= 2 \njia_jian_hang=-7\n", 2, 1, -5},
        {"[other]\nduoji=1\n", 0, 1, 0},
    };
    for (const Case& c : cases) {
        writeAll(settings(), c.file);
        readSettingsFile();
        EXPECT_EQ(MultiScreenMode, c.multiScreen) << c.file;
        EXPECT_EQ(CompatSeries, c.compat) << c.file;
        EXPECT_EQ(readTextRowShift(), c.rowShift) << c.file;
    }
}

TEST_F(SettingsFilesTest, WritersUpdateTheirKeysOnly)
{
    const fs::path file = root / "SystemFiles" / "LEDSKYVIEW.ini";
    writeAll(file, "; kept\r\n[data]\r\nport=1200\r\nyuanport=1201\r\nfenge=0\r\n");

    EXPECT_TRUE(writeSettingsSwitches({-2, false, true}));
    EXPECT_TRUE(writeSettingsPorts("1201", "1202"));
    // An empty optional leaves its key alone: only jianrong changes here, from the 0 written above
    // to 1.
    EXPECT_TRUE(writeSettingsSwitches({std::nullopt, true, std::nullopt}));
    // This check needs a file system that tells letter case apart.
    EXPECT_FALSE(fs::exists(settings()));   // the existing file was written, no twin
    EXPECT_EQ(readAll(file), "; kept\r\n[data]\r\nport=1201\r\nyuanport=1202\r\nfenge=0\r\n"
                             "jia_jian_hang=-2\r\njianrong=1\r\nduoji=1\r\n");

    readSettingsFile();
    EXPECT_EQ(LocalUdpPort, "1201");
    EXPECT_EQ(CardUdpPort, "1202");
    EXPECT_EQ(CompatSeries, 1);
    EXPECT_EQ(MultiScreenMode, 1);
    EXPECT_EQ(SkinChoiceShown, 0);
    EXPECT_EQ(readTextRowShift(), -2);

    // Without a file (and without its folder) the writers report failure.
    fs::remove_all(root / "SystemFiles");
    EXPECT_FALSE(writeSettingsPorts("1", "2"));
    fs::create_directories(root / "SystemFiles");
    // With the folder present, a missing file is created, including its section line.
    EXPECT_TRUE(writeSettingsPorts("1", "2"));
    EXPECT_EQ(readAll(settings()), "[data]\r\nport=1\r\nyuanPort=2\r\n");
}

TEST_F(SettingsFilesTest, WindowTitleFromAGbkFile)
{
    const fs::path title = root / "SystemFiles" / "ExtFile" / "title.txt";
    writeAll(title, "[" + G("标题") + "]\r\ntitle=" + G("LED测试屏") + "\r\n");
    EXPECT_EQ(readWindowTitle(), G("LED测试屏"));
    // A file that lacks the title key falls back to the built-in title.
    writeAll(title, "[" + G("标题") + "]\r\nname=x\r\n");
    EXPECT_EQ(readWindowTitle(), G("LED晴幕(2014专业版)"));
}
