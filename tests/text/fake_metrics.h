#pragma once
// Text metrics with round numbers: a one-byte character is `single` wide, a
// two-byte character `dual` wide (so the cell "高" is `dual`), the cell
// `height` high. Bytes listed in `zeroWidth` have no width.

#include <string>
#include <string_view>

#include "platform/gbk.h"
#include "text/text_layout.h"

namespace texttest {

class FakeMetrics : public qm::textarea::TextMetrics {
public:
    explicit FakeMetrics(int single = 6, int dual = 12, int height = 12, std::string zeroWidth = {})
        : single_(single), dual_(dual), height_(height), zero_(std::move(zeroWidth))
    {
    }

    int textWidth(std::string_view gbk) const override
    {
        int w = 0;
        for (std::size_t i = 0; i < gbk.size();) {
            const std::size_t len = qm::gbk::charLength(gbk, i);
            if (len == 2)
                w += dual_;
            else if (zero_.find(gbk[i]) == std::string::npos)
                w += single_;
            i += len;
        }
        return w;
    }
    int textHeight() const override { return height_; }

private:
    int single_;
    int dual_;
    int height_;
    std::string zero_;
};

} // namespace texttest
