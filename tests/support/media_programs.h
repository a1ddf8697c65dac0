#pragma once
// The media project of the end-to-end download tests: a 48 x 24 gradient
// picture "渐变.png" and a five-frame GIF under the name the colourful-text
// editor gives, made with ImageMagick, and screen 1 holding program 1 with
// the picture (left half) and the GIF as an animation or colourful text
// (right half), each 64 x 32, and program 2 with one single-line text area.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "generate/media_fixtures.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/widgets/tree_model.h"

namespace qmtest {

struct MediaPrograms {
    int picture = 0;     // area numbers in program 1: the left one
    int animation = 0;   // and the right one
    std::vector<qm::TTreeNode*> programNodes;
};

// The GIF's name, as the colourful-text editor names the GIFs it makes.
inline const char* const kColourGif = "炫彩字26-12-13_6_36_41.gif";

// Writes "渐变.png" and the GIF into folder.
inline ::testing::AssertionResult makeMediaFiles(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    if (auto made = convert({"-size", "48x24", "gradient:rgb(0,40,255)-rgb(40,0,0)",
                             "PNG24:" + QString::fromStdString((folder / "渐变.png").string())});
        !made)
        return made;
    return makeGif(folder / kColourGif, 5, 32, 16);
}

// One area of a test program.
struct AreaSpec {
    std::string type;
    std::string file;
};

// Adds an area of a kind to program p of screen 1 (its record x),
// initialised for its kind and named after it and its number, with its file
// and place; its number.
inline int appendArea(TxianshipingProp& x, int p, const std::string& type, const std::string& file, int ax, int ay,
                      int w, int h)
{
    TjiemuProp& j = x.Programs[p];
    const int a = ++j.AreaCount;
    initAreaForType(1, p, a, type);
    j.AreaType[a] = type;
    j.AreaName[a] = type + "-" + std::to_string(a);
    j.AreaFile[a] = file;
    j.AreaX[a] = ax;
    j.AreaY[a] = ay;
    j.AreaWidth[a] = w;
    j.AreaHeight[a] = h;
    return a;
}

// Fills screen x (its size set) with two programs and their tree nodes
// under a new screen node of items: program 1 with the two given areas
// side by side, each 64 x 32 from the left edge, program 2 with one
// single-line text area of 128 x 32. Gives the area numbers in program 1.
inline MediaPrograms fillTwoPrograms(TxianshipingProp& x, qm::TTreeModel& items, const AreaSpec& left,
                                     const AreaSpec& right, const std::string& text)
{
    MediaPrograms made;
    x.ProgramCount = 2;
    chushihuajiemu(1, 2);
    qm::TTreeNode* screenNode = items.addChild(nullptr, x.ScreenName);
    for (int p = 1; p <= 2; ++p) {
        x.Programs[p].ProgramName = G("节目") + std::to_string(p);
        x.Programs[p].AreaCount = 0;
        made.programNodes.push_back(items.addChild(screenNode, x.Programs[p].ProgramName));
    }
    const auto area = [&](int p, const std::string& type, int ax, int w, const std::string& file) {
        const int a = appendArea(x, p, type, file, ax, 0, w, 32);
        items.addChild(made.programNodes[static_cast<std::size_t>(p - 1)], x.Programs[p].AreaName[a]);
        return a;
    };
    made.picture = area(1, left.type, 0, 64, left.file);
    made.animation = area(1, right.type, 64, 64, right.file);
    x.Programs[2].AreaText[area(2, STypeSingleLine, 0, 128, "")] = text;
    return made;
}

// The media programs: the picture on the left, the GIF on the right as an
// area of rightType (an animation or colourful text); the media files come
// from folder, the records hold their GBK names.
inline MediaPrograms fillMediaPrograms(TxianshipingProp& x, qm::TTreeModel& items,
                                       const std::filesystem::path& folder, const std::string& text,
                                       const std::string& rightType = STypeAnimation)
{
    return fillTwoPrograms(x, items, {STypePicture, G((folder / "渐变.png").string())},
                           {rightType, G((folder / kColourGif).string())}, text);
}

} // namespace qmtest
