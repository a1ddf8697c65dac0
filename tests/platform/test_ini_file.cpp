#include "platform/ini_file.h"

#include "platform/gbk.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "file_bytes.h"

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using qm::IniFile;

namespace {

using qm::test::readAll;

using qm::test::filesIn;
using qm::test::writeAll;

// Runs a Python script with the folder as its argument; true on exit code 0.
bool runPython(const fs::path& folder, const std::string& script)
{
    const fs::path file = folder / "check.py";
    writeAll(file, script);
    const std::string command = "python3 '" + file.string() + "' '" + folder.string() + "'";
    const int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class IniFileTest : public ::testing::Test {
protected:
    fs::path folder() const { return fs::path(dir.path().toStdString()); }
    fs::path file() const { return folder() / "test.ini"; }

    QTemporaryDir dir;
};

} // namespace

TEST_F(IniFileTest, ReadsWithTheClassLibraryRules)
{
    // LF and CRLF lines mixed; the key before any section belongs to none.
    writeAll(file(), "; comment\n"
                     "lost=1\n"
                     "[Data]\r\n"
                     "  Port = 1200 \t\r\n"
                     "yuanPort=1201\n"
                     "jianrong=abc\n"
                     "duoji=  -3\n"
                     "hex=$1F\n"
                     "big=2147483648\n"
                     "empty=\n"
                     "dup=first\n"
                     "dup=second\n"
                     "eq=a=b\n"
                     "noequals\n"
                     "gbk=" + G("晴幕") + "\n"
                     "\n"
                     "[" + G("标题") + "]\n"
                     "title=" + G("LED晴幕") + "\n"
                     "[\x81\x41]\n"     // two GBK characters that differ only
                     "k=upper\n"        // in a trail byte in the letter range
                     "[\x81\x61]\n"
                     "k=lower");        // no line end at the end of the file
    const IniFile ini(file());

    struct StringCase {
        std::string section, key, expected;
    } strings[] = {
        {"data", "port", "1200"},
        {"DATA", "PORT", "1200"},
        {" data ", "yuanport", "1201"},
        {"data", "missing", "def"},
        {"nosection", "port", "def"},
        {"", "lost", "def"},
        {"data", "empty", ""},
        {"data", "dup", "first"},
        {"data", "eq", "a=b"},
        {"data", "noequals", "def"},
        {"data", "gbk", G("晴幕")},
        {G("标题"), "TITLE", G("LED晴幕")},
        {"data", "title", "def"},
        {"\x81\x41", "k", "upper"},
        {"\x81\x61", "K", "lower"},
    };
    for (const StringCase& c : strings)
        EXPECT_EQ(ini.readString(c.section, c.key, "def"), c.expected) << "[" << c.section << "] " << c.key;

    struct IntegerCase {
        const char* key;
        int expected;
    } integers[] = {
        {"port", 1200}, {"jianrong", 7}, {"duoji", -3}, {"hex", 31},
        {"big", 7},     {"empty", 7},    {"gbk", 7},    {"missing", 7},
    };
    for (const IntegerCase& c : integers)
        EXPECT_EQ(ini.readInteger("data", c.key, 7), c.expected) << c.key;

    EXPECT_TRUE(ini.sectionExists("DATA"));
    EXPECT_FALSE(ini.sectionExists("dat"));
    EXPECT_TRUE(ini.valueExists("data", "EMPTY"));
    EXPECT_FALSE(ini.valueExists("data", "noequals"));
}

TEST(IniInteger, ParsesDecimalAndHexadecimal)
{
    struct Case {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"0", 0},
        {"+5", 5},
        {" 12 ", 12},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$FFFFFFFF", -1},
        {"0X1f", 31},
        {"-$10", -16},
        {"$100000000", std::nullopt},
        {"0x", std::nullopt},
        {"$", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
        {"1 2", std::nullopt},
        {"1e3", std::nullopt},
        {"12abc", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qm::parseIniInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(IniFileTest, WritingKeepsEveryOtherLine)
{
    writeAll(file(), "; settings\n"
                     "[Data]\n"
                     "Port = 1200\n"
                     "# note\n"
                     "other=x\n"
                     "\n"
                     "[more]\n"
                     "a=1\n");
    IniFile ini(file());
    EXPECT_TRUE(ini.writeString("data", "PORT", "1300"));          // existing key, its spelling kept
    EXPECT_TRUE(ini.writeInteger("DATA", "jieshou", -1));          // new key at the end of its section
    EXPECT_TRUE(ini.writeString(G("标题"), "title", G("晴幕")));   // new section at the end
    EXPECT_EQ(readAll(file()), "; settings\r\n"
                               "[Data]\r\n"
                               "Port=1300\r\n"
                               "# note\r\n"
                               "other=x\r\n"
                               "jieshou=-1\r\n"
                               "\r\n"
                               "[more]\r\n"
                               "a=1\r\n"
                               "[" + G("标题") + "]\r\n"
                               "title=" + G("晴幕") + "\r\n");
    EXPECT_EQ(ini.readInteger("data", "port", 0), 1300);
    EXPECT_EQ(IniFile(file()).readInteger("data", "jieshou", 0), -1);

    // A missing file is created by the first write.
    IniFile fresh(folder() / "new.ini");
    EXPECT_FALSE(fresh.sectionExists("data"));
    EXPECT_TRUE(fresh.writeString("data", "port", "1200"));
    EXPECT_EQ(readAll(folder() / "new.ini"), "[data]\r\nport=1200\r\n");
}

TEST_F(IniFileTest, TwoOpenFilesDoNotLoseEachOthersWrites)
{
    IniFile first(file());
    IniFile second(file());
    EXPECT_TRUE(first.writeString("data", "port", "1"));
    EXPECT_TRUE(second.writeString("data", "yuanPort", "2"));
    const IniFile check(file());
    EXPECT_EQ(check.readString("data", "port", ""), "1");
    EXPECT_EQ(check.readString("data", "yuanport", ""), "2");
}

TEST_F(IniFileTest, RefusedAndFailedWritesLeaveTheFile)
{
    const std::string old = "[data]\r\nport=1200\r\n" + std::string(300, ';') + "\r\n";
    writeAll(file(), old);
    IniFile ini(file());

    // Line breaks would inject keys; such names and values are refused.
    EXPECT_FALSE(ini.writeString("data", "port", "1\r\nduoji=1"));
    EXPECT_FALSE(ini.writeString("data", "a=b", "1"));
    EXPECT_FALSE(ini.writeString("da]ta", "port", "1"));
    EXPECT_FALSE(ini.writeString("data", "", "1"));
    EXPECT_EQ(readAll(file()), old);

    // The disk refuses the write: the old file stays whole, no temporary
    // file remains and the open ini still reads the old value.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 64;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = ini.writeString("data", "port", "1300");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(readAll(file()), old);
    EXPECT_EQ(filesIn(folder()), 1);
    EXPECT_EQ(ini.readString("data", "port", ""), "1200");
}

// A settings file that is a pipe nothing writes to, or a folder, is read as
// no settings at once (never waited on) and never written over.
TEST_F(IniFileTest, APipeOrFolderInTheFilesPlaceIsNeitherReadNorWritten)
{
    const fs::path pipe = folder() / "设置管道.ini";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path inFolder = folder() / "设置文件夹.ini";
    fs::create_directories(inFolder);
    for (const fs::path& path : {pipe, inFolder}) {
        SCOPED_TRACE(path.string());
        // A writer that never comes: reading the pipe would wait for ever,
        // so the test is ended rather than left hanging.
        alarm(60);
        IniFile ini(path);
        EXPECT_EQ(ini.readInteger("data", "port", 7), 7);
        EXPECT_FALSE(ini.writeInteger("data", "port", 1200));
        alarm(0);
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_directory(inFolder));
}

TEST_F(IniFileTest, ConfigParserAndIniFileReadEachOther)
{
    // Python's configparser writes "key = value", LF line ends and GBK text.
    ASSERT_TRUE(runPython(folder(), R"PY(
import configparser, os, sys
cp = configparser.ConfigParser()
cp.optionxform = str
cp['data'] = {'port': '1300', 'yuanPort': '1301', 'duoji': '1'}
cp['标题'] = {'title': '晴幕测试'}
with open(os.path.join(sys.argv[1], 'py.ini'), 'w', encoding='gbk') as f:
    cp.write(f)
)PY"));
    IniFile ini(folder() / "py.ini");
    EXPECT_EQ(ini.readString("DATA", "yuanport", ""), "1301");
    EXPECT_EQ(ini.readInteger("data", "duoji", 0), 1);
    EXPECT_EQ(ini.readString(G("标题"), "title", ""), G("晴幕测试"));

    EXPECT_TRUE(ini.writeString(G("标题"), "title", G("新标题")));
    EXPECT_TRUE(ini.writeInteger("data", "jieshou", 1));
    EXPECT_TRUE(ini.writeString("data", "PORT", "1400"));
    EXPECT_TRUE(ini.writeString("new", "k", "v"));

    EXPECT_TRUE(runPython(folder(), R"PY(
import configparser, os, sys
path = os.path.join(sys.argv[1], 'py.ini')
raw = open(path, 'rb').read()
assert raw.count(b'\n') == raw.count(b'\r\n'), raw
cp = configparser.ConfigParser()
cp.read(path, encoding='gbk')
assert cp['标题']['title'] == '新标题', cp['标题']['title']
assert cp['data']['jieshou'] == '1'
assert cp['data']['port'] == '1400'
assert cp['data']['yuanport'] == '1301'
assert cp['new']['k'] == 'v'
assert len(cp['data']) == 4, list(cp['data'])
)PY"));
}

TEST_F(IniFileTest, AFreshIniIsWrittenWholeOnCommitOnly)
{
    const std::string old = "[节目参数]\r\nstale=1\r\n[分区参数9]\r\nx=1\r\n";
    writeAll(file(), qm::gbk::fromUtf8(old));
    IniFile ini = IniFile::fresh(file());
    EXPECT_FALSE(ini.sectionExists(qm::gbk::fromUtf8("分区参数9")));   // the old file is not read
    EXPECT_TRUE(ini.writeString(qm::gbk::fromUtf8("节目参数"), "count", "3"));
    EXPECT_TRUE(ini.writeInteger(qm::gbk::fromUtf8("分区参数1"), "x", -4));
    EXPECT_TRUE(ini.writeString(qm::gbk::fromUtf8("节目参数"), "COUNT", "4"));   // same key, any case
    EXPECT_EQ(ini.readInteger(qm::gbk::fromUtf8("节目参数"), "count", 0), 4);
    // Nothing reaches the disk before the commit.
    EXPECT_EQ(readAll(file()), qm::gbk::fromUtf8(old));

    // A commit the disk refuses leaves the old file whole and no temporary.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 8;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string why;
    const bool refused = !ini.commit(&why);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(readAll(file()), qm::gbk::fromUtf8(old));
    EXPECT_EQ(filesIn(folder()), 1);

    std::string error;
    ASSERT_TRUE(ini.commit(&error)) << error;
    const std::string expected = "[节目参数]\r\ncount=4\r\n[分区参数1]\r\nx=-4\r\n";
    EXPECT_EQ(readAll(file()), qm::gbk::fromUtf8(expected));
    EXPECT_EQ(ini.text(), qm::gbk::fromUtf8(expected));
}

TEST_F(IniFileTest, SectionNamesWhoseCharactersEndInABracketByte)
{
    // "\xB1\x5D" is one GBK character whose second byte has the value of "]".
    const std::string section = "\xB1\x5D" + G("大厅");
    IniFile ini(file());
    ASSERT_TRUE(ini.writeInteger(section, "checkbox", 1));
    ASSERT_TRUE(ini.writeInteger(section, "checkbox", 2));
    const IniFile check(file());
    EXPECT_EQ(check.readInteger(section, "checkbox", 0), 2);
    EXPECT_EQ(readAll(file()), "[" + section + "]\r\ncheckbox=2\r\n");
    // A "]" of its own still ends the name and cannot be written into one.
    EXPECT_FALSE(ini.writeInteger("\xB1\x5D]x", "checkbox", 1));
}

TEST_F(IniFileTest, UpdatesWriteTheFileOnceAtTheEnd)
{
    writeAll(file(), "; kept\r\n[Group]\r\nGroupcount=1\r\n");
    IniFile ini(file());
    ini.beginUpdate();
    for (int k = 1; k <= 50; ++k)
        ASSERT_TRUE(ini.writeString(G("一楼"), "GroupDisplay" + std::to_string(k), G("屏") + std::to_string(k)));
    ini.writeInteger("Group", "Groupcount", 2);
    EXPECT_EQ(ini.readInteger("group", "groupcount", 0), 2);   // the copy in memory
    EXPECT_EQ(IniFile(file()).readInteger("Group", "Groupcount", 0), 1);   // not yet on disk
    ASSERT_TRUE(ini.endUpdate());
    const IniFile check(file());
    EXPECT_EQ(check.readInteger("Group", "Groupcount", 0), 2);
    EXPECT_EQ(check.readString(G("一楼"), "GroupDisplay50", ""), G("屏50"));
    EXPECT_EQ(readAll(file()).substr(0, 8), "; kept\r\n");
}

TEST_F(IniFileTest, ARepeatedSectionIsReadAndWrittenInItsFirstPlace)
{
    // As the class library does: a second section of the same name is kept
    // but never read, and every write goes to the first one.
    writeAll(file(), "[" + G("大厅屏") + "]\r\n"
                     "checkbox=1\r\n"
                     "\r\n"
                     "[Other]\r\n"
                     "a=1\r\n"
                     "[" + G("大厅屏") + "]\r\n"
                     "checkbox=2\r\n"
                     "extra=3\r\n");
    IniFile ini(file());
    EXPECT_EQ(ini.readInteger(G("大厅屏"), "checkbox", 0), 1);
    EXPECT_FALSE(ini.valueExists(G("大厅屏"), "extra"));
    ini.beginUpdate();
    EXPECT_TRUE(ini.writeInteger(G("大厅屏"), "GroupDisplayid", 4));   // before the blank line
    EXPECT_TRUE(ini.writeInteger(G("大厅屏"), "groupdisplayid", 5));   // the same key again
    EXPECT_TRUE(ini.writeInteger(G("大厅屏"), "checkbox", 2));
    EXPECT_EQ(ini.readInteger(G("大厅屏"), "GROUPDISPLAYID", 0), 5);
    ASSERT_TRUE(ini.endUpdate());
    EXPECT_EQ(readAll(file()), "[" + G("大厅屏") + "]\r\n"
                               "checkbox=2\r\n"
                               "GroupDisplayid=5\r\n"
                               "\r\n"
                               "[Other]\r\n"
                               "a=1\r\n"
                               "[" + G("大厅屏") + "]\r\n"
                               "checkbox=2\r\n"
                               "extra=3\r\n");
}
