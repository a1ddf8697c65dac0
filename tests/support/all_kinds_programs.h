#pragma once
// A screen of the newer family holding one area of every kind, as an
// operator fills it: screen 1 of 256 x 128 dots in full colour, program 1
// with a built-in pattern background, a sound file and fifteen areas of
// 64 x 32 (single- and multi-line text, dial and digital clock, countdown,
// a picture of each file type, a GIF and a video animation, colourful text,
// subtitle, image-text and picture-text table; two of them with an area
// border), program 2 with a background picture, a program border and one
// text area with an area border. The media files and documents are made at
// test time under Chinese names in Chinese folders; the records hold their
// stored (GBK) names.
//
// Also the reading of an export back from its files: where the property
// block says each area's data lies in the data file.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "generate/media_fixtures.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "support/media_clips.h"
#include "support/rich_programs.h"

namespace qmtest {

// One area of the screen: what the tests call it, where it is, what it shows.
struct KindArea {
    const char* label;   // UTF-8, for messages
    int program = 0;
    int area = 0;
    std::string type;
    int height = 32;
    int border = 0;
    QColor shows;        // pictures: the colour the area's picture shows
    int frames = 0;      // animations: the frames of the file
    bool gif = false;    // animations: a GIF (else a video)
};

struct AllKinds {
    std::vector<KindArea> areas;
    int gifAnimationFrames = 4;
    int colourTextFrames = 5;
    std::filesystem::path soundFile;
    int soundBytes = 1537;
};

// The media files, documents and sound of the screen, written into folder.
inline ::testing::AssertionResult makeAllKindsFiles(const std::filesystem::path& folder, const AllKinds& kinds)
{
    namespace fs = std::filesystem;
    fs::create_directories(folder / "图片");
    fs::create_directories(folder / "动画");
    fs::create_directories(folder / "背景");
    const auto picture = [&](const char* name, const char* colour) {
        return convert({"-size", "48x24", QString("xc:") + colour, QString::fromStdString((folder / "图片" / name).string())});
    };
    for (auto made : {picture("红色.bmp", "rgb(255,0,0)"), picture("绿色.png", "rgb(0,255,0)"),
                      picture("蓝色.jpg", "rgb(0,0,255)"),
                      convert({"-size", "256x128", "gradient:rgb(0,40,255)-rgb(255,200,0)",
                               QString::fromStdString("BMP3:" + (folder / "背景" / "渐变背景.bmp").string())}),
                      makeGif(folder / "图片" / "动图.gif", 3, 40, 20),
                      makeGif(folder / "动画" / "开场动画.gif", kinds.gifAnimationFrames, 64, 32),
                      makeGif(folder / "动画" / kColourGif, kinds.colourTextFrames, 64, 32),
                      makeRichDocuments(folder / "文档"),
                      writeDocument(folder / "文档" / "价目表.vmf", {{"品名 单价\n苹果 5元\n香蕉 3元", 0x00FF00}})})
        if (!made)
            return made;
    const fs::path clip = makeClip({"晴幕短片.avi", 1, 5, "64x32"});
    if (clip.empty())
        return ::testing::AssertionFailure() << "ffmpeg could not make the clip";
    std::error_code ec;
    fs::copy_file(clip, folder / "动画" / "短片.avi", fs::copy_options::overwrite_existing, ec);
    if (ec)
        return ::testing::AssertionFailure() << ec.message();
    fs::create_directories(kinds.soundFile.parent_path());
    std::ofstream sound(kinds.soundFile, std::ios::binary);
    for (int i = 0; i < kinds.soundBytes; ++i)
        sound.put(static_cast<char>(i * 7 + 3));
    return ::testing::AssertionSuccess();
}

// Fills screen 1 (ScreenProps[0], initialised) with the two programs, the
// files taken from folder (made by makeAllKindsFiles).
inline AllKinds fillAllKinds(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    AllKinds kinds;
    kinds.soundFile = folder / "声音" / "开场音乐.wav";
    TxianshipingProp& x = ScreenProps[0];
    x.WidthDots = 256;
    x.HeightDots = 128;
    x.CardFamily = 2;
    x.ColorTypeText = SFullColor;
    x.GrayLevel = 0;
    x.ProgramCount = 2;
    const auto stored = [](const fs::path& file) { return *qm::paths::toStored(file); };
    for (int p = 1; p <= 2; ++p) {
        chushihuajiemu(1, p);
        x.Programs[p].ProgramName = G("节目") + std::to_string(p);
        x.Programs[p].AreaCount = 0;
    }
    TjiemuProp& one = x.Programs[1];
    one.BackgroundStyle = "1";
    one.SoundFile = stored(kinds.soundFile);
    TjiemuProp& two = x.Programs[2];
    two.BackgroundFile = stored(folder / "背景" / "渐变背景.bmp");
    two.BorderName = "Y4-3-01";
    two.BorderHeight = 4;

    const auto add = [&](const char* label, int p, const std::string& type, const std::string& file, int border = 0,
                         QColor shows = {}) {
        TjiemuProp& j = x.Programs[p];
        const int a = j.AreaCount + 1;
        appendArea(x, p, type, file, (a - 1) % 4 * 64, (a - 1) / 4 * 32, 64, 32);
        j.AreaBorderHeight[a] = border;
        j.AreaBorderName[a] = border == 1 ? "Y1-01" : border == 4 ? "Y4-01" : SNoBorder;
        kinds.areas.push_back({label, p, a, type, 32, border, shows});
        return a;
    };
    const auto file = [&](const fs::path& relative) { return stored(folder / relative); };
    one.AreaText[add("single-line text", 1, STypeSingleLine, "", 1)] = G("欢迎光临晴幕");
    const int multi = add("multi-line text", 1, STypeMultiLine, "");
    one.AreaText[multi] = G("第一行文字第二行文字第三行");
    one.AreaMultiLine[multi] = 1;
    add("dial clock", 1, STypeDialClock, "");
    add("digital clock", 1, STypeDigitalClock, "");
    const int countdown = add("countdown", 1, STypeTimer, "");
    one.AreaTargetDate[countdown] = "2099-1-1";
    one.AreaTargetTime[countdown] = "12:00:00";
    add("BMP picture", 1, STypePicture, file("图片/红色.bmp"), 0, QColor(255, 0, 0));
    add("PNG picture", 1, STypePicture, file("图片/绿色.png"), 4, QColor(0, 255, 0));
    add("JPEG picture", 1, STypePicture, file("图片/蓝色.jpg"), 0, QColor(0, 0, 255));
    add("GIF picture", 1, STypePicture, file("图片/动图.gif"), 0, frameColour(2));
    add("GIF animation", 1, STypeAnimation, file("动画/开场动画.gif"));
    kinds.areas.back().frames = kinds.gifAnimationFrames;
    kinds.areas.back().gif = true;
    add("video animation", 1, STypeAnimation, file("动画/短片.avi"));
    kinds.areas.back().frames = 5;   // 1 s at 5 frames a second
    add("colourful text", 1, STypeColorText, file(std::string("动画/") + kColourGif));
    add("subtitle", 1, STypeSubtitle, file("文档/字幕.vmf"));
    add("image-text", 1, STypeImageText, file("文档/图文.vmf"));
    add("picture-text table", 1, STypePicTextTable, file("文档/价目表.vmf"));
    two.AreaText[add("text under a program border", 2, STypeSingleLine, "", 1)] = G("今日特价");
    return kinds;
}

// An export read back from its files: where each area's data starts in the
// data file and where the data of its program ends, from the property
// block's records alone.
struct ExportedArea {
    int program = 0, area = 0;
    std::uint32_t dataAt = 0;      // region record bytes 14..17
    std::uint32_t dataEnd = 0;     // the next area's start, or where the program's pictures of areas end
    std::vector<std::uint8_t> record;   // the 133-byte region record
};

inline std::uint32_t bigEndian32(const std::string& b, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(b.at(at))) << 24 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b.at(at + 1))) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b.at(at + 2))) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b.at(at + 3)));
}

