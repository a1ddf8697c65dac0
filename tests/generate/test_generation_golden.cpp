// Golden generations: the projects in golden/ (text, digital, dial and
// countdown areas with program and area borders, backgrounds, odd colours,
// fonts, sizes and dates, for the older series and series 1) were generated
// by the download's generation as the main window ran it, with the clock at
// 2024-06-15 10:20:30, and saved after the window had shown their first
// program. Each project's name says what it holds (series, colour type, area
// kinds). expected.txt holds, per project, the SHA-256 of the image, the
// program table, the frames (as qingmu-generate writes them) and of every
// work bitmap, or the refusal text. The generation from records must give
// those bytes.
//
// On a mismatch the actual outputs of that project (the files and an
// actual.txt in the format of expected.txt) are written to
// $QINGMU_ARTIFACTS/golden-generation/<project>/, named in the failure.
// QINGMU_UPDATE_GOLDEN=1 rewrites expected.txt from the actual outputs
// instead of comparing (projects keep their order; a new golden/*.vmp is
// added at the end): read the diff line by line before committing it.
//
// The window also wrote border-strip bitmaps of programs and areas
// (...-S/X/Y/Z.bmp, all of one hash) that the generation from records does
// not write: a listed bitmap that is not written is not a
// difference, and the update keeps its line. Every bitmap written must be
// listed, with its hash.
//
// Where the window's result depended on what it had drawn before, the
// records decide now, and the expectations say so:
// - series 1 countdowns: the card's target numbers (year, month, day, hour,
//   minute, second) come from the stored target; the window sent whatever
//   it had last shown (nothing for a program it had not shown);
// - two dial pictures (0-3-1 of series1-rgb-96x64-3progs-oneline-multiline-countdown-digital-dial-borders,
//   0-2-4 of series1-mono-128x32-2progs-oneline-multiline-countdown-digital-dial-borders) are drawn with the weekday
//   list of a freshly opened window, where the window kept the choice of
//   the dial drawn before them.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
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

// One project's outputs: (name, hash or refusal text) in the order of
// expected.txt: image.bin, table.bin, frames.hex, then the work bitmaps by
// name; or the single line "refused".
using Lines = std::vector<std::pair<std::string, std::string>>;
using Golden = std::vector<std::pair<std::string, Lines>>;

Golden readExpected()
{
    Golden out;
    std::ifstream in(goldenDir() / "expected.txt");
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string name, key, rest;
        fields >> name >> key;
        std::getline(fields, rest);
        if (out.empty() || out.back().first != name)
            out.emplace_back(name, Lines{});
        out.back().second.emplace_back(key, rest.empty() ? rest : rest.substr(1));
    }
    return out;
}

// The projects of expected.txt in its order, then any golden/*.vmp it does
// not list yet, by name.
std::vector<std::string> projectNames(const Golden& expected)
{
    std::vector<std::string> names;
    for (const auto& [name, lines] : expected)
        names.push_back(name);
    std::vector<std::string> unlisted;
    for (const auto& entry : fs::directory_iterator(goldenDir())) {
        if (entry.path().extension() != ".vmp")
            continue;
        const std::string name = entry.path().stem().string();
        if (std::find(names.begin(), names.end(), name) == names.end())
            unlisted.push_back(name);
    }
    std::sort(unlisted.begin(), unlisted.end());
    names.insert(names.end(), unlisted.begin(), unlisted.end());
    return names;
}

struct Outputs {
    Lines lines;
    std::vector<std::pair<std::string, std::string>> files; // name, bytes
    int programPictures = 0;
};

