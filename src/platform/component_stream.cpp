/*
 * Converts between a tree of components with typed property values and its tagged binary form,
 * either bare or inside a length-prefixed resource frame. Reading descends recursively from
 * component to properties to values, with one parser object carrying the error state and the
 * element count through every level. The frame reader cuts out exactly the declared bytes and
 * gives them to the same parser as a bare stream, differing only in the message for a short read.
 * Writing mirrors that descent, leaving out entries that would read back as end markers, and fills
 * in the frame length last.
 */
#include "platform/component_stream.h"

#include <algorithm>
#include <limits>

namespace qm {
namespace {

constexpr std::uint8_t kResourceStart = 0xFF;
constexpr std::uint16_t kResourceType = 10;
constexpr std::uint16_t kResourceFlags = 0x1030;
constexpr std::size_t kMaxResourceName = 63;
constexpr std::string_view kSignature = "TPF0";

// Lists, collections and child components nest at most this deep; a deeper
// stream is refused so hostile input cannot exhaust the stack.
constexpr int kMaxDepth = 64;

// Each element the stream holds (a property, list or set element, collection
// item or child component) becomes a record of up to 150 bytes from a single
// input byte; past this many the stream is refused, so a small block cannot
// make the reader build a structure hundreds of times its size.
constexpr std::size_t kMaxElements = kMaxStreamElements;

// Bit of filerFlags saying that an integer child position follows the prefix byte; reader and
// writer must test the same bit or the class name after it is misread.
constexpr std::uint8_t kFlagChildPos = 0x02;

// Changes only a to z and leaves other bytes as they are, so the result does not depend on the
// locale.
char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i]))
            return false;
    return true;
}

