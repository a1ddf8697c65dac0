#pragma once
// What a rendering is for: the controller kind whose chain draws the areas
// and the flags the renderers read. Generators pass one explicitly; the
// globals of the same names are set from it only for the duration of a
// generation, for the renderer code that still reads them.

#include <cstdint>
#include <functional>

#include "platform/locale_formats.h"

namespace qm::generate {

struct RenderContext {
    int cardSeries = 0;        // CardSeries: 0 the editor's chain, 1 and 2 the PN_ chain
    int genMode = 9;           // GenMode: 9 while device data is generated
    int browseMode = 0;        // BrowseMode: > 0 also writes the preview folder
    int dialHandsOff = 9;      // DialHandsOff: 9 leaves the dial's hands to the card
    int interactiveView = 0;   // InteractiveView
    // The moment clocks and countdowns are drawn for; empty: the locale's clock.
    std::function<qm::CivilDateTime()> now;
    // Called after each program is rendered (and, by the newer family's
    // export, after each step of its data pass): a window answers it by
    // letting its event loop run, so its progress keeps moving during a long
    // generation. Empty: nothing is called.
    std::function<void()> stepDone;
    // The newer family's export: after each step of the data pass (a
    // program's picture, background, sound, areas and borders), the
    // program's number and the bytes of data written so far, before
    // stepDone. Empty: nothing is called.
    std::function<void(int program, std::int64_t written)> dataWritten;

    qm::CivilDateTime moment() const;
    // The context of a download to the older families' cards.
    static RenderContext download(int cardSeries);
    // The context of the dynamic preview: the PN_ chain of series 1, every
    // picture also written to the preview folder.
    static RenderContext preview();
};

// Sets GenMode, BrowseMode, DialHandsOff, InteractiveView and CardSeries
// from a context and puts back what they were, however the scope ends.
class ScopedRenderFlags {
public:
    explicit ScopedRenderFlags(const RenderContext& context);
    ~ScopedRenderFlags();
    ScopedRenderFlags(const ScopedRenderFlags&) = delete;
    ScopedRenderFlags& operator=(const ScopedRenderFlags&) = delete;

private:
    std::int32_t genMode_, browseMode_, dialHandsOff_, interactiveView_, cardSeries_;
};

} // namespace qm::generate
