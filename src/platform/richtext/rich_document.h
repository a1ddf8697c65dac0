#pragma once
// The rich-text document of subtitle, image-text and picture-text-table
// areas: a QTextDocument (Qt Gui, no widgets) with the few operations the
// word editors and the renderers use, and a plain content tree (RichContent)
// that the file formats read and write. Readers fill a RichContent; a
// document is built from it only when the whole file was read, so a failed
// load never touches the document it was meant for.
//
// Layout (formatToWidth, documentHeight) needs a QGuiApplication for fonts.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include "platform/gui/colors.h"
#include "platform/richtext/rich_items.h"

class QTextCharFormat;
class QTextBlockFormat;
class QTextCursor;
class QTextDocument;

namespace qm::rich {

// The style new text takes when nothing else is said: 宋体, 12 points, red.
TextStyle normalTextStyle();

// Conversions between the snapshot styles and Qt's formats. The character
// spacing is kept as absolute letter spacing in pixels, the line spacing as
// a proportional line height in percent.
QTextCharFormat charFormatOf(const TextStyle& style);
TextStyle textStyleOf(const QTextCharFormat& format);
QTextBlockFormat blockFormatOf(const ParaStyle& style);
ParaStyle paraStyleOf(const QTextBlockFormat& format);

// How a table looks: border widths in pixels, colours 0x00BBGGRR. Adjacent
// cells share their borders; every cell is centred vertically.
struct TableLook {
    int cellPadding = 0;
    int borderWidth = 1;
    TColor borderColor = rgbColor(255, 0, 0);
    int cellBorderWidth = 1;
    TColor cellBorderColor = rgbColor(255, 0, 0);
    int firstColumnWidth = 45;        // pixels; 0 leaves the column free
    bool operator==(const TableLook&) const = default;
};

// ---- The content tree the formats read and write ----

enum class PictureFormat : std::uint8_t { Png = 0, Jpeg = 1 };

struct Picture {
    PictureFormat format = PictureFormat::Png;
    QByteArray bytes;                 // the encoded picture as stored
    int width = 0;                    // display size in pixels; 0 = natural
    int height = 0;
    bool operator==(const Picture&) const = default;
};

// A piece of a paragraph: text of one style (a line break inside the
// paragraph is U+2028 in the text) or one picture.
struct Run {
    bool isPicture = false;
    QString text;
    int style = 0;                    // index into RichContent::textStyles
    Picture picture;
    bool operator==(const Run&) const = default;
};

struct Table;

// A paragraph (runs; none for an empty paragraph) or a table.
struct Block {
    int para = 0;                     // index into RichContent::paraStyles
    std::vector<Run> runs;
    std::shared_ptr<Table> table;     // set: the block is a table
    bool operator==(const Block& other) const;
};

struct Cell {
    int rowSpan = 1;                  // 0 and 0: covered by a merged cell
    int columnSpan = 1;
    std::vector<Block> blocks;
    bool operator==(const Cell&) const = default;
};

struct Table {
    int rows = 0;
    int columns = 0;
    TableLook look;
    std::vector<Cell> cells;          // rows x columns, row by row
    bool operator==(const Table&) const = default;
};

struct Layout {
    int textWidth = -1;               // pixels; -1: not fixed
    int leftMargin = 0;
    int rightMargin = 0;
    int bottomMargin = 0;
    bool operator==(const Layout&) const = default;
};

struct RichContent {
    std::vector<TextStyle> textStyles;
    std::vector<ParaStyle> paraStyles;
    std::vector<Block> blocks;
    Layout layout;
    int topMargin = 0;
    std::optional<TColor> background;
    bool operator==(const RichContent&) const = default;
};

// Limits every reader keeps to, so that a damaged file cannot ask for
// unbounded memory or recursion.
inline constexpr int kMaxNesting = 8;           // tables inside table cells
inline constexpr int kMaxTableRows = 4096;
inline constexpr int kMaxTableColumns = 1024;
// As many cells as a document may hold paragraphs (each cell is one).
inline constexpr int kMaxTableCells = 131072;
inline constexpr int kMaxStyles = 65536;
inline constexpr std::size_t kMaxPictureBytes = std::size_t{64} << 20;
inline constexpr int kMaxPictureSide = 16384;

// How much a document read from a file may hold. Every character, picture,
// paragraph and table cell counts one ("elements"), and so does a run
// without text; paragraphs and cells are
// also counted on their own, as each costs Qt a block of about a kilobyte.
// Readers stop as soon as a file holds more, so a file far larger than the
// area it is shown in costs no more time and memory than the area allows.
// Without an area the defaults still keep a document within what the
// renderers can draw and well under half a gigabyte.
inline constexpr std::int64_t kMaxDocumentElements = std::int64_t{1} << 20;
inline constexpr std::int64_t kMaxDocumentParagraphs = std::int64_t{1} << 17;
struct ContentLimits {
    std::int64_t maxElements = kMaxDocumentElements;
    std::int64_t maxParagraphs = kMaxDocumentParagraphs;
    // What one table cell counts among the elements. Where Qt lays a table
    // out and paints it, a cell costs the time of hundreds of characters.
    std::int64_t cellElements = 1;
    // Called by a load with the content read, before a document is built
    // from it: a non-empty answer (the operator's words, GBK) refuses the
    // file as too large for that reason.
    std::function<std::string(const RichContent&)> refuse;
};

// The reason a reader gives when a file holds more than its limits allow.
std::string tooLargeError(const ContentLimits& limits);
bool isTooLargeError(const std::string& error);

// What a reader has left of its limits while it reads.
class ContentBudget {
public:
    explicit ContentBudget(const ContentLimits& limits = {})
        : limits_(limits), left_(limits.maxElements), paragraphsLeft_(limits.maxParagraphs)
    {
    }
    // Counts n more elements, one more paragraph, or one more table cell;
    // false once a limit is passed.
    bool take(std::int64_t n)
    {
        left_ -= n;
        return left_ >= 0 && paragraphsLeft_ >= 0;
    }
    bool takeParagraph()
    {
        --paragraphsLeft_;
        return take(1);
    }
    bool takeCell()
    {
        --paragraphsLeft_;
        return take(limits_.cellElements);
    }
    std::int64_t left() const { return left_; }
    const ContentLimits& limits() const { return limits_; }

private:
    ContentLimits limits_;
    std::int64_t left_;
    std::int64_t paragraphsLeft_;
};

// The number of elements of a content tree, as ContentBudget counts them.
std::int64_t elementCount(const RichContent& content);

// Whether a content tree is within the limits as a reader of the native
// format counts it: every block (tables too) and every cell a paragraph.
// Readers take no more, whatever their file spent on it, so that what they
// take is written in either format as a file they take again.
bool withinLimits(const RichContent& content, const ContentLimits& limits);

// Checks the numbers of a content tree (style numbers in range, table
// shapes, nesting); readers call it before a document is built.
bool validateContent(const RichContent& content, std::string* error);

// A picture of a document that is left out when the document is built:
// its bytes do not decode, or it decodes to more memory than Qt allows one
// image (QImageReader::allocationLimit), which Qt would refuse with no more
// than a warning on the console.
struct DroppedPicture {
    int width = 0;                    // the picture's own size; 0 when unknown
    int height = 0;
    bool tooLarge = false;            // false: the bytes do not decode
    bool operator==(const DroppedPicture&) const = default;
};

// A picture's own size, read from its header alone; empty when the bytes
// are no picture of its format.
QSize pictureSize(const Picture& picture);

// Whether a picture's bytes can be decoded within Qt's limit, read from its
// header alone; *dropped (when given) says why not.
bool pictureFits(const Picture& picture, DroppedPicture* dropped = nullptr);

// ---- The document ----

class RichDocument {
public:
    RichDocument();
    ~RichDocument();
    RichDocument(const RichDocument&) = delete;
    RichDocument& operator=(const RichDocument&) = delete;

