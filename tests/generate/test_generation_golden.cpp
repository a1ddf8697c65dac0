// Golden generations: the projects in golden/ (text, digital, dial and
// countdown areas with program and area borders, backgrounds, odd colours,
// fonts, sizes and dates, for the older series and series 1) were generated
// by the download's generation as the main window ran it, with the clock at
// 2024-06-15 10:20:30, and saved after the window had shown their first
// program. Each project's name says what it holds (series, colour type, area
// kinds). The generation from records must give the same bytes.
//
// expected.txt says, per project, what the generation gives, one output a
// line, named as an operator would name it:
//   <project> refused = <the refusal text>
//   <project> table record <n> = <its 128 bytes in hex>
//   <project> image = <bytes> <SHA-256>
//   <project> frames = <frames> <SHA-256 of the frames in hex, 265 bytes a line>
//   <project> program <p> picture = <width>x<height> <SHA-256 of the BMP>
//   <project> program <p> area <a> picture = <width>x<height> <SHA-256 of the BMP>
//   <project> program <p> [area <a>] border <side> strip = <width>x<height> <SHA-256 of the BMP>
// The program table is small enough to keep whole, so a change in it is
// shown byte by byte with the program it belongs to; the pictures and the
// image are named by program and area. A failure says which outputs
// changed and what that points to (a picture drawn differently, or the same
// pictures and table encoded differently), and leaves the actual outputs
// (the files and an actual.txt in the format of expected.txt) in
// $QINGMU_ARTIFACTS/golden-generation/<project>/.
// Each project is a case of its own, named after it with '-' as '_'
// (Golden/GoldenProject.RecordsGiveTheOutputsTheWindowGave/series0_mono_...).
// QINGMU_UPDATE_GOLDEN=1 rewrites the lines of the projects run from their
// actual outputs instead of comparing (projects keep their order; a new
// golden/*.vmp is added at the end): run the binary itself, not CTest's
// parallel processes, and read the diff line by line before committing it.
//
// Where the window's result depended on what it had drawn before, the
// records decide now, and the expectations say so:
// - series 1 countdowns: the card's target numbers (year, month, day, hour,
//   minute, second) come from the stored target; the window sent whatever
//   it had last shown (nothing for a program it had not shown);
// - two dial pictures (program 3 area 1 of series1-rgb-96x64-3progs-oneline-multiline-countdown-digital-dial-borders,
//   program 2 area 4 of series1-mono-128x32-2progs-oneline-multiline-countdown-digital-dial-borders) are drawn with the weekday
//   list of a freshly opened window, where the window kept the choice of
//   the dial drawn before them.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QGuiApplication>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "generate/generation.h"
#include "model/globals.h"
#include "model/project_file.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"
#include "support/model_fixture.h"
#include "environment/test_paths.h"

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

fs::path goldenDir() { return fs::path(qingmu_test::sourceDir()) / "tests" / "generate" / "golden"; }

// One project's outputs as (key, value) lines in the order of expected.txt.
using Lines = std::vector<std::pair<std::string, std::string>>;
using Golden = std::vector<std::pair<std::string, Lines>>;

constexpr std::size_t kTableRecord = 128;

// "<project> <key> = <value>".
Golden readExpected()
{
    Golden out;
    std::ifstream in(goldenDir() / "expected.txt");
    for (std::string line; std::getline(in, line);) {
        const std::size_t name = line.find(' ');
        const std::size_t eq = line.find(" = ");
        if (name == std::string::npos || eq == std::string::npos || eq < name)
            continue;
        const std::string project = line.substr(0, name);
        if (out.empty() || out.back().first != project)
            out.emplace_back(project, Lines{});
        out.back().second.emplace_back(line.substr(name + 1, eq - name - 1), line.substr(eq + 3));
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
        text += name + ' ' + key + " = " + value + '\n';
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

std::string hexOf(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const char c : bytes) {
        text += kDigits[static_cast<unsigned char>(c) >> 4];
        text += kDigits[static_cast<unsigned char>(c) & 0x0F];
    }
    return text;
}

// Width and height from a BMP's header, read on their own (little-endian
// 32-bit values at bytes 18 and 22; a bottom-up picture has a positive
// height).
std::string bmpSize(const std::string& bytes)
{
    if (bytes.size() < 26)
        return "?x?";
    auto le32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        return static_cast<std::int32_t>(v);
    };
    return std::to_string(le32(18)) + 'x' + std::to_string(le32(22));
}

