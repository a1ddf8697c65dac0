// Subtitle, image-text and picture-text-table areas in the download's
// generation: the work bitmap each kind gets is what its renderer draws of
// the area's document, the page count and strip length go into the
// generation's copy of the records, an area without a document shows the
// template or nothing, and a document that cannot be read refuses the
// generation naming the area.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "generate/generation.h"
#include "generate/media_fixtures.h"
#include "generate/pn_generation.h"
#include "generate/preview_generation.h"
#include "generate/rich_areas.h"
#include "generate/screen_fixture.h"
#include "generate/usb_export.h"
#include "image/classic_build.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/project_file.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/richtext/document_file.h"
#include "platform/richtext/rich_document.h"
#include "platform/work_bitmaps.h"
#include "support/model_fixture.h"
#include "support/rich_programs.h"
#include "support/rich_tables.h"
#include "text/rich_pages.h"
#include "text/rich_render.h"

namespace {

namespace fs = std::filesystem;
using qm::generate::RichRoad;
using qmtest::anyLit;

QImage rgb32(const QImage& image) { return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32); }

// The document a file holds, as the editor loads it.
void load(const fs::path& file, qm::rich::RichDocument& doc)
{
    std::string error;
    ASSERT_TRUE(qm::rich::loadDocument(file, &doc, &error)) << error;
}

// What the renderers draw of a document for area a of j.
struct Expected {
    QImage picture;
    int pages = 0;
    std::int32_t strip = 0;
};

Expected expectedFor(const TjiemuProp& j, int a, qm::rich::RichDocument& doc)
{
    Expected e;
    if (qm::generate::richRoadFor(j.AreaType[a]) == RichRoad::LedCells) {
        const qm::richarea::RichAreaOutput r = qm::richarea::renderRichArea(qm::richarea::richInputFromRecord(j, a, doc.items()));
        e = {r.picture, r.pages, r.stripLength};
        return e;
    }
    const int w = j.AreaWidth[a] - 2 * j.AreaBorderHeight[a], h = j.AreaHeight[a] - 2 * j.AreaBorderHeight[a];
    doc.formatToWidth(w);
    const qm::richarea::DocumentPages pages = qm::richarea::documentPages(
        doc.documentWidth(), doc.documentHeight() - doc.topMargin(), doc.topMargin(), w, h, j.AreaEffect[a]);
    e = {qm::richarea::paintPages(*doc.textDocument(), pages), pages.areaPages, pages.stripLength};
    return e;
}

class RichGeneration : public qmtest::OneScreenGeneration {
protected:
    void SetUp() override
    {
        OneScreenGeneration::SetUp();
        docs_ = root() / "桌面" / "文档";
        ASSERT_TRUE(qmtest::makeRichDocuments(docs_));
    }

    // A rich-text area of 64 x 32, two to a row.
    int area(const std::string& type, const std::string& file, int border = 0)
    {
        const int a = prog().AreaCount + 1;
        return OneScreenGeneration::area(type, file, 64 * ((a - 1) % 2), 32 * ((a - 1) / 2), 64, 32, border);
    }

    // The subtitle also under the name the editor gives an area's document;
    // the record holds it relative to the data root.
    void copySubtitleToItsDefaultName() const
    {
        fs::create_directories(root() / "Documents");
        fs::copy_file(docs_ / "字幕.vmf", root() / "Documents" / "字幕-1-0-1-1.vmf");
    }

    // The name a record holds (GBK) for a document in the operator's folder.
    std::string doc(const char* name) const { return G((docs_ / name).string()); }

    static QImage workBitmap(int a, bool browse = false)
    {
        const std::string name = qm::workbmp::areaPage(0, 1, a);
        std::string error;
        // A bitmap without pixels reads as a null picture.
        return rgb32(qm::bmp::read(browse ? qm::workbmp::inBrowseDir(name) : qm::workbmp::inWorkDir(name), &error));
    }

    fs::path docs_;
};