    // The Qt document an editor control shows (QTextEdit::setDocument); it
    // stays the same object for the life of the RichDocument, loads
    // included. Text that sets no colour, font or size has those of
    // normalTextStyle(); an editor starts its typing format with
    // charFormatOf(normalTextStyle()) to show it so.
    QTextDocument* textDocument() const { return doc_.get(); }

    // Empties the document: no text, top margin 0, no background, not
    // modified.
    void clear();
    bool isEmpty() const;

    // Appends text to the last paragraph; '\n' ends the paragraph and
    // starts the next one. The paragraph style applies to every paragraph
    // the text touches.
    void appendText(const QString& text, const TextStyle& style, const ParaStyle& para = {});
    // A cursor at the end of the document, for the inserts below.
    QTextCursor endCursor() const;
    // Inserts a picture at the cursor. With encoded bytes (PNG or JPEG) the
    // picture is saved as those bytes; otherwise as PNG.
    void insertPicture(QTextCursor& at, const QImage& image);
    // False, with nothing inserted, for a picture that does not decode or
    // that Qt would refuse to decode (see pictureFits).
    bool insertPictureBytes(QTextCursor& at, const Picture& picture);
    // Inserts a table of empty cells at the cursor.
    void insertTable(QTextCursor& at, int rows, int columns, const TableLook& look);