bool fitsInt8(std::int64_t v) { return v >= -128 && v <= 127; }
bool fitsInt16(std::int64_t v) { return v >= -32768 && v <= 32767; }
bool fitsInt32(std::int64_t v)
{
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

// Byte width of the fixed-size raw value types (kept as raw bytes).
std::size_t rawWidth(ValueType t)
{
    switch (t) {
    case ValueType::Extended: return 10;
    case ValueType::Single: return 4;
    case ValueType::Currency:
    case ValueType::Date:
    case ValueType::Double: return 8;
    // Zero means the type has no fixed width; both callers ask only for the five types listed
    // above.
    default: return 0;
    }
}

// Reads the property stream. Reading past the available bytes is reported
// with `shortMessage`: inside a framed block the stream is exactly L bytes, so
// running past them means the content does not fit L ("Invalid stream
// format"); a bare stream that ends early is "Stream read error".
class StreamParser {
public:
    StreamParser(ByteReader& in, std::string_view shortMessage) : in_(in), shortMessage_(shortMessage) {}

    bool parse(StreamComponent& out, std::string& error)
    {
        // A short signature leaves in_ failed and gets the short-read message, while four wrong
        // bytes count as malformed.
        const std::string signature = in_.bytes(kSignature.size());
        if (in_.ok() && signature != kSignature)
            malformed_ = true;
        if (ok())
            readComponent(out, 0);
        if (!ok()) {
            // A malformed stream wins over a short one: once bad() has been called the format
            // message is given, even if the input has also run out.
            error = malformed_ ? std::string(kInvalidStreamFormat) : std::string(shortMessage_);
            return false;
        }
        return true;
    }

private:
    // Joins two sticky errors, bad content found here and short input found by the reader. The
    // loops below test it on each round, so either error unwinds the whole recursion.
    bool ok() const { return !malformed_ && in_.ok(); }
    void bad() { malformed_ = true; }
    // Counts one more element; false (and the stream refused) past the limit.
    bool room()
    {
        // The counter is shared by the whole stream, not kept per list: element 65536 is accepted
        // and the next one refused, however they are spread over the nesting.
        if (++elements_ > kMaxElements)
            bad();
        return ok();
    }

    std::string shortString()
    {
        // An empty result means either a zero length byte or a failed read, so callers that treat
        // empty as an end marker check ok() as well.
        const std::uint8_t len = in_.u8();
        return in_.bytes(len);
    }

    // An integer in Int8/Int16/Int32 form (child positions, collection order).
    std::int64_t smallInteger()
    {
        // Accepts just the three narrower integer tags; Int64 or a non-integer tag makes the
        // stream malformed.
        switch (static_cast<ValueType>(in_.u8())) {
        case ValueType::Int8: return in_.i8();
        case ValueType::Int16: return in_.i16();
        case ValueType::Int32: return in_.i32();
        default:
            bad();
            return 0;
        }
    }

    void readComponent(StreamComponent& c, int depth)
    {
        // The root is depth 0, so components down to depth 64 are read and one at 65 is refused
        // before any of its bytes are taken.
        if (depth > kMaxDepth) {
            bad();
            return;
        }
        const std::uint8_t first = in_.peekU8();
        if (!ok())
            return;
        // The byte here is either a flags prefix or the length of the class name, and a high
        // nibble of F marks the prefix. For example, 0xF2 gives flags 2, so a child position
        // follows, while 0x05 stays unread as the length of a five-letter class name.
        if ((first & 0xF0) == 0xF0) {
            in_.u8();
            c.filerFlags = first & 0x0F;
            if (c.filerFlags & kFlagChildPos)
                c.childPos = smallInteger();
        }
        c.className = shortString();
        if (ok() && c.className.empty())
            bad();   // no class to create; also indistinguishable from an end marker
        c.name = shortString();
        // The component's own depth is passed on, so lists and collections inside it draw on the
        // same 64 levels as nested components.
        readProperties(c.properties, depth);
        while (ok()) {
            // Only peeked, because a non-zero byte is the prefix or name length that readComponent
            // must read itself. A zero byte ends the children and is consumed here.
            const std::uint8_t next = in_.peekU8();
            if (!ok())
                break;
            if (next == 0) {
                in_.u8();
                break;
            }
            if (!room())
                break;
            c.children.emplace_back();
            // The child is filled in place. The reference stays valid because c.children does not
            // grow again until this call returns.
            readComponent(c.children.back(), depth + 1);
        }
    }

    // Properties until an empty name (the 0 byte).
    void readProperties(std::vector<StreamProperty>& props, int depth)
    {
        while (ok()) {
            // Reading the empty name also consumes the 0 byte that ends the list, so the caller
            // continues right after it.
            std::string name = shortString();
            if (!ok() || name.empty() || !room())
                return;
            // The property is stored before its value is read, so a failure part way leaves a
            // partly filled entry in the output; callers must go by the returned result.
            props.push_back({std::move(name), {}});
            readValue(props.back().value, depth);
        }
    }

    void readValue(StreamValue& v, int depth)
    {
        const std::uint8_t tag = in_.u8();
        if (!ok())
            return;
        // Tags run from 0 to 21 without gaps, so this one comparison ensures that the cast below
        // yields a named type and the switch has a case for it.
        if (tag > static_cast<std::uint8_t>(ValueType::Double)) {
            bad();
            return;
        }
        v.type = static_cast<ValueType>(tag);
        switch (v.type) {
        case ValueType::Null:
        case ValueType::Nil:
            break;
        case ValueType::List:
            // Checked before the elements are read, so at depth 64 even an empty list is refused.
            if (depth + 1 > kMaxDepth) {
                bad();
                return;
            }
            while (ok()) {
                // A zero byte is also the tag of Null, which is why a Null value cannot be a list
                // element: it reads as the end.
                const std::uint8_t next = in_.peekU8();
                if (!ok())
                    break;
                if (next == 0) {
                    in_.u8();
                    break;
                }
                if (!room())
                    break;
                v.list.emplace_back();
                readValue(v.list.back(), depth + 1);
            }
            break;
        case ValueType::Int8: v.integer = in_.i8(); break;
        case ValueType::Int16: v.integer = in_.i16(); break;
        case ValueType::Int32: v.integer = in_.i32(); break;
        case ValueType::Int64: v.integer = static_cast<std::int64_t>(in_.u64()); break;
        // The tag alone carries the value and no payload byte follows; integer is set so callers
        // can read 0 or 1 from it.
        case ValueType::False: v.integer = 0; break;
        case ValueType::True: v.integer = 1; break;
        case ValueType::Extended:
        case ValueType::Single:
        case ValueType::Currency:
        case ValueType::Date:
        case ValueType::Double:
            // The bytes are kept as stored and not converted to a number, so no rounding can
            // change them when they are written back.
            v.bytes = in_.bytes(rawWidth(v.type));
            break;
        case ValueType::String:
        case ValueType::Ident:
            v.bytes = shortString();
            break;
        case ValueType::Binary:
        case ValueType::LString:
        case ValueType::Utf8String: {
            // The length comes from the input and may be huge; bytes() compares it with what
            // remains before building the string, so a false length fails without a large
            // allocation.
            const std::uint32_t len = in_.u32();
            v.bytes = in_.bytes(len);
            break;
        }
        case ValueType::WString: {
            // The count is in two-byte units. It is held in 64 bits because doubling a count of
            // 0x80000000 or more would wrap in 32 bits.
            const std::uint64_t units = in_.u32();
            v.bytes = in_.bytes(static_cast<std::size_t>(units * 2));
            break;
        }
        case ValueType::Set:
            while (ok()) {
                // Set elements are bare names without a type tag, and the empty name both ends the
                // set and is consumed by this read.
                std::string element = shortString();
                if (!ok() || element.empty() || !room())
                    break;
                v.set.push_back(std::move(element));
            }
            break;
        case ValueType::Collection:
            if (depth + 1 > kMaxDepth) {
                bad();
                return;
            }
            while (ok()) {
                const std::uint8_t next = in_.peekU8();
                if (!ok())
                    break;
                if (next == 0) {
                    in_.u8();
                    break;
                }
                if (!room())
                    break;
                StreamValue::CollectionItem& item = v.items.emplace_back();
                // An item is an optional integer, a List tag and then properties. The bytes 02 05
                // 01 00 00 read as order 5 (Int8), the List tag, an empty property list and the
                // end of the collection. Without the leading integer, next is already the List tag
                // and hasOrder stays false.
                if (next != static_cast<std::uint8_t>(ValueType::List)) {
                    item.hasOrder = true;
                    item.order = smallInteger();
                }
                if (in_.u8() != static_cast<std::uint8_t>(ValueType::List))
                    bad();
                readProperties(item.properties, depth + 1);
            }
            break;
        }
    }

    ByteReader& in_;
    std::string_view shortMessage_;
    bool malformed_ = false;
    std::size_t elements_ = 0;
};

// Writes the same grammar that StreamParser reads, appending to a ByteWriter it does not own. It
// reports no errors: what the format cannot hold is cut, clamped, padded or left out, so that the
// bytes after it still line up for the reader.
class StreamWriter {
public:
    explicit StreamWriter(ByteWriter& out) : out_(out) {}

    // Names are at most 255 bytes in the stream; a longer one is cut.
    void shortString(std::string_view s)
    {
        // The cut must come before the length byte is written, since a size of 256 would otherwise
        // wrap to 0 and read as an end marker.
        s = s.substr(0, 255);
        out_.u8(static_cast<std::uint8_t>(s.size()));
        out_.bytes(s);
    }

    void integer(std::int64_t v)
    {
        // Picks the narrowest form that holds the value: 5 becomes 02 05, and 200 no longer fits
        // Int8 and becomes 03 C8 00. The unsigned casts keep the two's complement bits, so -1 is
        // written as 02 FF.
        if (fitsInt8(v)) {
            out_.u8(static_cast<std::uint8_t>(ValueType::Int8));
            out_.u8(static_cast<std::uint8_t>(v));
        } else if (fitsInt16(v)) {
            out_.u8(static_cast<std::uint8_t>(ValueType::Int16));
            out_.u16(static_cast<std::uint16_t>(v));
        } else if (fitsInt32(v)) {
            out_.u8(static_cast<std::uint8_t>(ValueType::Int32));
            out_.u32(static_cast<std::uint32_t>(v));
        } else {
            out_.u8(static_cast<std::uint8_t>(ValueType::Int64));
            out_.u64(static_cast<std::uint64_t>(v));
        }
    }

    void component(const StreamComponent& c)
    {
        // The prefix byte has room for four flag bits; higher ones are dropped so they cannot
        // disturb the F marker.
        const std::uint8_t flags = c.filerFlags & 0x0F;
        // A class name of 240 bytes or more starts with a length byte that
        // reads as a flags prefix; an explicit (empty) prefix keeps it a name.
        if (flags != 0 || c.className.size() >= 0xF0) {
            out_.u8(static_cast<std::uint8_t>(0xF0 | flags));
            // A child position is an Int8/16/32 value for the reader.
            if (flags & kFlagChildPos)
                integer(std::clamp<std::int64_t>(c.childPos, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
        }
        shortString(c.className);
        shortString(c.name);
        // The order is fixed by the reader: properties with their own 0 byte, then the children,
        // then the 0 byte that ends them. A component with neither therefore ends in two zero
        // bytes.
        properties(c.properties);
        for (const StreamComponent& child : c.children)
            component(child);
        out_.u8(0);
    }

    void properties(const std::vector<StreamProperty>& props)
    {
        for (const StreamProperty& p : props) {
            if (p.name.empty())
                continue;   // an empty name would end the list
            shortString(p.name);
            value(p.value);
        }
        out_.u8(0);
    }

    void value(const StreamValue& v)
    {
        auto tag = [&](ValueType t) { out_.u8(static_cast<std::uint8_t>(t)); };
        switch (v.type) {
        case ValueType::Null:
        case ValueType::Nil:
        case ValueType::False:
        case ValueType::True:
            tag(v.type);
            break;
        case ValueType::List:
            tag(v.type);
            for (const StreamValue& e : v.list)
                if (e.type != ValueType::Null)   // a Null element would end the list
                    value(e);
            out_.u8(0);
            break;
        case ValueType::Int8:
        case ValueType::Int16:
        case ValueType::Int32:
            // Keep the stored width when the value fits it, so a value read
            // from another writer goes back byte for byte.
            if ((v.type == ValueType::Int16 && fitsInt16(v.integer))
                || (v.type == ValueType::Int32 && fitsInt32(v.integer))) {
                tag(v.type);
                if (v.type == ValueType::Int16)
                    out_.u16(static_cast<std::uint16_t>(v.integer));
                else
                    out_.u32(static_cast<std::uint32_t>(v.integer));
            } else {
                // Reached by Int8 and by a value too large for its declared type: an Int16 holding
                // 40000 is written as Int32 instead of being cut to 16 bits.
                integer(v.integer);
            }
            break;
        case ValueType::Int64:
            // Keeps the eight-byte form even for small values, so a stored Int64 does not shrink
            // when it is written back.
            tag(v.type);
            out_.u64(static_cast<std::uint64_t>(v.integer));
            break;
        case ValueType::Extended:
        case ValueType::Single:
        case ValueType::Currency:
        case ValueType::Date:
        case ValueType::Double: {
            tag(v.type);
            std::string raw = v.bytes;
            // The reader takes a fixed count for these types, so the payload must have exactly
            // that size. An Extended holding 4 bytes gets six zero bytes added, and a longer one
            // loses its tail.
            raw.resize(rawWidth(v.type), '\0');
            out_.bytes(raw);
            break;
        }
        case ValueType::String:
            // A short string has a one-byte length, so 256 bytes or more switch to the LString tag
            // with its four-byte length and nothing is cut.
            if (v.bytes.size() <= 255) {
                tag(v.type);
                shortString(v.bytes);
            } else {
                longString(ValueType::LString, v.bytes);
            }
            break;
        case ValueType::Ident:
            tag(v.type);
            // Identifiers have no long form here, so one over 255 bytes is cut.
            shortString(v.bytes);
            break;
        case ValueType::Binary:
        case ValueType::LString:
        case ValueType::Utf8String:
            longString(v.type, v.bytes);
            break;
        case ValueType::WString: {
            tag(v.type);
            // An odd last byte is dropped so that count and payload agree: 5 bytes are written as
            // 2 units and 4 bytes.
            const std::size_t units = v.bytes.size() / 2;
            out_.u32(static_cast<std::uint32_t>(units));
            out_.bytes(std::string_view(v.bytes).substr(0, units * 2));
            break;
        }
        case ValueType::Set:
            tag(v.type);
            for (const std::string& e : v.set)
                if (!e.empty())   // an empty name would end the set
                    shortString(e);
            out_.u8(0);
            break;
        case ValueType::Collection:
            tag(v.type);
            for (const StreamValue::CollectionItem& item : v.items) {
                // The reader takes an order only in Int8, Int16 or Int32 form, so the value is
                // clamped to keep integer() from choosing Int64.
                if (item.hasOrder)
                    integer(std::clamp<std::int64_t>(item.order, std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max()));
                // This tag opens each item, with or without an order. It also keeps an item from
                // starting with the 0 byte that ends the collection.
                tag(ValueType::List);
                properties(item.properties);
            }
            out_.u8(0);
            break;
        }
    }

private:
    void longString(ValueType t, std::string_view s)
    {
        out_.u8(static_cast<std::uint8_t>(t));
        out_.u32(static_cast<std::uint32_t>(s.size()));
        out_.bytes(s);
    }

    ByteWriter& out_;
};

} // namespace

StreamValue StreamValue::fromInt(std::int32_t v)
{
    StreamValue out;
    // The bounds are inclusive: 127 gives Int8, 128 gives Int16 and 32768 gives Int32.
    out.type = fitsInt8(v) ? ValueType::Int8 : fitsInt16(v) ? ValueType::Int16 : ValueType::Int32;
    out.integer = v;
    return out;
}

StreamValue StreamValue::fromString(std::string_view s)
{
    StreamValue out;
    // Uses the same 255-byte limit as the writer, so the type set here is the tag that gets
    // written.
    out.type = s.size() <= 255 ? ValueType::String : ValueType::LString;
    out.bytes = std::string(s);
    return out;
}

StreamValue StreamValue::fromIdent(std::string_view s)
{
    StreamValue out;
    out.type = ValueType::Ident;
    out.bytes = std::string(s);
    return out;
}

StreamValue StreamValue::fromBool(bool b)
{
    StreamValue out;
    out.type = b ? ValueType::True : ValueType::False;
    // Sets integer as well as the tag, matching what the parser stores for False and True.
    out.integer = b ? 1 : 0;
    return out;
}

StreamValue StreamValue::fromBinary(std::string_view payload)
{
    StreamValue out;
    out.type = ValueType::Binary;
    out.bytes = std::string(payload);
    return out;
}

StreamValue StreamValue::fromStringList(const std::vector<std::string>& items)
{
    StreamValue out;
    out.type = ValueType::List;
    out.list.reserve(items.size());
    for (const std::string& s : items)
        out.list.push_back(fromString(s));
    return out;
}

bool StreamValue::isInteger() const
{
    return type == ValueType::Int8 || type == ValueType::Int16 || type == ValueType::Int32
        || type == ValueType::Int64;
}

// Returns the first match in stored order, or null when there is none. The pointer refers into
// properties, so appending a property, as set() may do, can leave it dangling.
const StreamProperty* StreamComponent::find(std::string_view propertyName) const
{
    for (const StreamProperty& p : properties)
        if (equalsNoCase(p.name, propertyName))
            return &p;
    return nullptr;
}

void StreamComponent::set(std::string_view propertyName, StreamValue value)
{
    for (StreamProperty& p : properties) {
        if (equalsNoCase(p.name, propertyName)) {
            // Only the value is replaced; the property keeps its position and the spelling of its
            // stored name. With duplicate names just the first one changes, which is also the one
            // find() returns.
            p.value = std::move(value);
            return;
        }
    }
    properties.push_back({std::string(propertyName), std::move(value)});
}

bool readComponentBlock(ByteReader& in, ComponentBlock& out, std::string& error)
{
    // Clears what an earlier read left behind. After a failure out may still hold part of the new
    // block, so it is only meaningful when true is returned.
    out = ComponentBlock{};
    auto fail = [&](std::string_view message) {
        error = std::string(message);
        return false;
    };

    const std::uint8_t start = in.u8();
    // A short read returns 0, which would look like a wrong byte. Testing in.ok() first keeps the
    // two errors apart, and the check after the type reports the short case.
    if (in.ok() && start != kResourceStart)
        return fail(kInvalidStreamFormat);
    const std::uint16_t type = in.u16();
    if (in.ok() && type != kResourceType)
        return fail(kInvalidStreamFormat);
    if (!in.ok())
        return fail(kStreamReadError);

    // The name and its 0 byte take at most 64 bytes.
    std::string name;
    for (;;) {
        const std::uint8_t c = in.u8();
        if (!in.ok())
            return fail(kStreamReadError);
        if (c == 0)
            break;
        // Tested after the 0 byte, so a name of exactly 63 bytes passes if its end follows, and a
        // 64th name byte is refused.
        if (name.size() == kMaxResourceName)
            return fail(kInvalidStreamFormat);
        name.push_back(static_cast<char>(c));
    }
    in.u16();   // flags, not checked (the class library does not either)
    const std::uint32_t length = in.u32();
    // Takes the declared bytes without copying and moves the outer reader past the block, so it
    // stands at the end of the block even if the content is then refused.
    const std::span<const std::uint8_t> stream = in.view(length);
    if (!in.ok())
        return fail(kStreamReadError);

    out.resourceName = std::move(name);
    ByteReader body(stream);
    // The body has its own reader that ends at the declared length, so a value running past it
    // cannot reach the data that follows the block.
    StreamParser parser(body, kInvalidStreamFormat);
    if (!parser.parse(out.component, error))
        return false;
    // The component must fill the declared length exactly; leftover bytes are refused.
    if (!body.atEnd())
        return fail(kInvalidStreamFormat);
    return true;
}

void writeComponentBlock(ByteWriter& out, const ComponentBlock& block)
{
    // Without a resource name the class name stands in for it.
    std::string_view source = block.resourceName.empty() ? std::string_view(block.component.className)
                                                         : std::string_view(block.resourceName);
    // The name ends at its first NUL or after 63 bytes, whichever comes first, as the reader would
    // stop at an inner NUL. When there is none, find() returns npos and min() picks 63.
    source = source.substr(0, std::min(source.find('\0'), kMaxResourceName));
    std::string name(source);
    std::transform(name.begin(), name.end(), name.begin(), upperAscii);

    out.u8(kResourceStart);
    out.u16(kResourceType);
    out.bytes(name);
    out.u8(0);
    out.u16(kResourceFlags);
    // The length is not known until the component has been written, so its position is remembered
    // and four zero bytes hold the place.
    const std::size_t lengthAt = out.size();
    out.u32(0);
    writeComponentStream(out, block.component);
    // Counts only what follows the length field. With a five-letter name the field is at 11, so a
    // 20-byte stream ends at 35 and 35 - 11 - 4 gives 20.
    out.patchU32(lengthAt, static_cast<std::uint32_t>(out.size() - lengthAt - 4));
}

bool readComponentStream(ByteReader& in, StreamComponent& out, std::string& error)
{
    out = StreamComponent{};
    StreamParser parser(in, kStreamReadError);
    // Does not ask for the end of the input, so the caller can go on reading after the component.
    return parser.parse(out, error);
}

void writeComponentStream(ByteWriter& out, const StreamComponent& component)
{
    out.bytes(kSignature);
    StreamWriter(out).component(component);
}

} // namespace qm
