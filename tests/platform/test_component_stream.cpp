/*
 * Writes component trees to the binary "TPF0" stream and its outer frame, reads them back, and
 * checks exact bytes, values and error texts. Round trips compare two trees through dump(), which
 * flattens a component, its values and its children into one string. Handmade input is built by
 * frame() and the three nesting builders and goes through readBlock(), which also checks where the
 * reader stopped. Bytes that are missing must give "Stream read error", while bytes that are
 * present but wrong must give "Invalid stream format". The tests share only constants and helper
 * functions, so they can run in any order.
 */
#include "platform/component_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

using qm::ByteReader;
using qm::ByteWriter;
using qm::ComponentBlock;
using qm::StreamComponent;
using qm::StreamProperty;
using qm::StreamValue;
using qm::ValueType;

using Bytes = std::vector<std::uint8_t>;

// Gives two lower-case digits per byte, so content with zeros or bytes above 127 can be compared
// and printed: the bytes 2D 4E become "2d4e".
std::string hex(std::string_view s)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The loop variable has to be unsigned: where char is signed, 0x80 would be negative and c >>
    // 4 would index in front of the digit table.
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// A canonical text of everything a component holds, so two trees compare
// with a readable difference.
void dump(std::string& out, const StreamValue& v);

// Calls the value dump below, which calls back here for collection items; the declaration above
// makes that recursion possible. Stored order is kept, so properties read back in another order
// count as a difference.
void dumpProperties(std::string& out, const std::vector<StreamProperty>& props)
{
    for (const StreamProperty& p : props) {
        out += p.name + "=";
        dump(out, p.value);
        out += ";";
    }
}

// Prints the type number, integer, bytes, list, set and items whatever the type is. A value that
// comes back with the right content but another width, or with something left in a field its type
// does not use, therefore still differs.
void dump(std::string& out, const StreamValue& v)
{
    out += "<" + std::to_string(static_cast<int>(v.type)) + " i" + std::to_string(v.integer) + " b" + hex(v.bytes);
    out += " [";
    for (const StreamValue& e : v.list) {
        dump(out, e);
        out += ",";
    }
    out += "] {";
    for (const std::string& s : v.set)
        out += s + ",";
    out += "} (";
    for (const auto& item : v.items) {
        // An item without an order prints "-:" and one with order 0 prints "#0:", so losing the
        // flag shows even when the number is 0.
        out += item.hasOrder ? "#" + std::to_string(item.order) + ":" : std::string("-:");
        dumpProperties(out, item.properties);
        out += "|";
    }
    out += ")>";
}

// Flags and child position are part of the text as well as names and properties. Children follow
// in order, so a child attached to the wrong parent changes the brackets.
std::string dump(const StreamComponent& c)
{
    std::string out = "F" + std::to_string(c.filerFlags) + " P" + std::to_string(c.childPos) + " " + c.className
        + ":" + c.name + "{";
    dumpProperties(out, c.properties);
    out += "}[";
    for (const StreamComponent& child : c.children)
        out += dump(child) + ",";
    return out + "]";
}

// Stores the payload as it stands, without checking it against the type. The caller must pass as
// many bytes as the type takes in the stream: 4 for Single, 8 for Double, 10 for Extended.
StreamValue raw(ValueType t, std::string bytes)
{
    StreamValue v;
    v.type = t;
    v.bytes = std::move(bytes);
    return v;
}

// Serves types without content, such as Null and Nil, and also Set, List and Collection, whose
// content the caller fills in afterwards.
StreamValue ofType(ValueType t, std::int64_t integer = 0)
{
    StreamValue v;
    v.type = t;
    v.integer = integer;
    return v;
}

