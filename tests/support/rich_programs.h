#pragma once
// The rich-text project of the end-to-end download tests: a subtitle
// document in two styles and an image-text document of several lines,
// written as native documents at test time, and screen 1 holding program 1
// with the subtitle (left half) and the image-text area (right half), each
// 64 x 32, and program 2 with one single-line text area. Also the cutting of
// a rich-text area's work bitmap into the pages the card shows.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include <gtest/gtest.h>

#include "generate/media_fixtures.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/work_bitmaps.h"
#include "platform/richtext/document_file.h"
#include "platform/richtext/rich_document.h"
#include "support/media_programs.h"
#include "support/rich_tables.h"

namespace qmtest {

// Writes a native document made of (text, colour) runs; '\n' starts a paragraph.
inline ::testing::AssertionResult writeDocument(const std::filesystem::path& file,
                                                std::initializer_list<std::pair<const char*, qm::TColor>> runs)
{
    std::filesystem::create_directories(file.parent_path());
    qm::rich::RichDocument doc;
    for (const auto& [text, colour] : runs)
        doc.appendText(QString::fromUtf8(text), songStyle(colour));
    std::string error;
    if (!qm::rich::saveDocument(file, doc, &error))
        return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess();
}

// "字幕.vmf": red and green text, more than two pages of a 64 x 32 area;
// "图文.vmf": five lines of an image-text area.
inline ::testing::AssertionResult makeRichDocuments(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    if (auto made = writeDocument(folder / "字幕.vmf",
                                  {{"晴幕LED字幕显示屏", 0x0000FF}, {"绿色的字ABCD显示屏节目", 0x00FF00}});
        !made)
        return made;
    return writeDocument(folder / "图文.vmf", {{"第一行\n第二行\n", 0x00FFFF}, {"第三行\n第四行\n第五行", 0xFFFFFF}});
}

// The rich-text programs: the subtitle on the left, the image-text area on
// the right (MediaPrograms::picture and ::animation); the documents come
// from folder.
inline MediaPrograms fillRichPrograms(TxianshipingProp& x, qm::TTreeModel& items,
                                      const std::filesystem::path& folder, const std::string& text)
{
    // The records hold GBK names.
    return fillTwoPrograms(x, items, {STypeSubtitle, G((folder / "字幕.vmf").string())},
                           {STypeImageText, G((folder / "图文.vmf").string())}, text);
}

// Page k (from 1) of w x h cut from a rich-text area's work bitmap: pages
// side by side (LED cells) or one under the other (image-text); whatever
// lies outside the bitmap is black.
inline QImage richPage(const QImage& work, int k, int w, int h, bool underEachOther)
{
    QImage page(w, h, QImage::Format_RGB32);
    page.fill(Qt::black);
    QPainter painter(&page);
    painter.drawImage(underEachOther ? 0 : -(k - 1) * w, underEachOther ? -(k - 1) * h : 0, work);
    return page;
}

// True when some pixel of the picture is not black.
inline bool anyLit(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFFu) != 0)
                return true;
    return false;
}

// Every page of a card's area against the work bitmap's pages.
inline ::testing::AssertionResult richPagesShow(const CardArea& area, const QImage& work, int pages, int w, int h,
                                                bool underEachOther)
{
    for (int k = 1; k <= pages; ++k)
        if (auto shown = pageShows(area, k, richPage(work, k, w, h, underEachOther), w, h); !shown)
            return shown;
    return ::testing::AssertionSuccess();
}

// The work bitmap of area a of program 1 of screen 1, as written.
inline QImage richWorkBitmap(int a)
{
    std::string error;
    const QImage image = qm::bmp::read(qm::workbmp::inWorkDir(qm::workbmp::areaPage(0, 1, a)), &error);
    EXPECT_FALSE(image.isNull()) << error;
    return image;
}

// The card's rebuilt image against the rich-text programs' work bitmaps:
// every page of the subtitle (pages side by side) and of the image-text
// area (pages one under the other), each area 64 x 32 without border.
inline ::testing::AssertionResult richAreasShow(const std::vector<std::uint8_t>& image,
                                                const std::vector<std::uint8_t>& table, const MediaPrograms& areas)
{
    const QImage subtitle = richWorkBitmap(areas.picture);
    const QImage pages = richWorkBitmap(areas.animation);
    const int subtitlePages = (subtitle.width() + 63) / 64;
    const int imageTextPages = pages.height() / 32;
    if (!anyLit(subtitle) || !anyLit(pages))
        return ::testing::AssertionFailure() << "a work bitmap is black";
    if (subtitlePages < 2 || imageTextPages < 2)
        return ::testing::AssertionFailure() << "too few pages: " << subtitlePages << ", " << imageTextPages;
    const CardArea left{&image, areaStart(table, areas.picture), 8, 32, 3};
    const CardArea right{&image, areaStart(table, areas.animation), 8, 32, 3};
    if (auto shown = richPagesShow(left, subtitle, subtitlePages, 64, 32, false); !shown)
        return shown << " (subtitle)";
    if (auto shown = richPagesShow(right, pages, imageTextPages, 64, 32, true); !shown)
        return shown << " (image-text)";
    return ::testing::AssertionSuccess();
}

} // namespace qmtest
