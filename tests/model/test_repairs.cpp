// The repairs of the repair dialog on the records and on the settings file.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "model/globals.h"
#include "model/repairs.h"
#include "model/settings_files.h"
#include "platform/gbk.h"
#include "support/model_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace qm::repairs;

// Runs the repairs at three levels: repairScreen on screen records, nextPort on a port text, and
// raiseSettingsPorts on the settings file. The record tests set fields, apply a symptom and
// compare the result, including the fields that must not change. The port tests write a settings
// file, raise its ports and read it back as plain text.
class Repairs : public qm::test::ModelFixture {};

// The screen fields the repairs touch.
struct ScreenState {
    int day, night, oe, data, onHour, onMinute, offHour, offMinute;
    // Compares all eight fields, so each row of the symptom table also proves that a repair left
    // the other fields alone.
    bool operator==(const ScreenState&) const = default;
};

ScreenState stateOf(const TxianshipingProp& s)
{
    // The values follow the declaration order of ScreenState; as all are ints, two swapped here
    // would still compile.
    return {s.DayBrightness, s.NightBrightness, s.OePolarity, s.DataPolarity,
            s.PowerOnHour,   s.PowerOnMinute,   s.PowerOffHour, s.PowerOffMinute};
}

void setState(TxianshipingProp& s, const ScreenState& v)
{
    s.DayBrightness = v.day;
    s.NightBrightness = v.night;
    s.OePolarity = v.oe;
    s.DataPolarity = v.data;
    s.PowerOnHour = v.onHour;
    s.PowerOnMinute = v.onMinute;
    s.PowerOffHour = v.offHour;
    s.PowerOffMinute = v.offMinute;
}

TEST_F(Repairs, ScreenSettingsBySymptom)
{
    // Eight different values, so a repair that writes to the wrong field shows up.
    const ScreenState before{90, 40, 5, 0, 6, 30, 22, 15};
    const struct {
        int symptom;
        ScreenState start, expected;
    } cases[] = {
        {kBlackAfterLoading, before, {200, 200, 5, 0, 7, 0, 7, 0}},
        {kBlackAfterFlash, before, {200, 200, 5, 0, 7, 0, 7, 0}},
        {kTooDim, before, {200, 200, 5, 0, 6, 30, 22, 15}},
        {kDarkerAt200, before, {200, 200, 0, 0, 6, 30, 22, 15}},                               // 5 -> 0
        {kDarkerAt200, {90, 40, 0, 0, 6, 30, 22, 15}, {200, 200, 1, 0, 6, 30, 22, 15}},         // 0 -> 1
        {kInverted, before, {90, 40, 5, 1, 6, 30, 22, 15}},                                     // 0 -> 1
        {kInverted, {90, 40, 5, 3, 6, 30, 22, 15}, {90, 40, 5, 0, 6, 30, 22, 15}},              // 3 -> 0
        {kAlwaysLoading, before, before},
        {kAddressConflict, before, before},
        {kPortInUse, before, before},
        {-1, before, before},
        {kSymptomCount, before, before},
    };
    for (const auto& c : cases) {
        TxianshipingProp screen;
        setState(screen, c.start);
        // A polarity of 0 becomes 1 and any other value tried becomes 0, as with 5 and 3. Symptoms
        // without a screen repair, and the numbers -1 and kSymptomCount, must change nothing.
        repairScreen(c.symptom, screen);
        EXPECT_EQ(stateOf(screen), c.expected) << "symptom " << c.symptom;
    }
}

// Only 0 and 1 can come back this way: a polarity of 3 goes to 0 and then to 1.
TEST_F(Repairs, PolarityFlipsBackWhenAppliedTwice)
{
    TxianshipingProp screen;
    screen.DataPolarity = 0;
    repairScreen(kInverted, screen);
    repairScreen(kInverted, screen);
    EXPECT_EQ(screen.DataPolarity, 0);
}

TEST_F(Repairs, NoProgramShownClearsTimedPlayOfTheScreensProgramsOnly)
{
    resizeScreens(2);
    for (TxianshipingProp& s : ScreenProps)
        for (int p = 1; p <= 4; ++p)
            s.Programs[p].TimedPlay = 1;
    // Four programs are marked on each screen but the first counts only three, so its program 4
    // must keep its mark.
    ScreenProps[0].ProgramCount = 3;
    ScreenProps[1].ProgramCount = 4;

    repairScreen(kNoProgramShown, ScreenProps[0]);

    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(ScreenProps[0].Programs[p].TimedPlay, 0) << "program " << p;
    EXPECT_EQ(ScreenProps[0].Programs[4].TimedPlay, 1);
    for (int p = 1; p <= 4; ++p)
        EXPECT_EQ(ScreenProps[1].Programs[p].TimedPlay, 1) << "other screen, program " << p;

    // A damaged count never reaches past the program slots.
    ScreenProps[1].ProgramCount = kProgramSlots + 50;
    // Programs throws std::out_of_range for an index beyond its slots, so a loop that trusted this
    // count would throw.
    EXPECT_NO_THROW(repairScreen(kNoProgramShown, ScreenProps[1]));
    EXPECT_EQ(ScreenProps[1].Programs[kProgramSlots].TimedPlay, 0);
}