// A component holding every value type, with children of every filer flag.
StreamComponent everyValueType()
{
    StreamComponent c;
    c.className = "TRzCheckTree";
    c.name = "RzCheckTree1";
    // The values stand on both sides of the width limits, 127/128, -128/-129, 32767/32768 and
    // -32768/-32769, so fromInt has to use one, two and four bytes, with both signs at each limit.
    const std::int32_t ints[] = {0, -1, 127, -128, 128, -129, 32767, -32768, 32768, -32769, INT32_MAX, INT32_MIN};
    for (std::int32_t i : ints)
        c.properties.push_back({"Int" + std::to_string(i), StreamValue::fromInt(i)});
    c.set("Null", ofType(ValueType::Null));
    c.set("Nil", ofType(ValueType::Nil));
    // Cut to 32 bits this value would come back as 5, so it shows whether all eight bytes are
    // kept.
    c.set("Int64", ofType(ValueType::Int64, INT64_MIN + 5));
    // The explicit length is needed because the literal starts with a zero byte; without it the
    // string would end there and be empty. The same holds for the other payloads here that contain
    // zeros.
    c.set("Extended", raw(ValueType::Extended, std::string("\x00\x00\x00\x00\x00\x00\x00\x80\xff\x3f", 10)));
    c.set("Single", raw(ValueType::Single, std::string("\x00\x00\x80\x3f", 4)));
    c.set("Currency", raw(ValueType::Currency, std::string("\x10\x27\x00\x00\x00\x00\x00\x00", 8)));
    c.set("Date", raw(ValueType::Date, std::string("\x00\x00\x00\x00\x40\x1c\xe4\x40", 8)));
    c.set("Double", raw(ValueType::Double, std::string("\x18\x2d\x44\x54\xfb\x21\x09\x40", 8)));
    // The literal is split before the 1 because a hex escape takes in every hex digit that
    // follows: \xbf1 would be one escape too large for a char.
    c.set("Caption", StreamValue::fromString("\xbd\xda\xc4\xbf" "1"));
    c.set("Empty", StreamValue::fromString(""));
    // 300 characters are more than a one-byte length can state, so this one takes the long string
    // form.
    c.set("Long", StreamValue::fromString(std::string(300, 'x')));
    c.set("Align", StreamValue::fromIdent("alClient"));
    c.set("Visible", StreamValue::fromBool(true));
    c.set("Enabled", StreamValue::fromBool(false));
    c.set("Items.Data", StreamValue::fromBinary(std::string("\x01\x00\x00\x00\x00\xff", 6)));
    c.set("Utf8", raw(ValueType::Utf8String, "\xe6\x98\xbe\xe7\xa4\xba"));
    c.set("Wide", raw(ValueType::WString, std::string("\x3e\x66\x3a\x79", 4)));
    StreamValue set = ofType(ValueType::Set);
    set.set = {"fsBold", "fsItalic"};
    c.set("Font.Style", set);
    c.set("EmptySet", ofType(ValueType::Set));

    StreamValue inner = StreamValue::fromStringList({"a", "b"});
    StreamValue outer = ofType(ValueType::List);
    // The empty list stands between filled values on purpose: its end marker comes straight after
    // its start and must close only itself, leaving the last element to the outer list.
    outer.list = {StreamValue::fromInt(1), inner, ofType(ValueType::List), StreamValue::fromBool(true)};
    c.set("Nested", outer);
    c.set("Items.Strings",
          StreamValue::fromStringList({"\xb7\xe7\xb8\xf1" "1", "ExOs", "Circuit", "Modern", "Corner"}));

    StreamValue coll = ofType(ValueType::Collection);
    coll.items.push_back({false, 0, {{"Width", StreamValue::fromInt(64)}, {"Text", StreamValue::fromString("x")}}});
    // 1000 is too large for the one-byte integer form that can hold the -5 of the next item, so
    // order numbers of different widths are covered.
    coll.items.push_back({true, 1000, {{"Width", StreamValue::fromInt(-3)}}});
    coll.items.push_back({true, -5, {}});
    StreamValue innerColl = ofType(ValueType::Collection);
    // The inner collection holds the nested list from above, so lists and collections are also
    // tested inside one another.
    innerColl.items.push_back({false, 0, {{"Deep", outer}}});
    coll.items.push_back({false, 0, {{"Sub", innerColl}}});
    c.set("Columns", coll);
    c.set("EmptyCollection", ofType(ValueType::Collection));

    StreamComponent inherited;
    inherited.filerFlags = 1;
    inherited.className = "TPanel";
    inherited.name = "Panel1";
    inherited.set("Left", StreamValue::fromInt(8));
    StreamComponent positioned;
    // The flag with value 2 announces a child position in the stream. The position 300 needs two
    // bytes, and the empty name below must survive next to it.
    positioned.filerFlags = 2 | 4;
    positioned.childPos = 300;
    positioned.className = "TLabel";
    positioned.name = "";
    StreamComponent grandChild;
    grandChild.filerFlags = 4;
    grandChild.className = "TImage";
    grandChild.name = "Image1";
    positioned.children.push_back(grandChild);
    StreamComponent plain;
    plain.className = "TButton";
    plain.name = "Button1";
    // Children are held by value, so the grandchild has to be added to its parent before the
    // parent is copied into this list.
    c.children = {inherited, positioned, plain};
    return c;
}