std::string formatLines(const std::string& name, const Lines& lines)
{
    std::string text;
    for (const auto& [key, value] : lines)
        text += name + ' ' + key + ' ' + value + '\n';
    return text;
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

const std::string* valueOf(const Lines& lines, const std::string& key)
{
    for (const auto& line : lines) {
        if (line.first == key)
            return &line.second;
    }
    return nullptr;
}

bool isBitmap(const std::string& key) { return key.ends_with(".bmp"); }

// What differs, one line per name, for the failure message; empty when the
// outputs match. A listed work bitmap that is not written is no difference
// (see the top of this file).
std::string differences(const Lines& want, const Lines& got)
{
    std::string text;
    for (const auto& [key, value] : want) {
        const std::string* actual = valueOf(got, key);
        if (!actual) {
            if (!isBitmap(key))
                text += "  missing " + key + '\n';
        } else if (*actual != value) {
            text += "  " + key + ": expected " + value + ", got " + *actual + '\n';
        }
    }
    for (const auto& [key, value] : got) {
        if (!valueOf(want, key))
            text += "  unexpected " + key + ' ' + value + '\n';
    }
    return text;
}

fs::path artifactsDir()
{
    const char* dir = std::getenv("QINGMU_ARTIFACTS");
    return fs::path(dir && *dir ? dir : QINGMU_TEST_ARTIFACTS) / "golden-generation";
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

    // Loads golden/NAME.vmp and generates screen 1 as a download does.
    Outputs generate(const std::string& name)
    {
        Outputs out;
        const LoadResult loaded = LoadProjectfile((goldenDir() / (name + ".vmp")).string());
        EXPECT_TRUE(loaded.ok()) << loaded.message;
        if (!loaded.ok())
            return out;
        // The work folder starts empty: whatever is read, this generation wrote.
        const fs::path work = root() / "Program Files" / "DocFuments";
        fs::remove_all(work);
        fs::create_directories(work);

        const std::string records = serializeProject();
        const qm::link::GeneratedDownload g = qm::generate::generateClassicDownload(
            ScreenProps, 0, qm::generate::RenderContext::download(ScreenProps[0].CardFamily));
        // The records given are left as they were.
        EXPECT_EQ(serializeProject(), records);
        if (!g.ok()) {
            out.lines.emplace_back("refused", qm::gbk::toUtf8(g.refusal));
            out.files.emplace_back("refusal.txt", qm::gbk::toUtf8(g.refusal) + '\n');
            return out;
        }
        const std::string frames = framesHex(g.frames);
        out.lines.emplace_back("image.bin", sha256(bytesOf(g.image)));
        out.lines.emplace_back("table.bin", sha256(bytesOf(g.table)));
        out.lines.emplace_back("frames.hex", sha256(frames));
        out.files.emplace_back("image.bin", bytesOf(g.image));
        out.files.emplace_back("table.bin", bytesOf(g.table));
        out.files.emplace_back("frames.hex", frames);
        std::vector<std::string> bitmaps;
        for (const auto& entry : fs::directory_iterator(work))
            bitmaps.push_back(entry.path().filename().string());
        std::sort(bitmaps.begin(), bitmaps.end());
        for (const std::string& file : bitmaps) {
            const std::string bytes = qm::test::readFile(work / file);
            out.lines.emplace_back(file, sha256(bytes));
            out.files.emplace_back(file, bytes);
            out.programPictures += file.ends_with("-J.bmp") ? 1 : 0;
        }
        EXPECT_EQ(out.programPictures, ScreenProps[0].ProgramCount) << "program pictures of " << name;
        return out;
    }

    // Leaves NAME's outputs where the failure message says.
    static fs::path keepOutputs(const std::string& name, const Outputs& got)
    {
        const fs::path dir = artifactsDir() / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& [file, bytes] : got.files)
            writeFile(dir / file, bytes);
        writeFile(dir / "actual.txt", formatLines(name, got.lines));
        return dir;
    }
};

TEST_F(GoldenGeneration, RecordsGiveTheBytesTheWindowGave)
{
    const Golden expected = readExpected();
    const std::vector<std::string> names = projectNames(expected);
    ASSERT_GT(names.size(), 40u);
    const char* update = std::getenv("QINGMU_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::string text;
        for (const std::string& name : names) {
            Lines lines = generate(name).lines;
            if (const auto want = std::find_if(expected.begin(), expected.end(), [&](const auto& e) { return e.first == name; });
                want != expected.end()) {
                for (const auto& line : want->second) {
                    if (isBitmap(line.first) && !valueOf(lines, line.first))
                        lines.push_back(line);
                }
            }
            // image.bin, table.bin, frames.hex as they came, then the bitmaps by name.
            std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
                if (isBitmap(a.first) != isBitmap(b.first))
                    return !isBitmap(a.first);
                return isBitmap(a.first) && a.first < b.first;
            });
            text += formatLines(name, lines);
        }
        writeFile(goldenDir() / "expected.txt", text);
        std::cout << "rewrote " << (goldenDir() / "expected.txt").string() << ": review its diff\n";
        return;
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto want = std::find_if(expected.begin(), expected.end(), [&](const auto& e) { return e.first == name; });
        const Outputs got = generate(name);
        if (want == expected.end()) {
            ADD_FAILURE() << name << ".vmp has no lines in expected.txt; its outputs are in "
                          << keepOutputs(name, got).string() << " (QINGMU_UPDATE_GOLDEN=1 adds them)";
            continue;
        }
        if (const std::string diff = differences(want->second, got.lines); !diff.empty()) {
            ADD_FAILURE() << name << " differs from expected.txt:\n"
                          << diff << "actual outputs written to "
                          << keepOutputs(name, got).string();
        }
    }
}

} // namespace
