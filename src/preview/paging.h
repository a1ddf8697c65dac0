#pragma once
// The arithmetic of the preview's paging controls: how many pages a strip
// holds, how the page number moves on, and how a transition's progress runs
// from 0 to 1000. No window: the controls in the window layer call these.

#include <cstdint>

namespace qm::preview {

// Pages of `page` pixels in a strip `length` pixels long, the last one
// padded: length / page rounded up, at least 1. A page smaller than 1 pixel
// holds nothing: 0.
int pageCount(int length, int page);

// The page after `index` (1-based) in the show's order, wrapping within
// 1..count: up, or down with reverse.
int nextPage(int index, int count, bool reverse);

// The step of a transition as stored: 0 becomes 1, above 1000 becomes 999.
int storedStep(int step);

// Progress after one step of `amount`: forward up to 1000, reverse down to 0.
int advanceProgress(int progress, int amount, bool reverse);

// Whether a transition has reached its end.
inline bool progressAtEnd(int progress, bool reverse) { return reverse ? progress == 0 : progress == 1000; }

// The amount of one step when it follows the time actually elapsed:
// step x elapsed / delay, rounded to nearest. A delay of 0 gives the step.
int timedAmount(int step, std::int64_t elapsedMs, int delayMs);

// Where a picture a x b is drawn in a client area cw x ch: scaled to fit with
// its proportions kept (when proportional, and it is stretched or does not
// fit), stretched over the client (when stretch), else at its own size; then
// centred (halves cut toward zero) when center is set.
struct PlacedRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PlacedRect&) const = default;
};
PlacedRect placePicture(int cw, int ch, int a, int b, bool proportional, bool stretch, bool center);

} // namespace qm::preview