// Framing written out by hand around a given stream.
Bytes frame(std::string_view name, std::string_view stream)
{
    Bytes b = {0xFF, 0x0A, 0x00};
    // The name goes in unchanged, neither upper-cased nor cut, which lets a test pass one that is
    // too long for the reader.
    b.insert(b.end(), name.begin(), name.end());
    b.push_back(0);
    b.push_back(0x30);
    b.push_back(0x10);
    const auto n = static_cast<std::uint32_t>(stream.size());
    // Writes the length low byte first: a stream of 14 bytes gives 0E 00 00 00.
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    b.insert(b.end(), stream.begin(), stream.end());
    return b;
}

// Reads one block from an exactly sized heap buffer, so a read past its end
// shows under AddressSanitizer.
bool readBlock(std::span<const std::uint8_t> bytes, ComponentBlock& out, std::string& error, std::size_t* consumed = nullptr)
{
    // The buffer has the size of the input, except that empty input gets one byte. The reader is
    // still told the size is 0 and must not use it.
    auto copy = std::make_unique<std::uint8_t[]>(bytes.size() + (bytes.empty() ? 1 : 0));
    std::copy(bytes.begin(), bytes.end(), copy.get());
    ByteReader in(copy.get(), bytes.size());
    const bool ok = qm::readComponentBlock(in, out, error);
    // This holds for refused input too: a length field that lies must not move the position past
    // the end.
    EXPECT_LE(in.pos(), bytes.size());
    // The position is reported after a failed read as well as after a good one.
    if (consumed)
        *consumed = in.pos();
    return ok;
}

TEST(ComponentStream, RoundTripOfEveryValueTypeThroughMemory)
{
    ComponentBlock block;
    block.resourceName = "TRzCheckTree";
    block.component = everyValueType();

    ByteWriter w;
    qm::writeComponentBlock(w, block);
    const std::size_t firstSize = w.size();
    // A second block right behind the first, as in the project file.
    ComponentBlock second;
    second.component.className = "TbsSkinRadioGroup";
    second.component.name = "bsSkinRadioGroup1";
    second.component.set("ItemIndex", StreamValue::fromInt(2));
    qm::writeComponentBlock(w, second);
    // A foreign byte behind both blocks. Exactly this one must remain at the end, which shows that
    // the second read stops at its own block.
    w.u8(0x5A);

    ByteReader in(w.data());
    ComponentBlock back;
    std::string error;
    ASSERT_TRUE(qm::readComponentBlock(in, back, error)) << error;
    // The next read continues from this position, so stopping one byte early or late would already
    // break the second block.
    EXPECT_EQ(in.pos(), firstSize);
    // Writing puts the resource name in capitals, while the class name inside the component keeps
    // its case, as the dump comparison checks.
    EXPECT_EQ(back.resourceName, "TRZCHECKTREE");
    EXPECT_EQ(dump(back.component), dump(block.component));

    // The same block object is filled again, so the reader has to replace the earlier properties
    // and children; anything left of the first tree would show in the dump below.
    ASSERT_TRUE(qm::readComponentBlock(in, back, error)) << error;
    EXPECT_EQ(back.resourceName, "TBSSKINRADIOGROUP");   // taken from the class name when none is given
    EXPECT_EQ(dump(back.component), dump(second.component));
    EXPECT_EQ(in.remaining(), 1u);

    // The bare stream reads the same way.
    ByteWriter s;
    qm::writeComponentStream(s, block.component);
    ByteReader bare(s.data());
    StreamComponent c;
    ASSERT_TRUE(qm::readComponentStream(bare, c, error)) << error;
    EXPECT_TRUE(bare.atEnd());
    EXPECT_EQ(dump(c), dump(block.component));
}

