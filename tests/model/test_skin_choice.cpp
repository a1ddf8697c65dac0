// The skin choice as the project loader reads it: a skin block without a
// chosen item reads as no choice, never as the choice of the project open
// before.

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>

#include "model/globals.h"
#include "model/project_file.h"
#include "platform/bytes.h"
#include "platform/component_stream.h"
#include "support/model_fixture.h"
#include "byte_span.h"

namespace {

class SkinChoice : public qm::test::ModelFixture {};

// The current project's bytes with the skin block's ItemIndex removed.
std::string withoutChoice()
{
    const std::string file = serializeProject();
    qm::ByteReader in(file);
    qm::ComponentBlock skin;
    std::string error;
    EXPECT_TRUE(qm::readComponentBlock(in, skin, error)) << error;
    std::erase_if(skin.component.properties, [](const qm::StreamProperty& p) { return p.name == "ItemIndex"; });
    qm::ByteWriter out;
    qm::writeComponentBlock(out, skin);
    const auto head = out.data();
    return std::string(reinterpret_cast<const char*>(head.data()), head.size()) + file.substr(in.pos());
}

using qm::test::bytesOf;

TEST_F(SkinChoice, ReadAsStoredOrAsNone)
{
    resizeScreens(1);
    const struct {
        int saved;           // -2: the block holds no ItemIndex
        int before, after;   // SkinItemIndex before and after the load
    } cases[] = {{3, 0, 3}, {-1, 2, -1}, {-2, 2, -1}, {0, 4, 0}};
    for (const auto& c : cases) {
        SkinItemIndex = c.saved < -1 ? 1 : c.saved;
        const std::string file = c.saved < -1 ? withoutChoice() : serializeProject();
        SkinItemIndex = c.before;
        const LoadResult r = parseProjectInto(bytesOf(file));
        ASSERT_TRUE(r.ok()) << r.message;
        EXPECT_EQ(SkinItemIndex, c.after) << "saved " << c.saved;
    }
}

} // namespace
