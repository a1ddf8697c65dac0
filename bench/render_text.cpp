// Re-rendering a 64 x 32 multi-line text area of 200 characters as each
// keystroke in the text memo does (layout, drawing, work bitmap, thumbnail,
// record), in a real main window. Prints the median time of one keystroke;
// the target is below 5 ms.
//
// Usage: bench_render_text [keystrokes]   (default 201)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QTemporaryDir>

#include "window/canvas/cellbmp.h"
#include "window/main/editor_renderers.h"
#include "window_bench.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/text/text_panel_parts.h"
#include "model/globals.h"
#include "model/startup_model.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/widgets/dialogs.h"
#include "verdict.h"

// Sets up a model in a temporary data folder, then a main form whose current screen, program and
// area numbers select one text area. Each pass assigns the memo's text, and that assignment alone
// carries the work: no event loop runs, yet the area's text and page count are read back from the
// model afterwards. The numbers, the area's properties, the font boxes and the current cell are
// all in place before the first assignment.
int main(int argc, char** argv)
{
    // Text that is no number reads as 0 and becomes 1, so there is at least one sample for the
    // median, minimum and maximum below.
    const int keystrokes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 201;
    // Must come before the QApplication is constructed, which picks its platform then; a value
    // already set is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    qputenv("QINGMU_HOME", dir.path().toLocal8Bit());
    qm::paths::setDataRoot(dir.path().toStdString());
    std::string failed;
    if (!startModel(&failed)) {
        std::fprintf(stderr, "cannot create %s\n", failed.c_str());
        return 1;
    }

    TMAINForm form;
    form.setRenderers(std::make_unique<EditorRenderers>(form.panels));
    // Screen 1 is ScreenProps[0], while programs and areas are indexed from 1 directly.
    CurScreenNo = 1;
    CurProgramNo = 1;
    CurAreaNo = 1;
    TjiemuProp& j = ScreenProps[0].Programs[1];
    j.AreaCount = 1;
    j.AreaType[1] = STypeMultiLine;
    j.AreaWidth[1] = 64;
    j.AreaHeight[1] = 32;
    j.AreaAlign[1] = 1;
    form.textPanel->WB_CB_ZT->setItems({G("宋体")});
    form.textPanel->WB_CB_ZT->setItemIndex(0);
    form.textPanel->WB_CB_ZTDX->setItems(WB_CB_ZTDX_items());
    form.textPanel->WB_CB_ZTDX->setItemIndex(1);   // 16 LEDs high
    form.textPanel->TBXSubmenuItem39->setImageIndex(79);
    auto* cell = new TCellBmp(&form, form.screenPanel->MainPanel);
    cell->setObjectName("CellBmp2");
    CurCell = cell;

    // 200 characters: Chinese, digits and letters; each keystroke changes the last one.
    const std::string base = G("欢迎光临本店今日特价商品一律八折优惠") + "2024";
    // A Chinese character takes two bytes in GBK and a digit one, so the text is cut at character
    // starts, never by byte count. The 22 characters of base repeat: n = 21 copies the final "4",
    // up to base.size(), and n = 22 starts over.
    const std::vector<std::size_t> starts = qm::gbk::charStarts(base);
    std::string text;
    for (std::size_t n = 0; n < 199; ++n) {
        const std::size_t k = n % starts.size();
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : base.size();
        text += base.substr(starts[k], end - starts[k]);
    }
    const char keys[] = "abcdefghijklmnopqrstuvwxyz0123456789";

    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(keystrokes));
    for (int k = 0; k < keystrokes; ++k) {
        // sizeof counts the closing NUL, hence 36 keys; k = 36 types "a" again. Successive texts
        // always differ.
        const std::string typed = text + keys[k % (sizeof keys - 1)];
        EditMode = kKeymode;   // what the key press sets before the change
        const auto start = std::chrono::steady_clock::now();
        form.textPanel->WB_M_WB->setText(typed);
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    if (qm::gbk::countChars(j.AreaText[1]) != 200 || j.AreaPages[1] < 1) {
        std::fprintf(stderr, "the area was not rendered (%zu characters, %d pages)\n",
                     qm::gbk::countChars(j.AreaText[1]), j.AreaPages[1]);
        return 1;
    }
    std::sort(ms.begin(), ms.end());
    // Of 201 sorted times this is index 100; an even count takes the upper of the two middle ones.
    const double median = ms[ms.size() / 2];
    std::printf("text area 64 x 32, 200 characters, %d pages: median %.3f ms per keystroke "
                "(min %.3f, max %.3f, %d keystrokes)\n",
                j.AreaPages[1], median, ms.front(), ms.back(), keystrokes);
    // Cleared while the form still exists, so the global is not left pointing at the cell during
    // teardown.
    CurCell = nullptr;
    qm::bench::Verdicts verdicts;
    verdicts.latencyMs("keystroke, median", median, 5.0);
    return verdicts.finish();
}