// A class name of 240 bytes or more begins with a byte the reader takes for
// a flags prefix unless one stands before it.
TEST(ComponentStream, LongClassNamesSurviveARoundTrip)
{
    // A name starts with its length byte: 239 is 0xEF, just below the prefix range, 240 is 0xF0,
    // the first value inside it, and 255 is 0xFF, the largest length one byte can state.
    for (const std::size_t length : {239u, 240u, 255u}) {
        SCOPED_TRACE(length);
        StreamComponent parent;
        parent.className = "TPanel";
        parent.name = "P";
        StreamComponent child;
        child.className = std::string(length, 'T');
        child.name = "C";
        parent.children.push_back(child);

        ByteWriter w;
        qm::writeComponentStream(w, parent);
        ByteReader in(w.data());
        StreamComponent back;
        std::string error;
        ASSERT_TRUE(qm::readComponentStream(in, back, error)) << error;
        // A length byte taken for flags would shift what follows, so the end position is checked
        // as well as the content.
        EXPECT_TRUE(in.atEnd());
        EXPECT_EQ(dump(back), dump(parent));
    }
}

TEST(ComponentStream, ConstructorsPickTheSmallestForm)
{
    struct Case {
        std::int32_t value;
        ValueType type;
        std::string bytes;
    };
    // The expected bytes are the type byte and then the number, low byte first. 128 has to move up
    // to Int16 because the single byte 0x80 already means -128, as the case before it shows; 32768
    // moves up to Int32 for the same reason.
    const Case cases[] = {
        {0, ValueType::Int8, std::string("\x02\x00", 2)},
        {-128, ValueType::Int8, "\x02\x80"},
        {128, ValueType::Int16, std::string("\x03\x80\x00", 3)},
        {-32768, ValueType::Int16, std::string("\x03\x00\x80", 3)},
        {32768, ValueType::Int32, std::string("\x04\x00\x80\x00\x00", 5)},
        {INT32_MIN, ValueType::Int32, std::string("\x04\x00\x00\x00\x80", 5)},
    };
    for (const Case& c : cases) {
        const StreamValue v = StreamValue::fromInt(c.value);
        EXPECT_EQ(v.type, c.type) << c.value;
        EXPECT_TRUE(v.isInteger());
        StreamComponent comp;
        comp.className = "T";
        comp.set("P", v);
        ByteWriter w;
        qm::writeComponentStream(w, comp);
        // "TPF0", "T", "", "P", value, end of properties, end of children.
        EXPECT_EQ(hex(w.str()), hex(std::string("TPF0\x01T\x00\x01P", 9) + c.bytes + std::string("\x00\x00", 2)))
            << c.value;
    }
    // 255 is the last length that fits the one-byte length field of String, and one character more
    // needs LString.
    EXPECT_EQ(StreamValue::fromString(std::string(255, 'a')).type, ValueType::String);
    EXPECT_EQ(StreamValue::fromString(std::string(256, 'a')).type, ValueType::LString);
    EXPECT_FALSE(StreamValue::fromBool(true).isInteger());

    // A value holding more than its declared width is written in a width that holds it.
    StreamValue tooWide = ofType(ValueType::Int8, 1000);
    StreamComponent comp;
    comp.className = "T";
    comp.set("P", tooWide);
    ByteWriter w;
    qm::writeComponentStream(w, comp);
    ByteReader in(w.data());
    StreamComponent back;
    std::string error;
    ASSERT_TRUE(qm::readComponentStream(in, back, error));
    // 1000 is 0x3E8; written in the declared single byte only E8 would remain, which reads back as
    // -24.
    EXPECT_EQ(back.find("P")->value.integer, 1000);
}