// The areas of every program of a property file (screen block of 4,096
// bytes, records filled to 9,472 bytes a program when filled). A program's
// last area ends at its first border piece or block, else at its end.
inline std::vector<ExportedArea> exportedAreas(const std::string& vmp, int programs, bool filledPrograms)
{
    std::vector<ExportedArea> out;
    std::size_t record = 4096;
    for (int p = 1; p <= programs; ++p) {
        const int areas = static_cast<std::uint8_t>(vmp.at(record + 81));
        const int blocks = static_cast<std::uint8_t>(vmp.at(record + 82));
        const std::uint32_t first = bigEndian32(vmp, record);
        const std::uint32_t programEnd = first + bigEndian32(vmp, record + 91);
        const std::size_t regions = bigEndian32(vmp, record + 83);
        std::uint32_t borderStart = programEnd;
        if (blocks > 0)
            borderStart = bigEndian32(vmp, bigEndian32(vmp, record + 87) + 10);
        const std::size_t before = out.size();
        for (int a = 1; a <= areas; ++a) {
            ExportedArea e;
            e.program = p;
            e.area = a;
            const std::size_t at = regions + static_cast<std::size_t>(a - 1) * 133;
            e.record.assign(vmp.begin() + static_cast<std::ptrdiff_t>(at), vmp.begin() + static_cast<std::ptrdiff_t>(at + 133));
            e.dataAt = bigEndian32(vmp, at + 14);
            out.push_back(std::move(e));
        }
        for (std::size_t i = before; i < out.size(); ++i)
            out[i].dataEnd = i + 1 < out.size() ? out[i + 1].dataAt : borderStart;
        record = filledPrograms ? record + 9472 : regions + static_cast<std::size_t>(areas) * 133 + blocks * 40;
    }
    return out;
}

// Every area of the screen has its own data in the data file: its region
// record names a start inside the file, after the area before it, and the
// area's data is not empty.
inline ::testing::AssertionResult everyAreaHasData(const std::string& vm, const std::string& vmp,
                                                   const AllKinds& kinds, bool filledPrograms)
{
    const std::vector<ExportedArea> areas = exportedAreas(vmp, 2, filledPrograms);
    if (areas.size() != kinds.areas.size())
        return ::testing::AssertionFailure() << areas.size() << " region records for " << kinds.areas.size() << " areas";
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const ExportedArea& e = areas[i];
        if (e.dataAt >= e.dataEnd || e.dataEnd > vm.size())
            return ::testing::AssertionFailure()
                   << kinds.areas[i].label << ": data from " << e.dataAt << " to " << e.dataEnd << " of " << vm.size();
    }
    return ::testing::AssertionSuccess();
}

} // namespace qmtest
