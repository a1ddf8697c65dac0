#pragma once
// Made-up text measures for the clock layouts: a one-byte character is 6
// dots wide, a two-byte character 12, every text 12 high (the cell), unless
// a test asks for other numbers.

#include <string_view>

#include "clockmedia/clock_plan.h"

namespace clocktest {

class FakeMetrics : public qm::clockarea::TextMetrics {
public:
    explicit FakeMetrics(int single = 6, int dbl = 12, int cell = 12) : single_(single), double_(dbl), cell_(cell) {}
    int width(std::string_view gbk) const override
    {
        int w = 0;
        for (std::size_t i = 0; i < gbk.size(); ++i) {
            if (static_cast<unsigned char>(gbk[i]) >= 0x80) {
                w += double_;
                ++i;
            } else {
                w += single_;
            }
        }
        return w;
    }
    int height(std::string_view) const override { return cell_; }

private:
    int single_;
    int double_;
    int cell_;
};

} // namespace clocktest