TEST(ComponentStream, FindIsCaseInsensitiveAndSetReplacesOrAppends)
{
    StreamComponent c;
    c.set("ItemIndex", StreamValue::fromInt(1));
    c.set("Items.Strings", StreamValue::fromStringList({"a"}));
    // Matches the existing property despite its case: the value becomes 3, the count stays at two
    // and the first spelling of the name is kept.
    c.set("itemindex", StreamValue::fromInt(3));
    ASSERT_EQ(c.properties.size(), 2u);
    EXPECT_EQ(c.properties[0].name, "ItemIndex");
    ASSERT_NE(c.find("ITEMINDEX"), nullptr);
    EXPECT_EQ(c.find("ITEMINDEX")->value.integer, 3);
    // Names are compared whole, so "Items" does not find "Items.Strings".
    EXPECT_EQ(c.find("Items"), nullptr);
}

TEST(ComponentStream, WriterBytesOfASimpleComponent)
{
    ComponentBlock block;
    block.resourceName = "TbsSkinRadioGroup";
    block.component.className = "TbsSkinRadioGroup";
    block.component.name = "G1";
    block.component.set("Width", StreamValue::fromInt(300));
    block.component.set("Visible", StreamValue::fromBool(true));
    block.component.set("Items.Strings", StreamValue::fromStringList({"ExOs", ""}));
    ByteWriter w;
    qm::writeComponentBlock(w, block);

    // The length 69 counts from "TPF0" to the last zero: 4 for the signature, 18 for the class
    // name, 3 for the name, 9 for Width, 9 for Visible, 24 for Items.Strings and 2 end marks. It
    // must be changed together with any property. 300 is 0x012C, hence 2C 01.
    const std::uint8_t expected[] = {
        0xFF, 0x0A, 0x00,                                                      // start, resource type
        'T', 'B', 'S', 'S', 'K', 'I', 'N', 'R', 'A', 'D', 'I', 'O', 'G', 'R', 'O', 'U', 'P', 0x00,
        0x30, 0x10,                                                            // flags
        69, 0x00, 0x00, 0x00,                                                  // stream length
        'T', 'P', 'F', '0',
        17, 'T', 'b', 's', 'S', 'k', 'i', 'n', 'R', 'a', 'd', 'i', 'o', 'G', 'r', 'o', 'u', 'p',
        2, 'G', '1',
        5, 'W', 'i', 'd', 't', 'h', 0x03, 0x2C, 0x01,                           // Int16 300
        7, 'V', 'i', 's', 'i', 'b', 'l', 'e', 0x09,                             // True
        13, 'I', 't', 'e', 'm', 's', '.', 'S', 't', 'r', 'i', 'n', 'g', 's',
        0x01, 0x06, 4, 'E', 'x', 'O', 's', 0x06, 0, 0x00,                       // List of String
        0x00,                                                                  // end of properties
        0x00,                                                                  // end of children
    };
    EXPECT_EQ(hex(w.str()), hex(std::string(reinterpret_cast<const char*>(expected), sizeof expected)));
}

