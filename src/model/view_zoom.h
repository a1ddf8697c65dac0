#pragma once
// The zoom of the area view: the base size (the view's frame as the last
// rendering left it) enlarged or reduced by a whole factor. Factors apply
// to the base, never to the size shown, so the same command twice gives the
// same size; a reduction drops the remainder.

namespace qm {

struct ViewSize {
    int width = 0;
    int height = 0;
    bool operator==(const ViewSize&) const = default;
};

// The base of a view whose frame is frame: the frame and its 2-pixel border
// on each side.
constexpr ViewSize zoomBase(ViewSize frame)
{
    return {frame.width + 4, frame.height + 4};
}

// enlarge: base x factor; otherwise base / factor (truncated). A factor
// below 1 counts as 1 (the base itself).
constexpr ViewSize zoomedView(ViewSize base, int factor, bool enlarge)
{
    if (factor < 1)
        factor = 1;
    if (enlarge)
        return {base.width * factor, base.height * factor};
    return {base.width / factor, base.height / factor};
}

} // namespace qm