TEST_F(RichGeneration, EveryKindGetsWhatItsRendererDrawsOfTheDocument)
{
    // A copy of the pages document stored as the Windows program wrote it:
    // the drive stands for the data root.
    fs::copy_file(docs_ / "图文.vmf", root() / "Pages.VMF");
    copySubtitleToItsDefaultName();
    const struct {
        const char* name;
        std::string type;
        std::string file;
        int border;
        int multiLine;
        int effect;
        int leastPages;
    } cases[] = {
        {"subtitle in pages", STypeSubtitle, doc("字幕.vmf"), 0, 1, 1, 2},
        {"subtitle strip", STypeSubtitle, doc("字幕.vmf"), 0, 0, 2, 3},
        {"picture-text-table", STypePicTextTable, doc("字幕.vmf"), 1, 1, 1, 2},
        {"image-text", STypeImageText, doc("图文.vmf"), 0, 1, 1, 3},
        {"image-text with border and Windows path", STypeImageText, "E:\\pages.vmf", 1, 1, 2, 3},
        {"subtitle under its default name", STypeSubtitle, "Documents/" + G("字幕-1-0-1-1.vmf"), 0, 1, 1, 2},
        {"image-text in a Windows path of Chinese folders", STypeImageText, "C:\\" + G("桌面\\文档\\图文.vmf"), 0, 1, 1, 3},
    };
    for (const int series : {0, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " series " + std::to_string(series));
            screen(series);
            const int a = area(c.type, c.file, c.border);
            prog().AreaMultiLine[a] = c.multiLine;
            prog().AreaEffect[a] = c.effect;
            const auto made = generate(series, 1);
            ASSERT_TRUE(made.ok()) << qm::gbk::toUtf8(made.refusal);

            qm::rich::RichDocument document;
            load(qm::generate::areaDocumentFile(c.file), document);
            const Expected e = expectedFor(prog(), a, document);
            ASSERT_FALSE(e.picture.isNull());
            EXPECT_TRUE(anyLit(e.picture));
            EXPECT_EQ(workBitmap(a), rgb32(e.picture));
            EXPECT_EQ(workBitmap(a, true), rgb32(e.picture));
            const TjiemuProp& j = made.records[0].Programs[1];
            EXPECT_EQ(j.AreaPages[a], e.pages);
            EXPECT_GE(j.AreaPages[a], c.leastPages);
            EXPECT_EQ(j.AreaStripLength[a], e.strip);
            // The records given are not changed.
            EXPECT_EQ(prog().AreaPages[a], 0);
            EXPECT_EQ(prog().AreaFile[a], c.file);
            // The whole download is made.
            const auto download =
                qm::generate::generateClassicDownload(ScreenProps, 0, qm::generate::RenderContext::download(series));
            EXPECT_TRUE(download.ok()) << qm::gbk::toUtf8(download.refusal);
            EXPECT_FALSE(download.frames.empty());
        }
    }
}

TEST_F(RichGeneration, TheTopOffsetOfAnImageTextDocumentIsPaintedAndCountedOnce)
{
    // One line under a top offset of 12 fits one page of 32 rows.
    qm::rich::RichDocument document;
    document.appendText(QStringLiteral("TOP"), qmtest::songStyle(0xFFFFFF));
    document.setTopMargin(12);
    std::string error;
    ASSERT_TRUE(qm::rich::saveDocument(docs_ / "top.vmf", document, &error)) << error;
    for (const int series : {0, 1}) {
        SCOPED_TRACE(series);
        screen(series);
        const int a = area(STypeImageText, doc("top.vmf"));
        const auto made = generate(series);
        ASSERT_TRUE(made.ok()) << qm::gbk::toUtf8(made.refusal);
        EXPECT_EQ(made.records[0].Programs[1].AreaPages[a], 1);
        const QImage page = workBitmap(a);
        ASSERT_EQ(page.size(), QSize(64, 32));
        EXPECT_FALSE(anyLit(page.copy(0, 0, 64, 12)));
        EXPECT_TRUE(anyLit(page));
    }
}