TEST(ComponentStream, ReadsAHandAssembledBlock)
{
    // Values as another writer may store them: an Int32 holding a small number,
    // a filer prefix with a child position, a collection with an order value.
    const std::uint8_t bytes[] = {
        0xFF, 0x0A, 0x00, 'T', 'R', 'Z', 'C', 'H', 'E', 'C', 'K', 'T', 'R', 'E', 'E', 0x00, 0x30, 0x10,
        94, 0x00, 0x00, 0x00,
        'T', 'P', 'F', '0',
        0x01, 'T',                                      // class name (filer flags none)
        0x02, 'R', '1',                                 // name
        0x04, 'L', 'e', 'f', 't', 0x04, 0x05, 0x00, 0x00, 0x00,            // Int32 5
        0x03, 'T', 'o', 'p', 0x02, 0xFE,                                   // Int8 -2
        0x0A, 'I', 't', 'e', 'm', 's', '.', 'D', 'a', 't', 'a',
        0x0A, 0x03, 0x00, 0x00, 0x00, 0xAA, 0x00, 0xBB,                    // Binary of 3 bytes
        0x05, 'S', 't', 'y', 'l', 'e', 0x0B, 0x02, 'f', 'b', 0x00,         // Set {fb}
        0x01, 'W', 0x12, 0x01, 0x00, 0x00, 0x00, 0x2D, 0x4E,               // WString of 1 unit
        0x01, 'C', 0x0E,                                                   // Collection
        0x02, 0x07, 0x01, 0x01, 'X', 0x08, 0x00,                           //   order 7: X=False
        0x01, 0x00,                                                        //   no order, empty
        0x00,                                                              // end of collection
        0x00,                                                              // end of properties
        0xF6, 0x02, 0x03, 0x01, 'A', 0x00, 0x00, 0x00,                     // child: flags 6, pos 3, "A"
        0xF1, 0x01, 'B', 0x01, 'b', 0x00, 0x00,                            // child: inherited, "B" "b"
        0x00,                                                              // end of children
    };
    const Bytes input(std::begin(bytes), std::end(bytes));
    ComponentBlock block;
    std::string error;
    std::size_t consumed = 0;
    ASSERT_TRUE(readBlock(input, block, error, &consumed)) << error;
    EXPECT_EQ(consumed, input.size());
    EXPECT_EQ(block.resourceName, "TRZCHECKTREE");

    const StreamComponent& c = block.component;
    EXPECT_EQ(c.className, "T");
    EXPECT_EQ(c.name, "R1");
    ASSERT_EQ(c.properties.size(), 6u);
    // 5 would fit in one byte, yet the stored width must be kept, or the block written back at the
    // end of this test would be shorter than the input.
    EXPECT_EQ(c.find("left")->value.type, ValueType::Int32);
    EXPECT_EQ(c.find("left")->value.integer, 5);
    EXPECT_EQ(c.find("Top")->value.integer, -2);
    EXPECT_EQ(hex(c.find("Items.Data")->value.bytes), "aa00bb");
    EXPECT_EQ(c.find("Style")->value.set, std::vector<std::string>{"fb"});
    EXPECT_EQ(hex(c.find("W")->value.bytes), "2d4e");
    const StreamValue& coll = c.find("C")->value;
    ASSERT_EQ(coll.items.size(), 2u);
    EXPECT_TRUE(coll.items[0].hasOrder);
    EXPECT_EQ(coll.items[0].order, 7);
    ASSERT_EQ(coll.items[0].properties.size(), 1u);
    // False is a type of its own with no payload, so the type alone carries the value.
    EXPECT_EQ(coll.items[0].properties[0].value.type, ValueType::False);
    EXPECT_FALSE(coll.items[1].hasOrder);
    EXPECT_TRUE(coll.items[1].properties.empty());
    ASSERT_EQ(c.children.size(), 2u);
    EXPECT_EQ(c.children[0].filerFlags, 6);
    EXPECT_EQ(c.children[0].childPos, 3);
    EXPECT_EQ(c.children[0].className, "A");
    EXPECT_EQ(c.children[1].filerFlags, 1);
    EXPECT_EQ(c.children[1].name, "b");

    // Written back, the block is the same bytes.
    ByteWriter w;
    // Succeeds only if reading keeps the integer widths, flags and item orders as they were
    // stored, not just their values.
    qm::writeComponentBlock(w, block);
    EXPECT_EQ(hex(w.str()), hex(std::string(input.begin(), input.end())));
}

