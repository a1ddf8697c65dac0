// The per-area fields of a program record: 1-based and checked, an area
// never used reads as the default, references stay put while other areas
// are written, and copies, assignment and equality behave as for a plain
// array of 32, in both pieces of the storage (areas 1-8 and 9-32), also for
// a program the loader filled from its own block.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "model/per_area_storage.h"
#include "model/records.h"
#include "platform/gbk.h"

namespace {

// The first and last area of each piece, and the ends of the range.
constexpr int kEdges[] = {1, 8, 9, 32};

std::string nameOf(int a) { return qm::gbk::fromUtf8("文字区" + std::to_string(a)); }

TEST(PerAreaFields, UnusedAreasReadAsDefaultAndIndexesOutsideThrow)
{
    const PerArea<std::int32_t> numbers;
    const PerArea<std::string> texts;
    for (int a = 1; a <= kAreaSlots; ++a) {
        EXPECT_EQ(numbers[a], 0) << a;
        EXPECT_EQ(texts[a], "") << a;
    }
    PerArea<std::int32_t> written;
    for (int bad : {0, -1, 33, 1000}) {
        EXPECT_THROW((void)numbers[bad], std::out_of_range) << bad;
        EXPECT_THROW(written[bad] = 1, std::out_of_range) << bad;
    }
    EXPECT_EQ(PerArea<std::string>::size(), 32);
}

TEST(PerAreaFields, ReferencesStayValidWhileOtherAreasAreWritten)
{
    PerArea<std::string> names;
    for (int held : kEdges) {
        std::string& ref = names[held];
        const std::string* where = &ref;
        ref = nameOf(held);
        for (int a = kAreaSlots; a >= 1; --a)
            if (a != held)
                names[a] = nameOf(a) + std::string(40, 'x');   // longer than a short text
        EXPECT_EQ(&names[held], where) << held;
        EXPECT_EQ(ref, nameOf(held)) << held;
    }

    // A reference taken through a const view before its area was ever used
    // sees the value written later.
    PerArea<std::int32_t> x;
    const PerArea<std::int32_t>& view = x;
    const std::int32_t& seen = view[20];
    x[20] = 77;
    EXPECT_EQ(seen, 77);
}

TEST(PerAreaFields, CopiesAndEqualityMeanWhatAnArrayOf32Means)
{
    for (int a : kEdges) {
        PerArea<std::string> one;
        one[a] = nameOf(a);
        PerArea<std::string> copy = one;
        EXPECT_EQ(copy, one) << a;
        EXPECT_EQ(copy[a], nameOf(a)) << a;
        copy[a] = "";
        EXPECT_NE(copy, one) << a;
        EXPECT_EQ(one[a], nameOf(a)) << a;   // the copy is its own

        // An area never used equals one set to the default, whichever side
        // holds it and whether or not it was only read.
        EXPECT_EQ(copy, PerArea<std::string>{}) << a;
        EXPECT_EQ(PerArea<std::string>{}, copy) << a;
        PerArea<std::int32_t> readOnly;
        (void)readOnly[a];
        EXPECT_EQ(readOnly, PerArea<std::int32_t>{}) << a;
        PerArea<std::int32_t> set;
        set[a] = -5;
        EXPECT_NE(set, readOnly) << a;
        EXPECT_NE(readOnly, set) << a;
    }
}

// Assigns a copy of `from` to `to`, by moving it or by copying it.
void assignCopy(PerArea<std::string>& to, const PerArea<std::string>& from, bool moved)
{
    PerArea<std::string> copy = from;
    if (moved)
        to = std::move(copy);
    else
        to = copy;
}

TEST(PerAreaFields, AssignmentWritesIntoTheAreasInPlace)
{
    PerArea<std::string> source;
    for (int a : {12, 30})
        source[a] = nameOf(a);

    for (const bool moved : {false, true}) {
        PerArea<std::string> target;
        std::string& kept = target[30];      // set in the source
        std::string& emptied = target[20];   // beside area 30, not set in the source
        std::string& cleared = target[7];    // in a piece (1-8) the source has never used
        kept = "old";
        emptied = "old";
        cleared = "old";
        assignCopy(target, source, moved);
        EXPECT_EQ(target, source) << moved;
        EXPECT_EQ(&target[30], &kept) << moved;
        EXPECT_EQ(kept, nameOf(30)) << moved;
        EXPECT_EQ(&target[7], &cleared) << moved;
        EXPECT_EQ(cleared, "") << moved;
        EXPECT_EQ(emptied, "") << moved;
        EXPECT_EQ(target[12], nameOf(12)) << moved;

        // A field that has never held a piece takes the source's.
        PerArea<std::string> fresh;
        assignCopy(fresh, source, moved);
        EXPECT_EQ(fresh, source) << moved;
        EXPECT_EQ(fresh[30], nameOf(30)) << moved;

        // Assigned from a field that holds nothing: every area reads as the
        // default and the references held still point at them.
        target = PerArea<std::string>{};
        EXPECT_EQ(&target[30], &kept) << moved;
        EXPECT_EQ(kept, "") << moved;
        EXPECT_EQ(target, PerArea<std::string>{}) << moved;
    }
}

TEST(PerAreaFields, ProgramRecordsCopyTheirAreasAndStayEqual)
{
    TjiemuProp program;
    program.AreaCount = 3;
    for (int a = 1; a <= 3; ++a) {
        program.AreaName[a] = nameOf(a);
        program.AreaWidth[a] = 32 * a;
        program.AreaReserved2[2][a] = a;
    }
    program.AreaText[32] = qm::gbk::fromUtf8("欢迎光临");
    const TjiemuProp copy = program;
    for (int a = 1; a <= 3; ++a) {
        EXPECT_EQ(copy.AreaName[a], nameOf(a));
        EXPECT_EQ(copy.AreaWidth[a], 32 * a);
        EXPECT_EQ(copy.AreaReserved2[2][a], a);
    }
    EXPECT_EQ(copy.AreaText, program.AreaText);
    EXPECT_EQ(copy.AreaReserved2, program.AreaReserved2);
    EXPECT_EQ(copy.AreaName[4], "");
}

} // namespace

