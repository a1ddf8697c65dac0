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

#include <QImage>

#include "model/records.h"

namespace qm::generate {

// How an area kind's document is rendered.
enum class RichRoad { None, LedCells, Pages };

// The road of an area-type word: subtitles and picture-text-tables in LED
// cells, image-text page by page, anything else none.
RichRoad richRoadFor(const std::string& areaType);

// Where one rich-text area is rendered.
struct RichAreaJob {
    int screenIndex = 0;   // s: screen number - 1
    int program = 0;       // p
    int area = 0;          // a
};

struct RichAreaOutcome {
    std::string refusal;   // GBK, naming the area; empty when rendered
    QImage picture;        // the area's work bitmap; null when nothing is drawn
    bool ok() const { return refusal.empty(); }
};

// The document file an area's stored path names, or an empty path when the
// area has none (empty, the placeholder, or no such file).
std::filesystem::path areaDocumentFile(const std::string& stored);

// The new-document template in the documents folder.
std::filesystem::path documentTemplate();

// Renders rich-text area job.area of program record j along `road` and
// stores TjiemuProp.AreaPages and TjiemuProp.AreaStripLength into j. An
// area that never had a document draws the template, as the editor shows
// it. A document that is missing or cannot be read, and a strip too long
// for the card, refuse the generation naming the area; j is then unchanged.
RichAreaOutcome renderRichAreaForCard(TjiemuProp& j, const RichAreaJob& job, RichRoad road);

} // namespace qm::generate