TEST(ComponentStream, ResourceNameIsUpperCasedAndCut)
{
    ComponentBlock block;
    block.resourceName = std::string(70, 'a');
    block.component.className = "T";
    ByteWriter w;
    qm::writeComponentBlock(w, block);
    ComponentBlock back;
    std::string error;
    ASSERT_TRUE(readBlock(w.data(), back, error)) << error;
    // Of the 70 letters 63 remain, which makes 64 bytes with the closing zero. The reader refuses
    // a name that has no zero within 64 bytes, so a longer one could not be read back.
    EXPECT_EQ(back.resourceName, std::string(63, 'A'));
}

// A small valid stream the refusal cases start from.
const std::string kSmallStream("TPF0\x01T\x01N\x01P\x02\x05\x00\x00", 14);

// Builds one property P with lists inside lists: each 01 opens a list and each 00 closes one.
// Depth 2 gives 01 01 00 00 after the name, then two zeros end the properties and the children.
std::string deepLists(int depth)
{
    std::string s("TPF0\x01T\x00\x01P", 9);
    s += std::string(static_cast<std::size_t>(depth), '\x01');
    s += std::string(static_cast<std::size_t>(depth), '\x00');
    return s + std::string("\x00\x00", 2);
}

// Each component ends its properties and is followed directly by its only child. The zeros at the
// end close the child lists from the innermost outwards, one per component.
std::string deepComponents(int depth)
{
    std::string s = "TPF0";
    for (int i = 0; i < depth; ++i)
        s += std::string("\x01T\x00\x00", 4);   // class, name, end of properties
    return s + std::string(static_cast<std::size_t>(depth), '\x00');
}

// Each level is a collection with one item, whose property P is the next collection. Unwinding
// takes two zeros per level, and two more end the component's own properties and children.
std::string deepCollections(int depth)
{
    std::string s("TPF0\x01T\x00", 7);
    for (int i = 0; i < depth; ++i)
        s += std::string("\x01P\x0E\x01", 4);   // property P = collection, item without order
    for (int i = 0; i < depth; ++i)
        s += std::string("\x00\x00", 2);   // end of item properties, end of collection
    return s + std::string("\x00\x00", 2);
}

TEST(ComponentStream, AcceptsSaneNesting)
{
    // These depths must pass, while 100, 1000 and 100 are refused further down. The exact limits
    // lie in between and are not fixed by the tests.
    for (const std::string& stream : {deepLists(40), deepComponents(40), deepCollections(20)}) {
        ComponentBlock block;
        std::string error;
        EXPECT_TRUE(readBlock(frame("T", stream), block, error)) << error;
    }
}

TEST(ComponentStream, EveryTruncationIsAReadError)
{
    const Bytes full = frame("TLABEL", kSmallStream);
    ComponentBlock block;
    std::string error;
    ASSERT_TRUE(readBlock(full, block, error)) << error;
    // Tries each shorter prefix of the 30-byte block, from no bytes up to 29. Cuts inside the
    // stream are read errors too, because the stated length then exceeds what is left.
    for (std::size_t n = 0; n < full.size(); ++n) {
        const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        // Without this the message of the previous round would still be there and could satisfy
        // the check below.
        error.clear();
        EXPECT_FALSE(readBlock(cut, block, error)) << n;
        EXPECT_EQ(error, "Stream read error") << n;
    }

    // Without framing, a stream that ends early is a read error as well.
    const std::string cut = kSmallStream.substr(0, 10);
    // The ten bytes end right after the property name P, where the value type should come.
    ByteReader in(cut);
    StreamComponent c;
    EXPECT_FALSE(qm::readComponentStream(in, c, error));
    EXPECT_EQ(error, "Stream read error");
}

