#pragma once
// What the LED renderers read of a rich-text document: its items in order,
// each with its text (GBK) and the numbers of its text style and paragraph
// style, and the two style tables. A plain snapshot, made from a document
// by the document layer and built by hand in tests; nothing here draws.
//
// Text items hold text; every other item (an empty paragraph, a picture, a
// table, a break) has an empty text. Non-text items carry the style number
// kNoStyle: a lookup of a number outside the table answers the substitute
// style, as the renderers expect of the document.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/colors.h"

namespace qm::rich {

struct TextStyle {
    std::string fontName = "Arial";   // GBK
    int size = 10;                    // points
    TColor color = 0;                 // 0x00BBGGRR
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charSpacing = 0;              // pixels added after every character
    bool operator==(const TextStyle&) const = default;
};

// Paragraph alignment with the numbers the renderers compare.
enum class Alignment : int { Left = 0, Right = 1, Center = 2, Justify = 3 };

struct ParaStyle {
    int lineSpacing = 100;            // percent; 100 is single spacing
    Alignment alignment = Alignment::Left;
    bool operator==(const ParaStyle&) const = default;
};

enum class ItemKind { Text, EmptyParagraph, Picture, Table, Break };

inline constexpr int kNoStyle = -1;

struct Item {
    ItemKind kind = ItemKind::Text;
    std::string text;                 // GBK; empty for every kind but Text
    int styleNo = kNoStyle;           // index into textStyles
    int paraNo = 0;                   // index into paraStyles
    bool newParagraph = false;        // the item starts a paragraph
    bool operator==(const Item&) const = default;
};

struct RichItems {
    std::vector<TextStyle> textStyles;
    std::vector<ParaStyle> paraStyles;
    std::vector<Item> items;

    int itemCount() const { return static_cast<int>(items.size()); }
    // Style lookups; a number outside the table gives the substitute.
    const TextStyle& textStyle(int n) const
    {
        return n >= 0 && n < static_cast<int>(textStyles.size()) ? textStyles[static_cast<std::size_t>(n)]
                                                                 : substituteTextStyle();
    }
    const ParaStyle& paraStyle(int n) const
    {
        return n >= 0 && n < static_cast<int>(paraStyles.size()) ? paraStyles[static_cast<std::size_t>(n)]
                                                                 : substituteParaStyle();
    }
    // The style of item i (the substitute for a non-text item).
    const TextStyle& itemTextStyle(int i) const { return textStyle(items[static_cast<std::size_t>(i)].styleNo); }
    const ParaStyle& itemParaStyle(int i) const { return paraStyle(items[static_cast<std::size_t>(i)].paraNo); }

    static const TextStyle& substituteTextStyle()
    {
        static const TextStyle style;
        return style;
    }
    static const ParaStyle& substituteParaStyle()
    {
        static const ParaStyle style;
        return style;
    }
    bool operator==(const RichItems&) const = default;
};

} // namespace qm::rich
