/*
 * Renders an area's rich-text document to a picture for the card and words the messages for what
 * can't be shown. renderRichAreaForCard first derives the content limits from the record, then
 * loads the area's document or, for an area that has none, the template. The road then decides
 * between painted pages and LED cells. Page count and strip length go into the record only once
 * the result is known to fit, so a refusal leaves the record as it was.
 */
#include "generate/rich_areas.h"

#include <algorithm>
#include <system_error>

#include "image/classic_build.h"
#include "model/area_kinds.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/file_kind.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"
#include "platform/richtext/document_file.h"
#include "platform/richtext/rich_document.h"
#include "text/rich_pages.h"
#include "text/rich_render.h"
#include "text/text_inputs.h"

namespace qm::generate {
namespace {

namespace fs = std::filesystem;

bool isFile(const fs::path& path)
{
    // The error_code overload turns a failed file query into false instead of an exception.
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

std::string areaName(const TjiemuProp& j, const RichAreaJob& job)
{
    return richAreaText(j, job.screenIndex, job.program, job.area);
}

// The image-text pages of a document formatted to the area's inner width;
// pages too large are not painted and leave j unchanged.
qm::richarea::PaintedPages paintImageText(TjiemuProp& j, int a, qm::rich::RichDocument& doc)
{
    // The border is taken off both sides: an area 64 wide and 32 high with a border of 2 is laid
    // out at 60 by 28.
    qm::richarea::PaintedPages painted = qm::richarea::paintAreaPages(
        doc, j.AreaWidth[a] - 2 * j.AreaBorderHeight[a], j.AreaHeight[a] - 2 * j.AreaBorderHeight[a], j.AreaEffect[a]);
    if (!painted.tooLarge) {
        j.AreaPages[a] = painted.pages.areaPages;
        j.AreaStripLength[a] = painted.pages.stripLength;
    }
    return painted;
}

} // namespace

std::string richAreaText(const TjiemuProp& j, int screenIndex, int program, int area)
{
    return qm::image::areaLabel(screenIndex, program, area) + G("：分区“") + qm::valueOnOneLine(j.AreaName[area]) + G("”");
}

qm::rich::ContentLimits documentLimitsFor(const TjiemuProp& j, int a, RichRoad road)
{
    // Only the inner width bounds an image-text document here; the area's height plays no part,
    // since its pages run on one under the other.
    if (road == RichRoad::Pages)
        return qm::richarea::imageTextLimits(qm::textarea::innerSize(j.AreaWidth[a], j.AreaBorderHeight[a]));
    // The record is converted with no items because only its area description is needed, which
    // lets the limit be known before a document is loaded.
    return qm::richarea::ledCellsLimits(qm::richarea::richInputFromRecord(j, a, {}).area);
}

std::string documentTooLargeMessage(const std::string& areaText, const std::string& file,
                                    const qm::rich::ContentLimits& limits, const qm::rich::LoadReport& report)
{
    // Where a table cell weighs more than a character, the operator is told
    // so: a table of few characters can be what is too large.
    const std::string cells = limits.cellElements > 1
                                  ? G("，每个表格单元格算") + std::to_string(limits.cellElements) + G("个")
                                  : std::string();
    // A reason the loader worded itself takes precedence; otherwise the text is built from the
    // element and paragraph limits.
    const std::string why = !report.refusal.empty()
                                ? report.refusal
                                : G("这个分区最多只能显示") + std::to_string(limits.maxElements) +
                                      G("个字(每幅图片、每个段落也各算一个") + cells + G(")、") +
                                      std::to_string(limits.maxParagraphs) + G("个段落，文档超过了这个数目");
    return areaText + G("的文档“") + qm::valueOnOneLine(file) + G("”太大：") + why + G("，没有排版。请减少文档的内容。");
}

std::string pagesTooLargeMessage(const std::string& areaText, const std::string& file, int pageWidth, int pagesHeight)
{
    return areaText + G("的文档“") + qm::valueOnOneLine(file) + G("”排出的页面共") + std::to_string(pageWidth) + "x" +
           std::to_string(pagesHeight) + G("点，超过了控制卡所能容纳的") + std::to_string(qm::textarea::kMaxStripLength) +
           G("点高(或") + std::to_string(qm::richarea::kMaxPagesPixels) + G("点)，没有绘制。请减少文档的内容或缩小其中的图片。");
}

std::string droppedPicturesMessage(const std::string& areaText, const std::string& file,
                                   const std::vector<qm::rich::DroppedPicture>& dropped)
{
    if (dropped.empty())
        return {};
    std::string list;
    // At most three pictures are described, while the count in the sentence covers all of them.
    // With five dropped, the list shows the first three, by size if too large or as unreadable if
    // not, then "等", and the message says 5.
    for (std::size_t i = 0; i < dropped.size() && i < 3; ++i) {
        const qm::rich::DroppedPicture& d = dropped[i];
        list += (i ? G("、") : std::string()) +
                (d.tooLarge ? std::to_string(d.width) + "x" + std::to_string(d.height) + G("点") : G("无法读取"));
    }
    if (dropped.size() > 3)
        list += G("等");
    return areaText + G("的文档“") + qm::valueOnOneLine(file) + G("”中有") + std::to_string(dropped.size()) + G("幅图片(") + list +
           G(")太大或无法读取，没有显示。");
}

RichRoad richRoadFor(const std::string& areaType)
{
    const AreaKindRow* row = areaKindRowOf(areaType);
    return row ? row->rich : RichRoad::None;
}

fs::path areaDocumentFile(const std::string& stored)
{
    // An empty result covers both an area without a document and one whose file is gone.
    // renderRichAreaForCard tells them apart by looking at the stored name again.
    if (stored.empty() || qm::paths::isPlaceholder(stored))
        return {};
    const fs::path file = qm::paths::findCaseInsensitive(qm::paths::fromStored(stored));
    return isFile(file) ? file : fs::path();
}

fs::path documentTemplate()
{
    // The path comes back whether or not the template exists, so callers test it with isFile
    // before loading.
    return qm::paths::findCaseInsensitive(fs::path(DocumentsDir) / "VMUntitled.vmf");
}

RichAreaOutcome renderRichAreaForCard(TjiemuProp& j, const RichAreaJob& job, RichRoad road)
{
    const int a = job.area;
    qm::rich::RichDocument doc;
    std::string why;
    // The limits go into the load itself, so an oversized document is turned away before any
    // layout work.
    const qm::rich::ContentLimits limits = documentLimitsFor(j, a, road);
    qm::rich::LoadReport report;
    const std::string& stored = j.AreaFile[a];
    std::string shownFile = stored;
    const bool hasDocument = !stored.empty() && !qm::paths::isPlaceholder(stored);
    // Each refusal starts from a fresh outcome, so it carries no picture and no notice, even when
    // a notice about dropped pictures was already prepared.
    const auto refused = [](std::string message) {
        RichAreaOutcome out;
        out.refusal = std::move(message);
        return out;
    };
    // Three cases in order: the area's document exists and must load, a document is named but
    // isn't a regular file and is refused, or none was ever named and the template is tried. If
    // there is no template either, doc stays empty and is rendered that way.
    if (const fs::path file = areaDocumentFile(stored); !file.empty()) {
        if (!qm::rich::loadDocument(file, &doc, &why, limits, &report)) {
            if (report.tooLarge)
                return refused(documentTooLargeMessage(areaName(j, job), stored, limits, report) + G("下载已取消。"));
            return refused(areaName(j, job) + G("的文档“") + qm::valueOnOneLine(stored) + G("”无法打开(") + qm::gbk::fromUtf8(why) +
                           G(")，下载已取消。"));
        }
    } else if (hasDocument) {
        // Its own document is gone, or is no file (a pipe, a device, a
        // folder): no blank area passes for it.
        const std::string words = qm::paths::fileKindWords(qm::paths::fileKindOf(qm::paths::fromStored(stored)));
        return refused(areaName(j, job) + G("的文档“") + qm::valueOnOneLine(stored) + G("”") +
                       (words.empty() ? G("不存在") : words) + G("，下载已取消。"));
    } else if (const fs::path model = documentTemplate(); isFile(model)) {
        // A template that cannot be read leaves the new document empty (a
        // failed load does not touch it), as the editor shows it.
        (void)qm::rich::loadDocument(model, &doc, &why, limits, &report);
        // Any notice about dropped pictures must name the file they came from, which here is the
        // template and not the area's empty or placeholder name.
        shownFile = qm::gbk::fromUtf8(model.filename().string());
    }

    RichAreaOutcome out;
    out.notice = droppedPicturesMessage(areaName(j, job), shownFile, report.droppedPictures);
    if (road == RichRoad::Pages) {
        // paintImageText has already stored the page count and strip length when the pages fit, so
        // this branch only has to hand over the picture.
        const qm::richarea::PaintedPages painted = paintImageText(j, a, doc);
        if (painted.tooLarge)
            return refused(pagesTooLargeMessage(areaName(j, job), shownFile, painted.pages.pageWidth,
                                                painted.pages.imageHeight) +
                           G("下载已取消。"));
        out.picture = painted.picture;
        return out;
    }
    const qm::richarea::RichAreaOutput r = qm::richarea::renderRichArea(qm::richarea::richInputFromRecord(j, a, doc.items()));
    // The length check must come before storeRichArea, which writes the result into j; reversed, a
    // refused strip would leave its values in the record.
    if (r.tooLong)
        return refused(qm::textarea::tooLongMessage(qm::image::areaLabel(job.screenIndex, job.program, a), j.AreaName[a]));
    qm::richarea::storeRichArea(j, a, r);
    out.picture = r.picture;
    return out;
}

} // namespace qm::generate