// The result must itself be a port: 65534 gives 65535, while 65535 gives nothing. One leading plus
// is accepted, but a blank, a hex prefix, trailing letters or a lone sign refuse the whole text,
// and so does a number too large for an int.
TEST(NextPort, OnlyDecimalPortsWhoseSuccessorIsAPort)
{
    const struct {
        const char* text;
        std::optional<int> next;
    } cases[] = {
        {"1200", 1201}, {"0", 1},          {"65534", 65535},     {"+7", 8},        {"65535", std::nullopt},
        {"-1", std::nullopt}, {"", std::nullopt}, {"12x", std::nullopt}, {"0x10", std::nullopt},
        {"$10", std::nullopt}, {" 12", std::nullopt}, {"99999999999", std::nullopt}, {"+", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nextPort(c.text), c.next) << '"' << c.text << '"';
}

// key -> value of the settings file, read as plain text (not through our ini class).
std::map<std::string, std::string> plainKeys(const fs::path& path)
{
    // Section lines hold no '=' and are skipped, so keys of all sections share one map and a
    // repeated key keeps its last value.
    std::map<std::string, std::string> keys;
    std::istringstream in(qm::test::readFile(path));
    std::string line;
    while (std::getline(in, line)) {
        // getline cuts at the line feed only; with the carriage return left on, "1201" would not
        // compare equal.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (const auto eq = line.find('='); eq != std::string::npos)
            keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

class PortRepair : public Repairs {
protected:
    fs::path settings() const { return settingsFilePath(); }
    void writeSettings(const std::string& text)
    {
        // The settings folder may not exist yet, and creating one that does is no error.
        fs::create_directories(settings().parent_path());
        qm::test::writeFile(settings(), text);
    }
};

// Missing keys count as 1200 and 1201, so the file gets 1201 and 1202. The unrelated key fenge
// must survive the rewrite.
TEST_F(PortRepair, WithoutTheKeysWritesTheDefaultsPlusOne)
{
    writeSettings("[data]\r\nfenge=0\r\n");
    const PortRaise raised = raiseSettingsPorts();
    ASSERT_TRUE(raised.written) << qm::gbk::toUtf8(raised.message);
    const auto keys = plainKeys(settings());
    // at() throws for a key that is absent, so a port never written fails the test too.
    EXPECT_EQ(keys.at("port"), "1201");
    EXPECT_EQ(keys.at("yuanPort"), "1202");
    EXPECT_EQ(keys.at("fenge"), "0");
    // The running program keeps the ports it read.
    EXPECT_EQ(LocalUdpPort, "1200");
    EXPECT_EQ(CardUdpPort, "1201");
}

TEST_F(PortRepair, WithoutAFileCreatesIt)
{
    // Makes sure the fixture starts without a settings file, or the test would prove nothing about
    // creating one.
    ASSERT_FALSE(fs::exists(settings()));
    ASSERT_TRUE(raiseSettingsPorts().written);
    const auto keys = plainKeys(settings());
    EXPECT_EQ(keys.at("port"), "1201");
    EXPECT_EQ(keys.at("yuanPort"), "1202");
}

// Each row pairs a good port with a bad one, on either side. Had the good 1300 been raised to 1301
// before the other was checked, the byte comparison with the original text would fail.
TEST_F(PortRepair, RefusesBeforeWritingEither)
{
    const struct {
        const char* file;
        const char* shown;   // the bad value the message names
    } cases[] = {
        {"[data]\r\nport=65535\r\nyuanPort=1300\r\n", "65535"},
        {"[data]\r\nport=1300\r\nyuanPort=abc\r\n", "abc"},
        {"[data]\r\nport=12x\r\nyuanPort=1300\r\n", "12x"},
        {"[data]\r\nport=1300\r\nyuanPort=65535\r\n", "65535"},
    };
    for (const auto& c : cases) {
        writeSettings(c.file);
        const PortRaise raised = raiseSettingsPorts();
        EXPECT_FALSE(raised.written) << c.file;
        EXPECT_EQ(qm::test::readFile(settings()), c.file) << "the file must stay as it was";
        // The message is GBK text, but the bad values are plain ASCII and can be searched for
        // directly; the Chinese words need G().
        EXPECT_NE(raised.message.find(c.shown), std::string::npos) << qm::gbk::toUtf8(raised.message);
        EXPECT_NE(raised.message.find(G("端口未修改")), std::string::npos) << qm::gbk::toUtf8(raised.message);
    }
}

} // namespace
