// Golden generations: the projects in golden/ (text, digital, dial and
// countdown areas with program and area borders, backgrounds, odd colours,
// fonts, sizes and dates, for the older series and series 1) were generated
// by the download's generation as the main window ran it, with the clock at
// 2024-06-15 10:20:30, and saved after the window had shown their first
// program. expected.txt holds the SHA-256 of the image, the program table,
// the frames (as qingmu-generate writes them) and of every work bitmap, or
// the refusal text. The generation from records must give those bytes.
//
// Where the window's result depended on what it had drawn before, the
// records decide now, and the expectations say so:
// - series 1 countdowns: the card's target numbers (year, month, day, hour,
//   minute, second) come from the stored target; the window sent whatever
//   it had last shown (nothing for a program it had not shown);
// - two dial pictures (case19 0-3-1, case43 0-2-4) are drawn with the
//   weekday list of a freshly opened window, where the window kept the
//   choice of the dial drawn before them.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QGuiApplication>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "generate/generation.h"
#include "model/globals.h"
#include "model/project_file.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"
#include "support/model_fixture.h"

namespace fs = std::filesystem;

namespace {

QGuiApplication& guiApp()
{
    static int argc = 1;
    static char name[] = "qingmu-tests-generate";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        if (auto* existing = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return existing;
        return new QGuiApplication(argc, argv);
    }();
    return *app;
}

std::string sha256(const std::string& bytes)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256).toHex().toStdString();
}

std::string framesHex(const std::vector<std::uint8_t>& frames)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        text += kDigits[frames[i] >> 4];
        text += kDigits[frames[i] & 0x0F];
        if ((i + 1) % 265 == 0)
            text += '\n';
    }
    return text;
}

std::string bytesOf(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

fs::path goldenDir() { return fs::path(QINGMU_TEST_SOURCE_DIR) / "tests" / "generate" / "golden"; }

// case -> (name -> hash or refusal text)
std::map<std::string, std::map<std::string, std::string>> expectations()
{
    std::map<std::string, std::map<std::string, std::string>> out;
    std::ifstream in(goldenDir() / "expected.txt");
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string name, key, rest;
        fields >> name >> key;
        std::getline(fields, rest);
        out[name][key] = rest.empty() ? rest : rest.substr(1);
    }
    return out;
}

class GoldenGeneration : public qm::test::ModelFixture {
protected:
    void SetUp() override
    {
        guiApp();
        ModelFixture::SetUp();
        qm::LocaleFormats::instance().now = [] { return qm::CivilDateTime{{2024, 6, 15}, 10, 20, 30}; };
    }
    void TearDown() override
    {
        qm::LocaleFormats::instance().resetToDefaults();
        ModelFixture::TearDown();
    }
};

TEST_F(GoldenGeneration, RecordsGiveTheBytesTheWindowGave)
{
    const auto expected = expectations();
    ASSERT_GT(expected.size(), 40u);
    for (const auto& [name, want] : expected) {
        SCOPED_TRACE(name);
        const LoadResult loaded = LoadProjectfile((goldenDir() / (name + ".vmp")).string());
        ASSERT_TRUE(loaded.ok()) << loaded.message;
        // The work folder starts empty: whatever is read, this generation wrote.
        const fs::path work = root() / "Program Files" / "DocFuments";
        fs::remove_all(work);
        fs::create_directories(work);

        const std::string records = serializeProject();
        const qm::link::GeneratedDownload g = qm::generate::generateClassicDownload(
            ScreenProps, 0, qm::generate::RenderContext::download(ScreenProps[0].CardFamily));
        // The records given are left as they were.
        EXPECT_EQ(serializeProject(), records);
        if (const auto refused = want.find("refused"); refused != want.end()) {
            EXPECT_EQ(qm::gbk::toUtf8(g.refusal), refused->second);
            continue;
        }
        ASSERT_TRUE(g.ok()) << qm::gbk::toUtf8(g.refusal);
        EXPECT_EQ(sha256(bytesOf(g.image)), want.at("image.bin"));
        EXPECT_EQ(sha256(bytesOf(g.table)), want.at("table.bin"));
        EXPECT_EQ(sha256(framesHex(g.frames)), want.at("frames.hex"));
        int programPictures = 0;
        for (const auto& entry : fs::directory_iterator(work)) {
            const std::string file = entry.path().filename().string();
            const auto it = want.find(file);
            ASSERT_NE(it, want.end()) << "unexpected work bitmap " << file;
            EXPECT_EQ(sha256(qm::test::readFile(entry.path())), it->second) << file;
            programPictures += file.ends_with("-J.bmp") ? 1 : 0;
        }
        EXPECT_EQ(programPictures, ScreenProps[0].ProgramCount);
    }
}

} // namespace
