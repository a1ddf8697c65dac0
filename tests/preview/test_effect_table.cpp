#include <gtest/gtest.h>

#include "preview/effects.h"

using namespace qm::preview;

TEST(EffectTable, HasEveryRow)
{
    for (int n = 1; n <= EffectCount; ++n)
        ASSERT_NE(EffectRow(n), nullptr) << n;
}