// A program filled the way the loader fills it: its per-area pieces come
// from the program's own block.
void fillLikeTheLoader(TjiemuProp& program, int areas)
{
    program.AreaCount = areas;
    const FillingAreas filling(program);
    for (int a = 1; a <= areas; ++a) {
        program.AreaName[a] = nameOf(a) + std::string(20, 'x');   // longer than a short text
        program.AreaWidth[a] = 16 * a;
        program.AreaReserved3[1][a] = -a;
    }
}

void expectFilled(const TjiemuProp& program, int areas)
{
    for (int a = 1; a <= kAreaSlots; ++a) {
        EXPECT_EQ(program.AreaName[a], a <= areas ? nameOf(a) + std::string(20, 'x') : "") << areas << " " << a;
        EXPECT_EQ(program.AreaWidth[a], a <= areas ? 16 * a : 0) << areas << " " << a;
        EXPECT_EQ(program.AreaReserved3[1][a], a <= areas ? -a : 0) << areas << " " << a;
    }
}

TEST(PerAreaFields, LoadedProgramsKeepTheirAreasThroughCopiesMovesAndLaterWrites)
{
    // Two programs in a row, so the second takes a block sized by the first.
    for (int areas : kEdges) {
        auto first = std::make_unique<TjiemuProp>();
        fillLikeTheLoader(*first, areas);
        auto loaded = std::make_unique<TjiemuProp>();
        fillLikeTheLoader(*loaded, areas);
        expectFilled(*loaded, areas);

        // References stay put while fields and areas are written after the fill.
        std::string& held = loaded->AreaName[1];
        loaded->AreaEffectScratch[32] = 5;
        loaded->AreaName[32] = nameOf(32);
        EXPECT_EQ(&loaded->AreaName[1], &held) << areas;
        loaded->AreaName[32] = areas == 32 ? nameOf(32) + std::string(20, 'x') : "";
        loaded->AreaEffectScratch[32] = 0;

        // Copies and moves outlive the program they came from.
        TjiemuProp copied = *loaded;
        TjiemuProp assigned;
        assigned.AreaName[3] = "old";
        assigned = *loaded;
        TjiemuProp moved = std::move(*loaded);
        TjiemuProp moveAssigned;
        moveAssigned.AreaWidth[1] = 7;
        {
            TjiemuProp source;
            fillLikeTheLoader(source, areas);
            moveAssigned = std::move(source);
        }
        loaded.reset();
        first.reset();
        for (const TjiemuProp* p : {&copied, &moved, &assigned, &moveAssigned})
            expectFilled(*p, areas);
        EXPECT_EQ(copied.AreaName, moved.AreaName) << areas;
    }
}

TEST(PerAreaFields, AFillServesOnlyTheProgramBeingFilled)
{
    TjiemuProp other;
    {
        auto filled = std::make_unique<TjiemuProp>();
        filled->AreaCount = 32;
        const FillingAreas filling(*filled);
        filled->AreaName[1] = nameOf(1);
        other.AreaName[1] = nameOf(2) + std::string(20, 'x');   // made while the fill lives
        other.AreaWidth[20] = 9;
    }
    // The filled program and its block are gone; the other program's areas are its own.
    EXPECT_EQ(other.AreaName[1], nameOf(2) + std::string(20, 'x'));
    EXPECT_EQ(other.AreaWidth[20], 9);
}
