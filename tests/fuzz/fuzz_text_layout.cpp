// Feeds arbitrary bytes to the GBK walk and the plain-text line layout.
// The first eight bytes choose the metrics and the area; the rest is the
// text. Every input must end, and the lines must tile the text without
// splitting a two-byte character.
#include "platform/gbk.h"
#include "text/text_layout.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// Widths from the input: one-byte characters `single` wide (bytes below
// `zeroBelow` have no width), two-byte characters `dual` wide.
class InputMetrics : public qm::textarea::TextMetrics {
public:
    InputMetrics(int single, int dual, int height, unsigned zeroBelow)
        : single_(single), dual_(dual), height_(height), zeroBelow_(zeroBelow)
    {
    }
    int textWidth(std::string_view gbk) const override
    {
        int w = 0;
        for (std::size_t i = 0; i < gbk.size();) {
            const std::size_t len = qm::gbk::charLength(gbk, i);
            if (len == 2)
                w += dual_;
            else if (static_cast<unsigned char>(gbk[i]) >= zeroBelow_)
                w += single_;
            i += len;
        }
        return w;
    }
    int textHeight() const override { return height_; }

private:
    int single_, dual_, height_;
    unsigned zeroBelow_;
};

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 8 || size > 8 + 4096)
        return 0;
    const InputMetrics metrics(data[0] % 20, data[1] % 40, data[2] % 40, data[3] % 48);
    const int areaWidth = static_cast<int>(data[4]) - 16;
    const int areaHeight = static_cast<int>(data[5]) - 16;
    const int border = data[6] % 10;
    const unsigned flags = data[7];
    const std::string_view text(reinterpret_cast<const char*>(data + 8), size - 8);

    // The character walk.
    const std::vector<std::size_t> chars = qm::gbk::charStarts(text);
    check(qm::gbk::countChars(text) == chars.size());
    const qm::textarea::CharCounts counts = qm::textarea::countCharacters(text);
    check(counts.single + counts.dual == chars.size());
    check(counts.single + 2 * counts.dual == text.size());

    // Line breaking: increasing starts on character boundaries, at most one
    // line per character.
    const auto chain = (flags & 1) ? qm::textarea::RenderChain::Pn : qm::textarea::RenderChain::Editor;
    const bool couplet = (flags & 2) != 0;
    const int pageWidth = 1 + data[4] % 64;
    const std::vector<std::size_t> starts =
        qm::textarea::breakLines(text, pageWidth, 2 + data[1] % 40, couplet, chain, metrics);
    check(!starts.empty() && starts.front() == 0 && starts.back() == text.size());
    check(starts.size() - 1 <= chars.size());
    std::size_t c = 0;
    for (std::size_t k = 1; k < starts.size(); ++k) {
        check(starts[k] > starts[k - 1]);
        while (c < chars.size() && chars[c] < starts[k])
            ++c;
        check(starts[k] == text.size() || (c < chars.size() && chars[c] == starts[k]));
    }

    // The whole layout: runs inside the text and inside the picture's rows.
    qm::textarea::LayoutInput in;
    in.text = text;
    in.areaWidth = areaWidth;
    in.areaHeight = areaHeight;
    in.border = border;
    in.singleLine = (flags & 4) != 0;
    in.effect = (flags >> 3) & 3;
    in.couplet = couplet;
    in.align = 1 + static_cast<int>((flags >> 5) & 3);
    in.cycled = (flags & 0x80) != 0;
    in.chain = chain;
    const qm::textarea::TextLayout layout = qm::textarea::layoutText(in, metrics);
    check(layout.cellWidth >= 2);
    for (const qm::textarea::TextRun& run : layout.runs)
        check(run.begin <= text.size() && run.length <= text.size() - run.begin);
    if (!layout.empty && !layout.strip)
        check(layout.imageWidth == static_cast<std::int64_t>(layout.pageCount) * layout.step || layout.tooLarge);
    return 0;
}
