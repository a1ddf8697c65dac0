#include "generate/rich_areas.h"

#include <algorithm>
#include <system_error>

#include "image/classic_build.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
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
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// "显示屏1 节目1 分区2：分区“name”"
std::string areaName(const TjiemuProp& j, const RichAreaJob& job)
{
    return qm::image::areaLabel(job.screenIndex, job.program, job.area) + G("：分区“") + j.AreaName[job.area] +
           G("”");
}

// The image-text pages of a document formatted to the area's inner width.
QImage paintImageText(TjiemuProp& j, int a, qm::rich::RichDocument& doc)
{
    const richarea::PaintedPages painted = richarea::paintAreaPages(
        doc, j.AreaWidth[a] - 2 * j.AreaBorderHeight[a], j.AreaHeight[a] - 2 * j.AreaBorderHeight[a], j.AreaEffect[a]);
    j.AreaPages[a] = painted.pages.areaPages;
    j.AreaStripLength[a] = painted.pages.stripLength;
    return painted.picture;
}

} // namespace

RichRoad richRoadFor(const std::string& areaType)
{
    const auto is = [&](const std::string& word) { return !word.empty() && areaType == word; };
    if (is(STypeSubtitle) || is(STypePicTextTable))
        return RichRoad::LedCells;
    if (is(STypeImageText))
        return RichRoad::Pages;
    return RichRoad::None;
}

fs::path areaDocumentFile(const std::string& stored)
{
    if (stored.empty() || qm::paths::isPlaceholder(stored))
        return {};
    const fs::path file = qm::paths::findCaseInsensitive(qm::paths::fromStored(stored));
    return isFile(file) ? file : fs::path();
}

fs::path documentTemplate()
{
    return qm::paths::findCaseInsensitive(fs::path(DocumentsDir) / "VMUntitled.vmf");
}

RichAreaOutcome renderRichAreaForCard(TjiemuProp& j, const RichAreaJob& job, RichRoad road)
{
    const int a = job.area;
    qm::rich::RichDocument doc;
    std::string why;
    const std::string& stored = j.AreaFile[a];
    const bool hasDocument = !stored.empty() && !qm::paths::isPlaceholder(stored);
    if (const fs::path file = areaDocumentFile(stored); !file.empty()) {
        if (!qm::rich::loadDocument(file, &doc, &why))
            return {areaName(j, job) + G("的文档“") + j.AreaFile[a] + G("”无法打开(") + qm::gbk::fromUtf8(why) +
                        G(")，下载已取消。"),
                    {}};
    } else if (hasDocument) {
        // Its own document is gone: no blank area passes for it.
        return {areaName(j, job) + G("的文档“") + stored + G("”不存在，下载已取消。"), {}};
    } else if (const fs::path model = documentTemplate(); isFile(model)) {
        // A template that cannot be read leaves the new document empty (a
        // failed load does not touch it), as the editor shows it.
        (void)qm::rich::loadDocument(model, &doc, &why);
    }

    RichAreaOutcome out;
    if (road == RichRoad::Pages) {
        out.picture = paintImageText(j, a, doc);
        return out;
    }
    const richarea::RichAreaOutput r = richarea::renderRichArea(richarea::richInputFromRecord(j, a, doc.items()));
    if (r.tooLong)
        return {textarea::tooLongMessage(qm::image::areaLabel(job.screenIndex, job.program, a), j.AreaName[a]), {}};
    richarea::storeRichArea(j, a, r);
    out.picture = r.picture;
    return out;
}

} // namespace qm::generate
