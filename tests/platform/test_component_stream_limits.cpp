// A property stream may hold at most kMaxStreamElements elements, whatever
// kind they are: one input byte can become a record of a hundred bytes and
// more, so without the limit a block of a megabyte could take hundreds.

#include "platform/component_stream.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using qm::StreamComponent;
using qm::StreamValue;
using qm::ValueType;

StreamValue valueOf(ValueType type)
{
    StreamValue v;
    v.type = type;
    return v;
}

// A component holding exactly n elements of one kind.
struct Kind {
    const char* name;
    std::function<StreamComponent(std::size_t n)> make;
};

StreamComponent named()
{
    StreamComponent c;
    c.className = "TPanel";
    c.name = "Panel1";
    return c;
}

const Kind kKinds[] = {
    {"properties",
     [](std::size_t n) {
         StreamComponent c = named();
         for (std::size_t i = 0; i < n; ++i)
             c.properties.push_back({"P", valueOf(ValueType::Nil)});
         return c;
     }},
    {"list elements",   // the property is an element too
     [](std::size_t n) {
         StreamComponent c = named();
         StreamValue list = valueOf(ValueType::List);
         list.list.assign(n - 1, valueOf(ValueType::True));
         c.set("Items", list);
         return c;
     }},
    {"set elements",
     [](std::size_t n) {
         StreamComponent c = named();
         StreamValue set = valueOf(ValueType::Set);
         set.set.assign(n - 1, "a");
         c.set("Style", set);
         return c;
     }},
    {"collection items",
     [](std::size_t n) {
         StreamComponent c = named();
         StreamValue items = valueOf(ValueType::Collection);
         items.items.resize(n - 1);
         c.set("Columns", items);
         return c;
     }},
    {"child components",
     [](std::size_t n) {
         StreamComponent c = named();
         StreamComponent child;
         child.className = "T";
         c.children.assign(n, child);
         return c;
     }},
};

TEST(ComponentStreamLimits, StreamsOfMoreElementsThanTheLimitAreRefused)
{
    for (const Kind& kind : kKinds) {
        for (const std::size_t n : {qm::kMaxStreamElements, qm::kMaxStreamElements + 1}) {
            SCOPED_TRACE(std::string(kind.name) + ": " + std::to_string(n));
            qm::ByteWriter out;
            qm::writeComponentStream(out, kind.make(n));
            qm::ByteReader in(out.data());
            StreamComponent back;
            std::string error;
            const bool read = qm::readComponentStream(in, back, error);
            if (n <= qm::kMaxStreamElements) {
                EXPECT_TRUE(read) << error;
                EXPECT_TRUE(in.atEnd());
            } else {
                EXPECT_FALSE(read);
                EXPECT_EQ(error, "Invalid stream format");
            }
        }
    }
}

} // namespace