// The name a work bitmap stands for: "0-P-J.bmp" is program P's picture,
// "0-P-A.bmp" area A's picture of program P, and a last letter S, X, Z or Y
// the top, bottom, left or right strip of the running border of the program
// ("0-P-S.bmp") or of an area ("0-P-A-S.bmp"); any other file keeps its
// name.
std::string pictureKey(const std::string& file)
{
    static const std::vector<std::pair<std::string, std::string>> kSides = {
        {"S", "top"}, {"X", "bottom"}, {"Z", "left"}, {"Y", "right"}};
    std::vector<std::string> parts;
    std::string stem = file.ends_with(".bmp") ? file.substr(0, file.size() - 4) : std::string();
    for (std::size_t at = 0; !stem.empty();) {
        const std::size_t dash = stem.find('-', at);
        parts.push_back(stem.substr(at, dash == std::string::npos ? std::string::npos : dash - at));
        if (dash == std::string::npos)
            break;
        at = dash + 1;
    }
    const auto number = [](const std::string& t) { return !t.empty() && std::all_of(t.begin(), t.end(), ::isdigit); };
    const auto side = [&](const std::string& t) -> std::string {
        for (const auto& [letter, word] : kSides)
            if (t == letter)
                return word;
        return {};
    };
    if (parts.size() >= 3 && number(parts[0]) && number(parts[1])) {
        const std::string program = "program " + parts[1];
        if (parts.size() == 3 && parts[2] == "J")
            return program + " picture";
        if (parts.size() == 3 && number(parts[2]))
            return program + " area " + parts[2] + " picture";
        if (parts.size() == 3 && !side(parts[2]).empty())
            return program + " border " + side(parts[2]) + " strip";
        if (parts.size() == 4 && number(parts[2]) && !side(parts[3]).empty())
            return program + " area " + parts[2] + " border " + side(parts[3]) + " strip";
    }
    return "file " + file;
}

// Up to 16 differing bytes of a table record, each with its offset.
std::string tableBytes(const std::string& want, const std::string& got)
{
    std::string text;
    int shown = 0;
    for (std::size_t i = 0; i + 1 < std::max(want.size(), got.size()) && shown < 16; i += 2) {
        const std::string w = i + 1 < want.size() ? want.substr(i, 2) : "--";
        const std::string g = i + 1 < got.size() ? got.substr(i, 2) : "--";
        if (w != g) {
            text += "      byte " + std::to_string(i / 2) + ": expected 0x" + w + ", got 0x" + g + '\n';
            ++shown;
        }
    }
    return text;
}

// What differs, one line per output and what it points to; empty when the
// outputs match.
std::string differences(const Lines& want, const Lines& got)
{
    std::string text;
    bool pictures = false, table = false, image = false;
    for (const auto& [key, value] : want) {
        const std::string* actual = valueOf(got, key);
        if (!actual) {
            text += "  " + key + ": no longer written (expected " + value + ")\n";
        } else if (*actual != value && key.starts_with("table record ")) {
            text += "  " + key + " (program " + key.substr(13) + "):\n" + tableBytes(value, *actual);
        } else if (*actual != value) {
            text += "  " + key + ": expected " + value + ", got " + *actual + '\n';
        } else {
            continue;
        }
        pictures |= key.ends_with(" picture") || key.ends_with(" strip") || key.starts_with("file ");
        table |= key.starts_with("table record ");
        image |= key == "image";
    }
    for (const auto& [key, value] : got) {
        if (!valueOf(want, key)) {
            text += "  " + key + ": written now, not expected (" + value + ")\n";
            pictures |= key.ends_with(" picture") || key.ends_with(" strip") || key.starts_with("file ");
        }
    }
    if (!text.empty() && !pictures) {
        text += table || image ? "  (every picture is as expected: the pictures are put into the card's data differently)\n"
                               : "  (the pictures, the table and the image are as expected: the frames carry them differently)\n";
    }
    return text;
}

