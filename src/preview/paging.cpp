/*
 * Arithmetic for turning pages, advancing a transition's progress and fitting a picture into an
 * area. The functions keep no state, so the caller holds the page index and the progress between
 * calls.
 */
#include "preview/paging.h"

#include <algorithm>
#include <cmath>

namespace qm::preview {
namespace {

// a x b / c rounded to nearest (halves away from zero), c > 0.
int scaled(std::int64_t a, std::int64_t b, std::int64_t c)
{
    const std::int64_t p = a * b;
    // Division truncates toward zero, so half the divisor is added away from zero: -7 / 2 becomes
    // -8 / 2 = -4.
    const std::int64_t q = (p >= 0 ? p + c / 2 : p - c / 2) / c;
    return static_cast<int>(std::clamp<std::int64_t>(q, INT32_MIN, INT32_MAX));
}

} // namespace

int pageCount(int length, int page)
{
    if (page < 1)
        return 0;
    if (length <= page)
        return 1;
    // Rounds up, so a partly filled last page counts: length 10 with page 4 gives 13 / 4 = 3.
    return static_cast<int>((static_cast<std::int64_t>(length) + page - 1) / page);
}

int nextPage(int index, int count, bool reverse)
{
    if (count < 1)
        return 1;
    if (reverse)
        return index <= 1 ? count : std::min(index - 1, count);
    return index >= count ? 1 : std::max(index + 1, 1);
}

int storedStep(int step)
{
    if (step == 0)
        return 1;
    if (step > 1000)
        return 999;
    return step;
}

int advanceProgress(int progress, int amount, bool reverse)
{
    if (reverse)
        return amount < progress ? progress - amount : 0;
    return progress < 1000 - amount ? progress + amount : 1000;
}

int timedAmount(int step, std::int64_t elapsedMs, int delayMs)
{
    if (delayMs <= 0)
        return step;
    // step is the amount per delayMs: step 20, delay 100 and 250 ms elapsed give 50.
    return scaled(step, std::max<std::int64_t>(elapsedMs, 0), delayMs);
}

PlacedRect placePicture(int cw, int ch, int a, int b, bool proportional, bool stretch, bool center)
{
    if (proportional && a > 0 && b > 0 && (stretch || cw < a || ch < b)) {
        // The tighter side decides: 400 x 300 in 200 x 200 compares 0.67 with 0.5, so the width
        // limits and b becomes 150.
        if (static_cast<double>(ch) / b > static_cast<double>(cw) / a) {
            b = static_cast<int>(static_cast<std::int64_t>(b) * cw / a);
            a = cw;
        } else {
            a = static_cast<int>(static_cast<std::int64_t>(a) * ch / b);
            b = ch;
        }
    } else if (stretch) {
        a = cw;
        b = ch;
    }
    PlacedRect r{0, 0, a, b};
    if (center) {
        r.left = (cw - a) / 2;
        r.top = (ch - b) / 2;
    }
    return r;
}

} // namespace qm::preview
