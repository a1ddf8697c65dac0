#pragma once
// Subtitle, image-text and picture-text-table areas rendered without a
// window for the download. Their content is a rich-text document named by
// the area's file, rendered as the area editor renders it when the area is
// shown:
//
// - subtitles and picture-text-tables: the document's items drawn in LED
//   cells (strip or pages of the inner width side by side);
// - image-text: the document formatted to the inner width and painted page
//   by page, the pages of the inner height one under the other.
//
// An area without a document (no file, the "321123.bmp" placeholder or a
// file that is gone) shows the template "VMUntitled.vmf" of the documents
// folder when there is one, else an empty document. Nothing here writes a
// document file or touches the editor's records.

#include <filesystem>
#include <string>
#include <vector>

#include <QImage>

#include "model/area_kinds.h"
#include "model/records.h"
#include "platform/richtext/document_file.h"
#include "platform/richtext/rich_document.h"

namespace qm::generate {

// How an area kind's document is rendered (the kind table's column).
using RichRoad = qm::RichRoad;

// The road of an area-type word, as its kind's row gives it; none for an
// unknown word.
RichRoad richRoadFor(const std::string& areaType);

// Where one rich-text area is rendered.
struct RichAreaJob {
    int screenIndex = 0;   // s: screen number - 1
    int program = 0;       // p
    int area = 0;          // a
};

struct RichAreaOutcome {
    std::string refusal;   // GBK, naming the area; empty when rendered
    std::string notice;    // GBK: pictures of the document left out, naming the area; empty when none
    QImage picture;        // the area's work bitmap; null when nothing is drawn
    bool ok() const { return refusal.empty(); }
};

// What an area of the record can show at most, along its road: the bound a
// document is read within (see ledCellsLimits, imageTextLimits).
qm::rich::ContentLimits documentLimitsFor(const TjiemuProp& j, int a, RichRoad road);

// "显示屏1 节目1 分区2：分区“name”": the area as the messages below name it.
std::string richAreaText(const TjiemuProp& j, int screenIndex, int program, int area);

// The operator's messages (GBK) about an area's document, each naming the
// area (`areaText`, as areaLabel and the area's name give it) and the
// document: one holding more than the area can show, pages larger than the
// card holds, and pictures left out.
std::string documentTooLargeMessage(const std::string& areaText, const std::string& file,
                                    const qm::rich::ContentLimits& limits, const qm::rich::LoadReport& report);
std::string pagesTooLargeMessage(const std::string& areaText, const std::string& file, int pageWidth, int pagesHeight);
std::string droppedPicturesMessage(const std::string& areaText, const std::string& file,
                                   const std::vector<qm::rich::DroppedPicture>& dropped);

// The document file an area's stored path names, or an empty path when the
// area has none (empty, the placeholder, or no such file).
std::filesystem::path areaDocumentFile(const std::string& stored);

// The new-document template in the documents folder.
std::filesystem::path documentTemplate();

// Renders rich-text area job.area of program record j along `road` and
// stores TjiemuProp.AreaPages and TjiemuProp.AreaStripLength into j. An
// area that never had a document draws the template, as the editor shows
// it. A document that is missing or cannot be read, one holding more than
// the area can show (refused before it is laid out), and a strip or pages
// too large for the card refuse the generation naming the area; j is then
// unchanged. Pictures of the document left out are named in `notice`.
RichAreaOutcome renderRichAreaForCard(TjiemuProp& j, const RichAreaJob& job, RichRoad road);

} // namespace qm::generate