TEST(ComponentStream, RefusesMalformedBlocks)
{
    // Takes the block by value, so changing one byte leaves the shared good block as it was for
    // the next case.
    auto withByte = [](Bytes b, std::size_t at, std::uint8_t v) {
        b[at] = v;
        return b;
    };
    const Bytes good = frame("TLABEL", kSmallStream);
    // Stream offset inside `good`: 3 + 7 (name and NUL) + 2 + 4.
    const std::size_t s0 = 16;
    // Ten bytes lead up to the value type: the signature takes 4, and T, N and P take 2 each with
    // their lengths.
    const std::size_t valueType = s0 + 10;
    // The frame counts the extra zero in its length, so the framing itself is right and only the
    // content goes on too long.
    Bytes trailing = frame("TLABEL", kSmallStream + std::string(1, '\0'));
    Bytes shortL = good;
    // Lowers the stated length from 14 to 13, and the next line drops the final byte to match. No
    // bytes are missing from the frame; the component just lacks its last end mark.
    shortL[s0 - 4] = static_cast<std::uint8_t>(kSmallStream.size() - 1);
    shortL.pop_back();

    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Each frame holds as many bytes as it states, so the fault lies in the content. Type 0x06 at
    // the value turns the following 05 into a string length with only two bytes left. The WString
    // count 0x80000000 at two bytes a unit makes 2^32, which wraps to 0 in 32 bits and would then
    // seem to fit. In the child position case a String stands where an integer is required.
    const Case cases[] = {
        {"first byte not 0xFF", withByte(good, 0, 0xFE)},
        {"resource type not 10", withByte(good, 1, 0x0B)},
        {"name without its 0 in 64 bytes", frame(std::string(64, 'N'), kSmallStream)},
        {"signature missing", withByte(good, s0 + 3, '1')},
        {"stream shorter than a signature", frame("T", "TPF")},
        {"empty class name", frame("T", std::string("TPF0\x00\x01N\x00\x00", 9))},
        {"unknown value type 22", frame("T", std::string("TPF0\x01T\x00\x01P\x16\x00\x00", 12))},
        {"unknown value type 0xFF", withByte(good, valueType, 0xFF)},
        {"string length past the stream", withByte(good, valueType, 0x06)},
        {"LString length past the stream",
         frame("T", std::string("TPF0\x01T\x00\x01P\x0C\xFF\xFF\xFF\xFF\x00\x00", 16))},
        {"WString count past the stream",
         frame("T", std::string("TPF0\x01T\x00\x01P\x12\x00\x00\x00\x80\x00\x00", 16))},
        {"binary length past the stream",
         frame("T", std::string("TPF0\x01T\x00\x01P\x0A\x05\x00\x00\x00\x00\x00", 16))},
        {"content continues after the component", trailing},
        {"content stops before the component ends", shortL},
        {"child position not an integer", frame("T", std::string("TPF0\xF2\x06\x01x\x01T\x00\x00\x00", 13))},
        {"collection item without list marker",
         frame("T", std::string("TPF0\x01T\x00\x01P\x0E\x02\x01\x06\x00\x00\x00\x00", 17))},
        {"lists nested too deep", frame("T", deepLists(100))},
        {"components nested too deep", frame("T", deepComponents(1000))},
        {"collections nested too deep", frame("T", deepCollections(100))},
    };
    for (const Case& c : cases) {
        ComponentBlock block;
        // A fresh string for each case keeps an earlier message from passing as this one's.
        std::string error;
        EXPECT_FALSE(readBlock(c.bytes, block, error)) << c.what;
        EXPECT_EQ(error, "Invalid stream format") << c.what;
    }
}

} // namespace