TEST_F(RichGeneration, AnAreaWithNoInnerWidthShowsNothingOnOnePage)
{
    // 16 dots wide inside a border of 8 on either side.
    for (const int series : {0, 1}) {
        for (const std::string& type : {STypeSubtitle, STypeImageText, STypePicTextTable}) {
            SCOPED_TRACE(qm::gbk::toUtf8(type) + " series " + std::to_string(series));
            screen(series);
            const std::string file = doc(type == STypeImageText ? "图文.vmf" : "字幕.vmf");
            const int a = OneScreenGeneration::area(type, file, 0, 0, 16, 32, 8);
            const auto made = generate(series);
            ASSERT_TRUE(made.ok()) << qm::gbk::toUtf8(made.refusal);
            EXPECT_EQ(made.records[0].Programs[1].AreaPages[a], 1);
            EXPECT_FALSE(anyLit(workBitmap(a)));
        }
    }
}

TEST_F(RichGeneration, AnAreaWithoutADocumentShowsTheTemplateOrNothing)
{
    const fs::path model = fs::path(DocumentsDir) / "VMUntitled.vmf";
    const std::string placeholder = "C:\\Program Files\\321123.bmp";
    for (const bool withTemplate : {false, true}) {
        if (withTemplate) {
            ASSERT_TRUE(qmtest::writeDocument(model, {{"模板", 0x0000FF}}));
        }
        for (const int series : {0, 1}) {
            for (const std::string& file : {placeholder, std::string()}) {
                SCOPED_TRACE((withTemplate ? "template, series " : "no template, series ") + std::to_string(series) +
                             " file \"" + file + "\"");
                screen(series);
                const int cells = area(STypeSubtitle, file);
                const int pages = area(STypeImageText, file, 1);
                const auto made = generate(series);
                ASSERT_TRUE(made.ok()) << qm::gbk::toUtf8(made.refusal);
                const TjiemuProp& j = made.records[0].Programs[1];
                if (withTemplate) {
                    for (const int a : {cells, pages}) {
                        qm::rich::RichDocument document;
                        load(model, document);
                        const Expected e = expectedFor(prog(), a, document);
                        EXPECT_TRUE(anyLit(e.picture)) << a;
                        EXPECT_EQ(workBitmap(a), rgb32(e.picture)) << a;
                        EXPECT_EQ(j.AreaPages[a], e.pages) << a;
                    }
                } else {
                    // Nothing to draw in LED cells: no pixels and no page,
                    // as an empty text area.
                    EXPECT_TRUE(fs::exists(qm::workbmp::inWorkDir(qm::workbmp::areaPage(0, 1, cells))));
                    EXPECT_TRUE(workBitmap(cells).isNull());
                    EXPECT_EQ(j.AreaPages[cells], 0);
                    // An empty page of the inner size.
                    const QImage page = workBitmap(pages);
                    EXPECT_EQ(page.size(), QSize(62, 30));
                    EXPECT_FALSE(anyLit(page));
                    EXPECT_EQ(j.AreaPages[pages], 1);
                }
                // No document is made for the area.
                EXPECT_EQ(j.AreaFile[cells], file);
                const auto download =
                    qm::generate::generateClassicDownload(ScreenProps, 0, qm::generate::RenderContext::download(series));
                EXPECT_TRUE(download.ok()) << qm::gbk::toUtf8(download.refusal);
            }
        }
    }
    // Only the template is in the documents folder.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(DocumentsDir))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(RichGeneration, AnAreaWhoseDocumentIsGoneIsRefusedNotLeftBlank)
{
    // Even with a template at hand: the area's own document is what the
    // card must show.
    ASSERT_TRUE(qmtest::writeDocument(fs::path(DocumentsDir) / "VMUntitled.vmf", {{"模板", 0x0000FF}}));
    const std::string gone[] = {doc("已删除.vmf"), "Documents/" + G("字幕-1-0-1-2.vmf"), "C:\\" + G("文档\\没有.rtf"),
                                G((root() / "桌面").string())};   // a folder is no document
    for (const int series : {0, 1}) {
        for (const std::string& type : {STypeSubtitle, STypeImageText, STypePicTextTable}) {
            for (const std::string& file : gone) {
                SCOPED_TRACE(qm::gbk::toUtf8(type) + " " + qm::gbk::toUtf8(file) + " series " + std::to_string(series));
                screen(series);
                area(STypeSubtitle, doc("字幕.vmf"));
                const int a = area(type, file);
                const auto made = generate(series);
                ASSERT_FALSE(made.ok());
                const std::string said = qm::gbk::toUtf8(made.refusal);
                EXPECT_EQ(said.rfind(qm::gbk::toUtf8(qm::image::areaLabel(0, 1, a)), 0), 0u) << said;
                EXPECT_NE(said.find(qm::gbk::toUtf8(prog().AreaName[a])), std::string::npos) << said;
                EXPECT_NE(said.find(qm::gbk::toUtf8(file)), std::string::npos) << said;
                const auto download =
                    qm::generate::generateClassicDownload(ScreenProps, 0, qm::generate::RenderContext::download(series));
                EXPECT_EQ(download.refusal, made.refusal);
                EXPECT_TRUE(download.frames.empty());
            }
        }
    }
}

TEST_F(RichGeneration, ADocumentThatCannotBeReadRefusesTheGenerationNamingTheArea)
{
    qm::test::writeFile(docs_ / "坏文档.vmf", "not a document at all");
    qm::test::writeFile(docs_ / "坏文档.rtf", "no rich text in here");
    qm::test::writeFile(docs_ / "说明.txt", "plain words");
    for (const int series : {0, 1}) {
        for (const std::string& type : {STypeSubtitle, STypeImageText, STypePicTextTable}) {
            for (const char* name : {"坏文档.vmf", "坏文档.rtf", "说明.txt"}) {
                SCOPED_TRACE(qm::gbk::toUtf8(type) + " " + name + " series " + std::to_string(series));
                screen(series);
                area(STypeMultiLine, "");
                const int a = area(type, doc(name));
                const auto made = generate(series);
                ASSERT_FALSE(made.ok());
                const std::string said = qm::gbk::toUtf8(made.refusal);
                EXPECT_EQ(said.rfind(qm::gbk::toUtf8(qm::image::areaLabel(0, 1, a)), 0), 0u) << said;
                EXPECT_NE(said.find(qm::gbk::toUtf8(prog().AreaName[a])), std::string::npos) << said;
                EXPECT_NE(said.find(name), std::string::npos) << said;
                EXPECT_NE(said.find("无法打开"), std::string::npos) << said;
                const auto download =
                    qm::generate::generateClassicDownload(ScreenProps, 0, qm::generate::RenderContext::download(series));
                EXPECT_EQ(download.refusal, made.refusal);
                EXPECT_TRUE(download.frames.empty());
            }
        }
    }
}

TEST_F(RichGeneration, AStripTooLongForTheCardIsRefusedNamingTheArea)
{
    // A single-line subtitle moving left holds all its text in one strip:
    // 4200 half cells of 8 dots are more than a strip of 16384 may hold.
    const std::string text(4200, 'M');
    ASSERT_TRUE(qmtest::writeDocument(docs_ / "long.vmf", {{text.c_str(), 0x0000FF}}));
    screen(0);
    const int a = area(STypeSubtitle, doc("long.vmf"));
    prog().AreaMultiLine[a] = 0;
    prog().AreaEffect[a] = 2;
    const auto made = generate(0);
    ASSERT_FALSE(made.ok());
    const std::string said = qm::gbk::toUtf8(made.refusal);
    EXPECT_EQ(said.rfind(qm::gbk::toUtf8(qm::image::areaLabel(0, 1, a)), 0), 0u) << said;
    EXPECT_NE(said.find(qm::gbk::toUtf8(prog().AreaName[a])), std::string::npos) << said;
    EXPECT_NE(said.find("太长"), std::string::npos) << said;
}

TEST_F(RichGeneration, DocumentsLargerThanTheAreaCanShowAreRefusedBeforeTheyAreLaidOut)
{
    // Each refusal names the screen, program and area, the document, and
    // what is too large; the records keep what they had. The documents are
    // stored as the Windows program wrote them: the drive stands for the
    // data root.
    const fs::path folder = root() / "超大文档";
    const std::string longText(16385, 'M');
    ASSERT_TRUE(qmtest::writeDocument(folder / "长字幕.vmf", {{longText.c_str(), 0x0000FF}}));
    // Two pictures of one dot shown 64 x 10000: pages of 20000 rows.
    qm::rich::RichContent tall;
    tall.paraStyles = {qm::rich::ParaStyle{}};
    for (int k = 0; k < 2; ++k) {
        qm::rich::Run dot;
        dot.isPicture = true;
        QImage one(1, 1, QImage::Format_RGB32);
        one.fill(Qt::red);
        QBuffer buffer(&dot.picture.bytes);
        buffer.open(QIODevice::WriteOnly);
        one.save(&buffer, "PNG");
        dot.picture.width = 64;
        dot.picture.height = 10000;
        qm::rich::Block b;
        b.runs = {dot};
        tall.blocks.push_back(b);
    }
    std::string error;
    ASSERT_TRUE(qm::rich::saveContent(folder / "高图片.vmf", tall, &error)) << error;
    // A table of 330 x 330 empty cells: few characters, but cells weigh
    // more; and one of 200 x 200 with two cells merged, which Qt's document
    // layout would lay out cell by cell.
    const auto writeTable = [&folder](const char* name, int side, bool merged) {
        std::ofstream table(folder / name, std::ios::binary);
        table << "{\\rtf1\\ansi\\ansicpg936 ";
        for (int r = 0; r < side; ++r) {
            table << "\\trowd";
            for (int c = 1; c <= side; ++c)
                table << (merged && r == 0 && c <= 2 ? (c == 1 ? "\\clmgf" : "\\clmrg") : "") << "\\cellx" << c * 300;
            for (int c = 0; c < side; ++c)
                table << "\\cell ";
            table << "\\row ";
        }
        table << "\\pard\\par}";
    };
    writeTable("大表格.rtf", 330, false);
    writeTable("合并的表格.rtf", 200, true);
    const struct {
        const char* name;
        std::string type;
        const char* file;
        int multiLine;
        const char* said;
    } cases[] = {
        // One element more than a single line of 16384 dots can hold.
        {"single-line subtitle", STypeSubtitle, "长字幕.vmf", 0, "最多只能显示16384个字"},
        // Read whole, laid out, but not painted.
        {"image-text", STypeImageText, "高图片.vmf", 1, "超过了控制卡所能容纳的16384点高"},
        {"image-text table", STypeImageText, "大表格.rtf", 1, "每个表格单元格算10个"},
        {"image-text table with merged cells", STypeImageText, "合并的表格.rtf", 1, "40000个表格单元格"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen(0);
        const std::string stored = G("E:\\超大文档\\") + G(c.file);
        const int a = area(c.type, stored);
        prog().AreaMultiLine[a] = c.multiLine;
        const auto made = generate(0);
        ASSERT_FALSE(made.ok());
        const std::string said = qm::gbk::toUtf8(made.refusal);
        EXPECT_EQ(said.rfind(qm::gbk::toUtf8(qm::image::areaLabel(0, 1, a)), 0), 0u) << said;
        EXPECT_NE(said.find(qm::gbk::toUtf8(prog().AreaName[a])), std::string::npos) << said;
        EXPECT_NE(said.find(c.file), std::string::npos) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        TjiemuProp j = prog();
        j.AreaPages[a] = 7;
        const auto out = qm::generate::renderRichAreaForCard(j, {0, 1, a}, qm::generate::richRoadFor(c.type));
        EXPECT_EQ(out.refusal, made.refusal);
        EXPECT_TRUE(out.picture.isNull());
        EXPECT_EQ(j.AreaPages[a], 7);
    }
}

// A document "图文/大图片.vmf" under `folder` (see hugePicturesDocument);
// the pictures' side.
int writeHugePicturesDocument(const fs::path& folder)
{
    int side = 0;
    const fs::path file = folder / "图文" / "大图片.vmf";
    fs::create_directories(file.parent_path());
    std::string error;
    EXPECT_TRUE(qm::rich::saveContent(file, qmtest::hugePicturesDocument(&side), &error)) << error;
    return side;
}

TEST_F(RichGeneration, PicturesTooLargeToDecodeAreLeftOutAndNamedOnce)
{
    const int side = writeHugePicturesDocument(root());
    screen(0);
    const int a = area(STypeImageText, G("E:\\图文\\大图片.vmf"));
    const auto out = qm::generate::renderRichAreaForCard(prog(), {0, 1, a}, RichRoad::Pages);
    ASSERT_TRUE(out.ok()) << qm::gbk::toUtf8(out.refusal);
    EXPECT_TRUE(anyLit(out.picture));   // the text
    const std::string said = qm::gbk::toUtf8(out.notice);
    EXPECT_EQ(said.rfind(qm::gbk::toUtf8(qm::image::areaLabel(0, 1, a)), 0), 0u) << said;
    EXPECT_NE(said.find("大图片.vmf"), std::string::npos) << said;
    const std::string size = std::to_string(side) + "x" + std::to_string(side);
    // One message for both pictures.
    EXPECT_NE(said.find("2幅图片(" + size + "点、" + size + "点)"), std::string::npos) << said;
}

// A subtitle or picture-text-table document that starts with a table, or
// holds only one, reaches the card with the text of its cells, as the
// editor shows them, on every family.
TEST_F(RichGeneration, ATableAtTheStartOfALedCellsDocumentReachesTheCard)
{
    qm::rich::RichContent onlyTable = qmtest::redCellsTable(1, 3, 0, 0, false);
    qm::rich::RichContent tableThenText = onlyTable;
    qm::rich::Block after;
    qm::rich::Run text;
    text.text = QStringLiteral("表后");
    after.runs.push_back(text);
    tableThenText.blocks.push_back(after);
    std::string error;
    ASSERT_TRUE(qm::rich::saveContent(docs_ / "表格.vmf", onlyTable, &error)) << error;
    ASSERT_TRUE(qm::rich::saveContent(docs_ / "表格在前.vmf", tableThenText, &error)) << error;
    for (const int series : {0, 1, 2})
        for (const std::string& type : {STypePicTextTable, STypeSubtitle})
            for (const char* file : {"表格.vmf", "表格在前.vmf"}) {
                SCOPED_TRACE(qm::gbk::toUtf8(type) + " " + file + " series " + std::to_string(series));
                screen(series);
                const int a = area(type, doc(file));
                const auto made = generate(series);
                ASSERT_TRUE(made.ok()) << qm::gbk::toUtf8(made.refusal);
                EXPECT_GE(made.records[0].Programs[1].AreaPages[a], 1);
                EXPECT_TRUE(anyLit(workBitmap(a)));
            }
}

// Every road to the card names the pictures it leaves out and goes on: the
// download's generation of each family, the preview and the USB export,
// and the generation tool on stderr (plain, --usb, --preview), exiting 0.
TEST_F(RichGeneration, EveryRoadNamesThePicturesItLeavesOut)
{
    writeHugePicturesDocument(root());
    const auto namesThem = [](const std::vector<std::string>& notes) {
        return std::any_of(notes.begin(), notes.end(), [](const std::string& note) {
            return qm::gbk::toUtf8(note).find("大图片.vmf") != std::string::npos;
        });
    };
    for (const int series : {0, 1, 2}) {
        SCOPED_TRACE(series);
        screen(series);
        area(STypeImageText, G("E:\\图文\\大图片.vmf"));
        if (series < 2) {
            const auto g = qm::generate::generateClassicDownload(ScreenProps, 0, qm::generate::RenderContext::download(series));
            ASSERT_TRUE(g.ok()) << qm::gbk::toUtf8(g.refusal);
            EXPECT_EQ(g.notes.size(), 1u);
            EXPECT_TRUE(namesThem(g.notes));
        } else {
            const auto d = qm::generate::generatePnDownload(ScreenProps, 0, qm::generate::RenderContext::download(2),
                                                            root() / "velmo-pn");
            ASSERT_TRUE(d.ok()) << qm::gbk::toUtf8(d.refusal);
            EXPECT_TRUE(namesThem(d.exported.image.mediaErrors));
        }
        const auto preview = qm::generate::generatePreview(ScreenProps, 0, 1);
        ASSERT_TRUE(preview.ok()) << qm::gbk::toUtf8(preview.refusal);
        EXPECT_TRUE(namesThem(preview.notes));
        qm::generate::UsbExportRequest request;
        request.cardSeries = std::min(series, 1);
        request.velmoFolder = root() / "优盘" / "velmo";
        const auto usb = qm::generate::usbExportScreen(ScreenProps, request, series);
        ASSERT_TRUE(usb.ok()) << qm::gbk::toUtf8(usb.error);
        EXPECT_TRUE(namesThem(usb.notes));

        QTemporaryDir out;
        ASSERT_TRUE(out.isValid());
        const fs::path outRoot = out.path().toStdString();
        const fs::path project = outRoot / "大图工程.vmp";
        ASSERT_TRUE(qmtest::saveProjectAs(project));
        writeHugePicturesDocument(outRoot);
        for (const QStringList& options : {QStringList{}, QStringList{"--usb"}, QStringList{"--preview", "1"}}) {
            SCOPED_TRACE(options.join(' ').toStdString());
            std::string said;
            EXPECT_EQ(qmtest::runGenerateTool(project, outRoot, &said, options), 0) << said;
            EXPECT_NE(said.find("大图片.vmf"), std::string::npos) << said;
        }
    }
}

TEST_F(RichGeneration, TheGenerateToolFindsTheDocumentsOfASavedProject)
{
    const fs::path model = fs::path(DocumentsDir) / "VMUntitled.vmf";
    ASSERT_TRUE(qmtest::writeDocument(model, {{"模板", 0x00FF00}}));
    copySubtitleToItsDefaultName();
    for (const int series : {0, 1}) {
        SCOPED_TRACE(series);
        screen(series);
        // Windows paths: on the tool's side the drive is its data root.
        area(STypeSubtitle, "Documents/" + G("字幕-1-0-1-1.vmf"));
        area(STypeImageText, "E:\\" + G("桌面\\文档\\图文.vmf"));
        area(STypePicTextTable, "C:\\Program Files\\321123.bmp");
        const auto g = qm::generate::generateClassicDownload(ScreenProps, 0, qm::generate::RenderContext::download(series));
        ASSERT_TRUE(g.ok()) << qm::gbk::toUtf8(g.refusal);

        QTemporaryDir out;
        ASSERT_TRUE(out.isValid());
        const fs::path outRoot = out.path().toStdString();
        const fs::path project = outRoot / "字幕工程.vmp";
        ASSERT_TRUE(qmtest::saveProjectAs(project));
        const fs::path docs = outRoot / "桌面" / "文档";
        fs::create_directories(docs);
        fs::create_directories(outRoot / "Documents");
        fs::copy_file(docs_ / "图文.vmf", docs / "图文.vmf");
        fs::copy_file(docs_ / "字幕.vmf", outRoot / "Documents" / "字幕-1-0-1-1.vmf");
        fs::copy_file(model, outRoot / "Documents" / "VMUntitled.vmf");
        std::string said;
        ASSERT_EQ(qmtest::runGenerateTool(project, outRoot, &said), 0) << said;
        EXPECT_TRUE(qm::test::readFile(outRoot / "image.bin") == std::string(g.image.begin(), g.image.end()));
        EXPECT_TRUE(qm::test::readFile(outRoot / "table.bin") == std::string(g.table.begin(), g.table.end()));

        // A document it cannot read refuses, naming the area.
        qm::test::writeFile(docs / "图文.vmf", "damaged");
        EXPECT_EQ(qmtest::runGenerateTool(project, outRoot, &said), 1);
        EXPECT_NE(said.find(qm::gbk::toUtf8(qm::image::areaLabel(0, 1, 2))), std::string::npos) << said;
    }
}

} // namespace
