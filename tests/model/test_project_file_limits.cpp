// What a small project file may make the loader build: at most the screens
// the program holds, component blocks of bounded size, and program records
// only for the programs the file holds. Refusals keep the open project.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/globals.h"
#include "model/project_file.h"
#include "platform/bytes.h"
#include "platform/component_stream.h"
#include "support/model_fixture.h"
#include "byte_span.h"

namespace {

using qm::test::bytesOf;

// The length of the skin block at the start of a saved project.
std::size_t skinBlockLength(const std::string& file)
{
    qm::ByteReader r(file);
    r.skip(1 + 2);
    while (r.u8() != 0) {
    }
    r.skip(2);
    const std::size_t streamLength = r.u32();
    return r.pos() + streamLength;
}

class ProjectLimits : public qm::test::ModelFixture {
protected:
    // A small open project that refusals must leave as it is.
    void openSomething()
    {
        qm::test::randomProject(41, 2, 1, 2, 0, 2);
        ProjectFileName = "/somewhere/open.vmp";
        open_ = serializeProject();
        openTree_ = ProjectTree;
    }

    void expectRefused(const std::string& file, const std::string& message)
    {
        const LoadResult r = parseProjectInto(bytesOf(file));
        EXPECT_EQ(r.status, LoadStatus::Failed);
        EXPECT_EQ(r.message, message) << r.detail;
        EXPECT_EQ(serializeProject(), open_);
        EXPECT_EQ(ProjectTree, openTree_);
        EXPECT_EQ(ProjectFileName, "/somewhere/open.vmp");
    }

    std::string open_;
    qm::ProgramTree openTree_;
};

// The program holds at most 128 screens: a file that declares more is
// refused even when its bytes would back the count.
TEST_F(ProjectLimits, ScreenCountsBeyondTheSlotsAreRefused)
{
    struct Case {
        int screens;
        bool loads;
    };
    for (const Case c : {Case{1, true}, Case{128, true}, Case{129, false}, Case{300, false}}) {
        SCOPED_TRACE(std::to_string(c.screens) + " screens");
        resizeScreens(c.screens);   // empty screens: the smallest blocks
        ScreenProps.back().ScreenName = "last";
        const std::string file = serializeProject();
        openSomething();
        if (c.loads) {
            const LoadResult r = parseProjectInto(bytesOf(file));
            ASSERT_TRUE(r.ok()) << r.message << " " << r.detail;
            EXPECT_EQ(ScreenCount, c.screens);
            EXPECT_EQ(ScreenProps.back().ScreenName, "last");
        } else {
            expectRefused(file, "Invalid stream format");
        }
    }
}

// A component block may not hold more elements than the stream reader
// accepts, however few bytes each one takes.
TEST_F(ProjectLimits, ASkinBlockOfTooManyElementsIsRefused)
{
    resizeScreens(1);
    const std::string good = serializeProject();
    const std::size_t skinEnd = skinBlockLength(good);

    for (const std::size_t elements : {qm::kMaxStreamElements - 8, qm::kMaxStreamElements + 1}) {
        SCOPED_TRACE(std::to_string(elements) + " list elements");
        qm::ComponentBlock skin;
        skin.component.className = "TbsSkinRadioGroup";
        skin.component.name = "bsSkinRadioGroup1";
        qm::StreamValue list;
        list.type = qm::ValueType::List;
        qm::StreamValue nil;
        nil.type = qm::ValueType::Nil;
        list.list.assign(elements, nil);
        skin.component.set("Items.Strings", list);
        skin.component.set("ItemIndex", qm::StreamValue::fromInt(3));
        qm::ByteWriter out;
        qm::writeComponentBlock(out, skin);
        const std::string file = out.str() + good.substr(skinEnd);

        openSomething();
        if (elements <= qm::kMaxStreamElements) {
            const LoadResult r = parseProjectInto(bytesOf(file));
            ASSERT_TRUE(r.ok()) << r.message << " " << r.detail;
            EXPECT_EQ(SkinItemIndex, 3);
        } else {
            expectRefused(file, "Invalid stream format");
        }
    }
}

// A screen's program slots are made as they are used; copies of a screen
// are deep, and a slot not yet used reads as a fresh record.
TEST_F(ProjectLimits, ProgramSlotsCopyDeeplyAndStartFresh)
{
    resizeScreens(1);
    TxianshipingProp& first = ScreenProps[0];
    first.Programs[2].ProgramName = "two";
    first.Programs[2].AreaText[32] = "text";

    TxianshipingProp copy = first;
    copy.Programs[2].ProgramName = "changed";
    copy.Programs[2].AreaText[32] += "!";
    EXPECT_EQ(first.Programs[2].ProgramName, "two");
    EXPECT_EQ(first.Programs[2].AreaText[32], "text");
    EXPECT_EQ(copy.Programs[2].AreaText[32], "text!");

    const TxianshipingProp& readOnly = copy;
    EXPECT_EQ(readOnly.Programs[128].ProgramName, "");
    EXPECT_EQ(readOnly.Programs[128].AreaCount, 0);
    // A reference taken through a const path is the slot's own record.
    const TjiemuProp& seen = readOnly.Programs[7];
    copy.Programs[7].ProgramName = "seven";
    EXPECT_EQ(seen.ProgramName, "seven");

    copy = first;
    EXPECT_EQ(copy.Programs[2].ProgramName, "two");
    EXPECT_THROW(copy.Programs[0], std::out_of_range);
    EXPECT_THROW(copy.Programs[129], std::out_of_range);
}

} // namespace