fs::path artifactsDir()
{
    return fs::path(qingmu_test::artifactsDir()) / "golden-generation";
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
        const std::string table = bytesOf(g.table);
        for (std::size_t at = 0; at < table.size(); at += kTableRecord)
            out.lines.emplace_back("table record " + std::to_string(at / kTableRecord + 1),
                                   hexOf(std::string_view(table).substr(at, kTableRecord)));
        const std::string frames = framesHex(g.frames);
        out.lines.emplace_back("image", std::to_string(g.image.size()) + " bytes " + sha256(bytesOf(g.image)));
        out.lines.emplace_back("frames", std::to_string(g.frames.size() / 265) + " frames " + sha256(frames));
        out.files.emplace_back("image.bin", bytesOf(g.image));
        out.files.emplace_back("table.bin", table);
        out.files.emplace_back("frames.hex", frames);
        std::vector<std::string> bitmaps;
        for (const auto& entry : fs::directory_iterator(work))
            bitmaps.push_back(entry.path().filename().string());
        // Programs, then their areas, in number order.
        std::sort(bitmaps.begin(), bitmaps.end(), [](const std::string& a, const std::string& b) {
            int sa = 0, pa = 0, aa = 0, sb = 0, pb = 0, ab = 0;
            std::sscanf(a.c_str(), "%d-%d-%d", &sa, &pa, &aa);
            std::sscanf(b.c_str(), "%d-%d-%d", &sb, &pb, &ab);
            return std::tie(sa, pa, aa, a) < std::tie(sb, pb, ab, b);
        });
        for (const std::string& file : bitmaps) {
            const std::string bytes = qm::test::readFile(work / file);
            out.lines.emplace_back(pictureKey(file), bmpSize(bytes) + ' ' + sha256(bytes));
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

// The case's name: the project's, with the characters a test name cannot
// hold ('-', '.') as '_'.
std::string caseName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// expected.txt with PROJECT's lines replaced by LINES (added at the end
// when it had none), the other projects kept in their order.
void rewriteExpected(const std::string& project, const Lines& lines)
{
    Golden expected = readExpected();
    const auto at = std::find_if(expected.begin(), expected.end(), [&](const auto& e) { return e.first == project; });
    if (at == expected.end())
        expected.emplace_back(project, lines);
    else
        at->second = lines;
    std::string text;
    for (const auto& [name, projectLines] : expected)
        text += formatLines(name, projectLines);
    writeFile(goldenDir() / "expected.txt", text);
}

class GoldenProject : public GoldenGeneration, public ::testing::WithParamInterface<std::string> {};

TEST_P(GoldenProject, RecordsGiveTheOutputsTheWindowGave)
{
    const std::string name = GetParam();
    const Golden expected = readExpected();
    const Outputs got = generate(name);
    const char* update = std::getenv("QINGMU_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        rewriteExpected(name, got.lines);
        std::cout << "rewrote " << name << " in " << (goldenDir() / "expected.txt").string() << ": review its diff\n";
        return;
    }
    const auto want = std::find_if(expected.begin(), expected.end(), [&](const auto& e) { return e.first == name; });
    if (want == expected.end()) {
        FAIL() << name << ".vmp has no lines in expected.txt; its outputs are in "
               << keepOutputs(name, got).string() << " (QINGMU_UPDATE_GOLDEN=1 adds them)";
    }
    if (const std::string diff = differences(want->second, got.lines); !diff.empty()) {
        ADD_FAILURE() << name << " differs from expected.txt:\n"
                      << diff << "actual outputs written to " << keepOutputs(name, got).string();
    }
}

// Every project of golden/: those of expected.txt in its order, then the
// ones it does not list yet.
INSTANTIATE_TEST_SUITE_P(Golden, GoldenProject, ::testing::ValuesIn(projectNames(readExpected())), caseName);

TEST(GoldenProjects, TheGoldenFolderHoldsTheProjects)
{
    EXPECT_GT(projectNames(readExpected()).size(), 40u);
}

} // namespace
