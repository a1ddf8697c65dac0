#pragma once
// Component blocks: the class library's resource framing around a control's
// binary property stream, as the project file carries them.
//
//   0xFF, uint16 10, upper-case class name + NUL, uint16 0x1030,
//   uint32 L, then L bytes: "TPF0" and one stored component.
//
// The reader walks every value type the property stream can hold (so blocks
// written by other programs load and unknown properties are kept or skipped);
// the writer writes the properties we hold.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"

namespace qm {

// The class library's messages for a refused block or stream.
inline constexpr std::string_view kInvalidStreamFormat = "Invalid stream format";
inline constexpr std::string_view kStreamReadError = "Stream read error";

// The most elements one stream may hold: properties, list and set elements,
// collection items and child components together.
inline constexpr std::size_t kMaxStreamElements = 65536;

// Value type tags of the binary property stream.
enum class ValueType : std::uint8_t {
    Null = 0, List = 1, Int8 = 2, Int16 = 3, Int32 = 4, Extended = 5, String = 6,
    Ident = 7, False = 8, True = 9, Binary = 10, Set = 11, LString = 12, Nil = 13,
    Collection = 14, Single = 15, Currency = 16, Date = 17, WString = 18, Int64 = 19,
    Utf8String = 20, Double = 21,
};

struct StreamProperty;

// One value. Scalars keep their raw bytes so that a value written back is
// byte-identical; lists, sets and collections keep their elements.
struct StreamValue {
    ValueType type = ValueType::Null;
    std::int64_t integer = 0;           // Int8/16/32/64, and False/True as 0/1
    std::string bytes;                  // String/Ident/LString/Utf8String/WString raw bytes,
                                        // Binary payload, Extended/Single/Double/Currency/Date raw
    std::vector<StreamValue> list;      // List elements
    std::vector<std::string> set;       // Set element names
    struct CollectionItem {
        bool hasOrder = false;
        std::int64_t order = 0;
        std::vector<StreamProperty> properties;
    };
    std::vector<CollectionItem> items;  // Collection items

    static StreamValue fromInt(std::int32_t v);   // smallest integer type that holds v
    static StreamValue fromString(std::string_view s);  // String (<=255) or LString
    static StreamValue fromIdent(std::string_view s);
    static StreamValue fromBool(bool b);
    static StreamValue fromBinary(std::string_view payload);
    static StreamValue fromStringList(const std::vector<std::string>& items);
    bool isInteger() const;
};

struct StreamProperty {
    std::string name;
    StreamValue value;
};

struct StreamComponent {
    std::uint8_t filerFlags = 0;        // inherited/child-position/inline flags (0 = none)
    std::int64_t childPos = 0;
    std::string className;              // e.g. "TRzCheckTree"
    std::string name;                   // e.g. "RzCheckTree1"
    std::vector<StreamProperty> properties;
    std::vector<StreamComponent> children;

    const StreamProperty* find(std::string_view propertyName) const;   // case-insensitive
    void set(std::string_view propertyName, StreamValue value);        // replace or append
};

struct ComponentBlock {
    std::string resourceName;           // upper-case class name of the framing
    StreamComponent component;
};

// Reads one block. On failure returns false and sets error to the class
// library's message: "Invalid stream format" for a bad framing byte, type or
// signature or a malformed stream, "Stream read error" when the data ends early.
// The reader consumes exactly the block (header + L bytes) on success. Inside
// the L bytes any value that runs past them, or content that stops short of
// them, is "Invalid stream format"; lists, collections and child components
// nested deeper than 64 levels, and a stream of more than kMaxStreamElements
// elements, are refused the same way.
bool readComponentBlock(ByteReader& in, ComponentBlock& out, std::string& error);

// Writes one block; the resource name is upper-cased and cut to 63 bytes.
void writeComponentBlock(ByteWriter& out, const ComponentBlock& block);

// The stream alone ("TPF0" + component), without the resource framing; here
// input that ends early is "Stream read error".
bool readComponentStream(ByteReader& in, StreamComponent& out, std::string& error);
void writeComponentStream(ByteWriter& out, const StreamComponent& component);

} // namespace qm
