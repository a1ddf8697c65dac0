#pragma once
// The generation of the dynamic preview: every program of the screen
// rendered through the PN_ chain of series 1 with each picture also written
// to the preview folder, then the preview file describing one program
// written from the records as the renderers left them (preview/preview_file.h),
// and the program's background picture beside the work bitmaps it reads.
//
// Like every generator it works on a copy of the records and puts every
// flag it sets (GenMode, BrowseMode, DialHandsOff, InteractiveView and
// CardSeries) back as it found them, whatever way it ends.

#include <filesystem>
#include <string>
#include <vector>

#include "generate/render_context.h"
#include "model/records.h"

namespace qm::generate {

struct PreviewGeneration {
    int screenIndex = 0;
    int program = 0;
    // The preview file; empty when nothing was generated (a screen without
    // programs).
    std::filesystem::path file;
    // The previewed screen's record as the renderers left it (frame counts,
    // clock positions), for the preview window.
    TxianshipingProp screen;
    std::string refusal;   // GBK; empty when generated
    std::vector<std::string> notes;   // GBK: what the areas left out, naming each
    bool ok() const { return refusal.empty(); }
};

// Program `program` (1-based) of screen `screenIndex` (0-based). A screen
// without programs generates nothing and writes no file; a program the
// screen does not have is refused.
PreviewGeneration generatePreview(const std::vector<TxianshipingProp>& screens, int screenIndex, int program,
                                  const RenderContext& context = RenderContext::preview());

} // namespace qm::generate