    // The top margin (the document's top offset, pixels).
    int topMargin() const;
    void setTopMargin(int pixels);
    // The background colour; none by default.
    std::optional<TColor> background() const;
    void setBackground(std::optional<TColor> color);

    bool isModified() const;
    void setModified(bool modified);

    // Lays the document out to a width in pixels; the height and the width
    // of the formatted document in pixels after that.
    void formatToWidth(int pixels);
    int documentHeight() const;
    int documentWidth() const;

    // What the renderers read: one Text item per run of one text style in a
    // paragraph, an EmptyParagraph item per paragraph without content, a
    // Picture item per picture; a table gives the Text items of its cells'
    // paragraphs in reading order (their pictures and empty paragraphs left
    // out), or one Table item when it holds no text; text in GBK; equal
    // styles share one number.
    RichItems items() const;

    // The content tree of the document, and a document made from one (the
    // document is replaced and left not modified). setContent expects a
    // tree validateContent accepts.
    // Building takes time linear in the content. Pictures that cannot be
    // shown are left out; setContent answers them, in document order.
    RichContent content() const;
    std::vector<DroppedPicture> setContent(const RichContent& content);

private:
    std::unique_ptr<QTextDocument> doc_;
    int nextPicture_ = 0;
};

// The document formatted to formatWidth pixels and painted from its top
// (top margin included) on black into a width x height bitmap, without
// antialiasing; text without a colour is red. The document is not changed.
// A size of 0 gives a null picture.
QImage paintDocument(const QTextDocument& doc, int formatWidth, int width, int height);

// Tables of at least this many cells are laid out and painted by
// TableLayout (the same pixels) rather than by Qt's document layout.
inline constexpr int kOwnTableLayoutCells = 1024;

class TableLayout;

// What a painting does with a table it lays out itself (see below) that is
// wider than the format width: keep its columns, or flow its cells on
// within the width (TableLayout::flowWithin).
enum class WideTables { Kept, Flowed };

// The copy paintDocument paints, made and formatted once: its size is known
// and it is painted without a second layout. Tables of at least
// ownLayoutCells cells that TableLayout covers are laid out by it.
class DocumentPainting {
public:
    DocumentPainting(const QTextDocument& doc, int formatWidth, int ownLayoutCells = kOwnTableLayoutCells,
                     WideTables wide = WideTables::Kept);
    ~DocumentPainting();
    DocumentPainting(const DocumentPainting&) = delete;
    DocumentPainting& operator=(const DocumentPainting&) = delete;

    // The formatted copy's size in pixels, top margin included.
    int width() const;
    int height() const;
    // As paintDocument paints it.
    QImage paint(int width, int height) const;

private:
    struct OwnTable;
    QTextDocument* painted() const;

    std::unique_ptr<QTextDocument> copy_;      // a clone of the document, or
    std::unique_ptr<RichDocument> built_;      // a copy with stand-ins for own tables
    std::vector<OwnTable> tables_;
};

// The stored LED font names ("宋体", "楷体", "黑体") stand for the installed
// families LED text is drawn with, in every Qt text document too.
void registerLedFontSubstitutions();

// The item snapshot of a content tree (what RichDocument::items gives).
RichItems itemsOf(const RichContent& content);

// The content tree and the item snapshot of any Qt document, an editor
// control's own or a copy of one included. A picture keeps the bytes it
// was inserted with (it is held as its encoded bytes, which copies of the
// document share); a picture put in as a bare image is saved as PNG.
RichContent contentOf(const QTextDocument& doc);
RichItems itemsOf(const QTextDocument& doc);

} // namespace qm::rich
