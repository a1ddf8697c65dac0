// The PN_ chain of the generation counts the border blocks of the areas that
// have a border afresh on every run (one a border on series 1, four on the
// newer family), on its copy of the records.

#include <gtest/gtest.h>

#include "screen_fixture.h"

namespace {

using PnBorderBlocks = qmtest::OneScreenGeneration;

TEST_F(PnBorderBlocks, CountedAfreshOnTheCopy)
{
    for (const int series : {1, 2}) {
        SCOPED_TRACE(series);
        screen(series);
        const int text = area(STypeSingleLine, "", 0, 0, 64, 16, 1);
        prog().AreaText[text] = G("欢迎光临");
        area(STypeMultiLine, "", 64, 0, 64, 16);
        area(STypeTimer, "", 0, 16, 128, 32, 1);
        prog().PnBorderBlocks = 99;   // left from an earlier run

        const qm::generate::ScreenPictures made = generate(series);
        ASSERT_TRUE(made.ok()) << qm::gbk::toUtf8(made.refusal);
        EXPECT_EQ(made.records[0].Programs[1].PnBorderBlocks, series == 1 ? 2 : 8);
        // The records given keep what they held.
        EXPECT_EQ(prog().PnBorderBlocks, 99);
    }
}

} // namespace
