/*
 * Turns RTF bytes into a RichContent tree and a tree back into RTF. Reading is one pass without
 * recursion: run splits the bytes into braces, control words and text bytes, a stack of groups
 * holds the formatting in force, and text gathers into runs, runs into paragraphs, paragraphs into
 * the body or an open table. The first error stops the pass, and the result is handed over after
 * the tree has passed its checks. Writing makes the body first, because that is what numbers the
 * fonts and colours, and then puts the header with both tables in front of it.
 */
#include "platform/richtext/rtf_format.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

#include <QImage>

#include "platform/gbk.h"
#include "platform/richtext/style_index.h"
#include "platform/richtext/table_limits.h"

namespace qm::rich::rtf {

namespace {

constexpr int kMaxGroupDepth = 512;
constexpr int kTwipsPerPixel = 15;   // 1440 twips per inch, 96 pixels per inch

// Rounds to the nearest whole number, halves away from zero: roundDiv(25, 2) is 13 and
// roundDiv(-8, 15) is -1. The divisor must not be 0; the callers here pass constants.
int roundDiv(long long a, long long b)
{
    return static_cast<int>(std::llround(static_cast<double>(a) / static_cast<double>(b)));
}

// ---- Code pages ----

int codePageOfCharset(int charset, int documentCodePage)
{
    // Charset 1 and unknown charsets follow the document's code page as it is when \fcharset is
    // read. The answer is stored with the font, so a later \ansicpg does not change it.
    switch (charset) {
    case 0: return 1252;
    case 1: return documentCodePage;
    case 2: return 1252;    // symbol fonts: bytes kept as they are
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return documentCodePage;
    }
}

QString decodeCodePage(const std::string& bytes, int codePage)
{
    // GBK goes through the program's own converter. Code page 1252 and unknown (zero or negative)
    // pages become one character per byte, and so does a page iconv cannot open, so that text is
    // kept rather than lost.
    if (codePage == 936)
        return gbk::toQString(bytes);
    if (codePage == 1252 || codePage <= 0)
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const std::string name = "CP" + std::to_string(codePage);
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Four bytes of UTF-8 for a byte of input, and four more so that the buffer has room even for
    // empty input.
    std::string out(bytes.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    // iconv stops at the byte it cannot convert and leaves the pointers there, with what came
    // before already written. A pass either ends the loop or moves at least one input byte on, so
    // the loop ends. A multi-byte character cut off at the end of the input takes the replacement
    // path too.
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1))
            break;
        // Without three bytes of room the replacement below would be written past the end of the
        // buffer.
        if (errno == E2BIG || outLeft < 3)
            break;
        // A byte the code page does not know: U+FFFD and go on.
        std::memcpy(outPtr, "\xEF\xBF\xBD", 3);
        outPtr += 3;
        outLeft -= 3;
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    // outLeft counts the bytes not written, so this cuts the zero filling off the end.
    out.resize(out.size() - outLeft);
    return QString::fromUtf8(out);
}

// ---- Reading ----

enum class Dest { Body, Skip, FontTable, ColorTable, Picture };

// The character formatting as the file states it, in RTF units; currentStyle turns it into a
// TextStyle. The defaults are what \plain returns to, 24 half-points being 12 points. The
// comparison lets currentStyle see that nothing changed since the last text.
struct CharState {
    int font = -1;             // -1: the default font
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false, strikeOut = false;
    int color = 0;             // colour table index; 0: automatic
    int expandTwips = 0;
    int skipAfterUnicode = 1;  // \uc
    bool operator==(const CharState&) const = default;
};

// The paragraph formatting in force when a paragraph ends is the one it gets. \pard resets the
// whole struct, inTable included, so a table paragraph needs \intbl again after it.
struct ParaState {
    int spacing = 0;           // \sl
    bool multiple = false;     // \slmult1
    Alignment alignment = Alignment::Left;
    bool inTable = false;
};

// What an opening brace copies and a closing brace throws away. Formatting and destination set
// inside a group therefore end with it.
struct Group {
    CharState chars;
    ParaState para;
    Dest dest = Dest::Body;
};

// One entry of the font table. The code page serves twice: it decodes the font's own name, and
// later the body text set in that font.
struct Font {
    int codePage = 0;          // 0: the document's
    std::string nameBytes;
    QString name;
};

// What the table border words that follow apply to.
enum class BorderTarget { None, Table, Cell };

// A picture while its group is open. halfByte holds the first hex digit of a pair, -1 when none is
// waiting. tooLarge stays set once the byte limit is met and makes finishPicture drop the picture.
// The goal sizes are in twips and the scales in percent.
struct PictureState {
    int format = -1;           // PictureFormat, -1 unsupported
    std::string bytes;
    int halfByte = -1;
    int goalWidth = 0, goalHeight = 0, scaleX = 100, scaleY = 100;
    bool tooLarge = false;
};

// Merge marks of a cell in a row definition.
constexpr std::uint8_t kMergeFirst = 1;    // \clmgf: first of cells merged across
constexpr std::uint8_t kMergeNext = 2;     // \clmrg: merged into the cell before it
constexpr std::uint8_t kVMergeFirst = 4;   // \clvmgf: first of cells merged down
constexpr std::uint8_t kVMergeNext = 8;    // \clvmrg: merged into the cell above it

// A table while it is read. Paragraphs collect in cell, \cell moves it into rowCells, \row moves
// those into rows and adds the matching entry to merges. A last row without \row has no entry in
// merges, which applyMerges takes as no marks.
struct TableState {
    std::vector<std::vector<Cell>> rows;
    std::vector<std::vector<std::uint8_t>> merges;   // per row, per cell
    std::vector<Cell> rowCells;
    Cell cell;
    TableLook look;
    bool lookTaken = false;
};

// Turns the merge marks of a table read from RTF into cell spans. A mark
// that does not fit (a continuation without its first cell, a merge that
// would overlap another) leaves an ordinary cell.
void applyMerges(Table& table, const std::vector<std::vector<std::uint8_t>>& merges)
{
    // Cells are visited in reading order, so the top left cell of a merge comes before the cells
    // it covers. For a row marked first, next, next, the first cell gets columnSpan 3 and the
    // other two get spans of 0 and lose their content.
    const int rows = table.rows;
    const int columns = table.columns;
    // Rows and cells without a recorded mark, such as those added to fill a short row, count as
    // unmarked.
    auto mark = [&](int r, int c) -> std::uint8_t {
        if (r >= static_cast<int>(merges.size()) || c >= static_cast<int>(merges[static_cast<std::size_t>(r)].size()))
            return 0;
        return merges[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    };
    auto at = [&](int r, int c) { return static_cast<std::size_t>(r * columns + c); };
    std::vector<char> covered(table.cells.size(), 0);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (covered[at(r, c)])
                continue;
            const std::uint8_t m = mark(r, c);
            // A continuation that no earlier cell has covered by now has nothing to join, and
            // stays a cell of its own with spans of 1.
            if (m & (kMergeNext | kVMergeNext))
                continue;
            // The width is found from the continuation marks to the right alone; kMergeFirst on
            // the cell itself is not asked for.
            int across = 1;
            while (c + across < columns && (mark(r, c + across) & kMergeNext) && !covered[at(r, c + across)])
                ++across;
            int down = 1;
            if (m & kVMergeFirst) {
                // A row joins the merge when the cells below the full width found above are free
                // and marked as continued downwards. This keeps the merge a rectangle: with across
                // 2 and a mark under just the first column, down stays 1.
                auto rowFree = [&](int rr) {
                    for (int cc = c; cc < c + across; ++cc)
                        if (covered[at(rr, cc)] || !(mark(rr, cc) & kVMergeNext))
                            return false;
                    return true;
                };
                while (r + down < rows && rowFree(r + down))
                    ++down;
            }
            if (across == 1 && down == 1)
                continue;
            Cell& anchor = table.cells[at(r, c)];
            anchor.rowSpan = down;
            anchor.columnSpan = across;
            for (int rr = r; rr < r + down; ++rr)
                for (int cc = c; cc < c + across; ++cc) {
                    if (rr == r && cc == c)
                        continue;
                    // Marking the cell as covered makes the outer loops pass over it and keeps
                    // later merges from claiming it again. Spans of 0 and 0 are how the tree shows
                    // a covered cell.
                    covered[at(rr, cc)] = 1;
                    Cell& gone = table.cells[at(rr, cc)];
                    gone.rowSpan = gone.columnSpan = 0;
                    gone.blocks.clear();
                }
        }
    }
}

// Reads one file and is then used up, as the position and the collected content are not reset.
// Most steps return nothing: a failure is recorded in error_, and the loop in run stops before the
// next token. Code that runs on after a failed step must therefore still leave the members usable.
class RtfReader {
public:
    // text_ is a view, so the bytes must outlive the reader. The limits are copied into the
    // budget.
    RtfReader(std::string_view text, const ContentLimits& limits) : text_(text), budget_(limits) {}

    // On failure *out is left as it was and *error, when given, holds the reason.
    bool run(RichContent* out, std::string* error);

private:
    // Keeps the first reason, since later failures are often its consequence. It returns false so
    // that the counting helpers below can end in "|| fail(...)".
    bool fail(std::string why)
    {
        if (error_.empty())
            error_ = std::move(why);
        return false;
    }
    // Needs at least one open group. run sees to that before it passes on a token, and again
    // before it finishes the last paragraph.
    Group& state() { return groups_.back(); }
    // Counts elements of the document; false (and the read fails) past the
    // limit.
    bool take(std::int64_t n) { return budget_.take(n) || fail(tooLargeError(budget_.limits())); }
    bool takeParagraph() { return budget_.takeParagraph() || fail(tooLargeError(budget_.limits())); }
    bool takeCell() { return budget_.takeCell() || fail(tooLargeError(budget_.limits())); }

    // Tokens
    void controlWord(std::string_view word, bool hasParam, int param);
    void controlSymbol(char c);
    void textByte(unsigned char c, bool literal = false);
    void hexByte(unsigned char c);
    void openGroup();
    bool closeGroup();

    // Text collection
    int currentCodePage();
    void flushBytes();
    void appendText(const QString& text);
    int currentStyle();
    void endParagraph();
    void endCell();
    void endRow();
    void closeTable();
    void finishPicture(const PictureState& picture);
    TColor colorAt(int index) const;

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
    std::vector<Group> groups_;
    int skipChars_ = 0;          // fallback characters still to skip after \uN
    // Set by \* and used up by the control word that follows. Text or another symbol in between
    // clears it, so the star cannot reach a later word.
    bool nextIsStarDest_ = false;

    int documentCodePage_ = 1252;
    int defaultFont_ = 0;
    std::map<int, Font> fonts_;
    // The number of the font entry being filled, -1 between entries, when text in the font table
    // is ignored.
    int fontBeingRead_ = -1;
    // Position 0 is the entry closed by the first semicolon, normally the empty one for automatic
    // colour, so \cf1 means the first colour written out.
    std::vector<TColor> colors_;
    bool colorHasValue_ = false;
    TColor colorValue_ = 0;

    // Bytes are held back so that a character of two bytes is decoded whole, even when its halves
    // come as separate \'hh. Whatever changes the font, the group or the order of the runs must
    // flush them first.
    std::string pendingBytes_;   // text bytes not yet decoded
    int pendingCodePage_ = 0;

    RichContent content_;
    // Both indexes are set up on vectors inside content_, so they must be declared after it.
    StyleIndex<TextStyle> textIndex_{content_.textStyles};
    StyleIndex<ParaStyle> paraIndex_{content_.paraStyles};
    ContentBudget budget_;
    std::vector<Run> runs_;
    // The formatting last looked up and its style number in lastStyle_, -1 before the first
    // lookup. They save building a TextStyle for each piece of text.
    CharState lastChars_;
    int lastStyle_ = -1;
    // Grows and shrinks together with pictureDepth_, which notes how many groups were open at
    // \pict. A group nested in the picture inherits the Picture destination, and the depth keeps
    // its closing brace from ending the picture.
    std::vector<PictureState> pictures_;   // one per open \pict group level
    std::vector<int> pictureDepth_;
    // Set from the first table paragraph, cell or row until a paragraph outside the table, or the
    // end of the file, closes it.
    std::optional<TableState> table_;
    // The right edges and merge marks of the current row definition, one entry per \cellx in each.
    // \trowd empties them, so a row that brings no definition of its own uses the one before it.
    std::vector<int> rowCellx_;
    std::vector<std::uint8_t> rowMerges_;
    bool lastBreakWasPar_ = false;   // the last paragraph in a cell ended with \par
    std::uint8_t nextCellMerge_ = 0;
    BorderTarget borderTarget_ = BorderTarget::None;
    // -1 means the file has not said. endRow then keeps the default of TableLook, which a 0 would
    // replace with no padding or no border.
    int rowPaddingTwips_ = -1, rowGapTwips_ = -1;
    int borderWidthTwips_ = -1, borderColor_ = -1, cellBorderWidthTwips_ = -1, cellBorderColor_ = -1;
};

// Destinations whose text must not show in the document even without \* in front. Leaving out
// nonshppict also keeps a second copy of a picture from appearing beside the one in shppict. The
// array size must follow the list: a larger number would add empty entries.
bool isSkippedDestination(std::string_view word)
{
    static constexpr std::array<std::string_view, 34> kWords = {
        "stylesheet", "info",      "header",   "headerl",     "headerr",     "headerf",  "footer",
        "footerl",    "footerr",   "footerf",  "footnote",    "annotation",  "pntext",   "pntxta",
        "pntxtb",     "listtext",  "filetbl",  "revtbl",      "rsidtbl",     "listtable", "listoverridetable",
        "nonshppict", "nonesttables", "template",  "userprops", "ftnsep",     "ftnsepc",     "ftncn",    "aftnsep",
        "aftnsepc",   "aftncn",    "fldinst",  "xe",          "tc"};
    return std::find(kWords.begin(), kWords.end(), word) != kWords.end();
}

// The font of the group decides, then the default font; a font without a page of its own, or one
// not in the table, leaves the document's page.
int RtfReader::currentCodePage()
{
    const int font = state().chars.font >= 0 ? state().chars.font : defaultFont_;
    const auto it = fonts_.find(font);
    if (it != fonts_.end() && it->second.codePage > 0)
        return it->second.codePage;
    return documentCodePage_;
}

// Decodes the waiting bytes with the page they were collected under and sends them where the
// current destination wants them: to the name of the font being read or to the body. With nothing
// waiting it returns before it touches state(), so it can be called while no group is open.
void RtfReader::flushBytes()
{
    if (pendingBytes_.empty())
        return;
    const std::string bytes = std::move(pendingBytes_);
    // A moved-from string has no promised content, so it is emptied explicitly.
    pendingBytes_.clear();
    const QString decoded = decodeCodePage(bytes, pendingCodePage_);
    if (state().dest == Dest::FontTable) {
        auto it = fonts_.find(fontBeingRead_);
        if (it != fonts_.end())
            it->second.name += decoded;
    } else if (state().dest == Dest::Body) {
        appendText(decoded);
    }
}

// Equal formatting gives the number found last time. Otherwise a TextStyle is built and textIndex_
// gives its number, so two different CharStates that round to the same style can share one.
int RtfReader::currentStyle()
{
    const CharState& c = state().chars;
    if (lastStyle_ >= 0 && c == lastChars_)
        return lastStyle_;
    TextStyle style;
    style.fontName = normalTextStyle().fontName;   // text in no known font
    const int fontNo = c.font >= 0 ? c.font : defaultFont_;
    if (const auto it = fonts_.find(fontNo); it != fonts_.end() && !it->second.name.isEmpty())
        style.fontName = gbk::fromQString(it->second.name);
    // Half-points to points: \fs24 gives 12, and \fs25 rounds up to 13. The clamp keeps a size of
    // at least 1.
    style.size = std::clamp(roundDiv(c.halfPoints, 2), 1, 2000);
    style.color = colorAt(c.color);
    style.bold = c.bold;
    style.italic = c.italic;
    style.underline = c.underline;
    style.strikeOut = c.strikeOut;
    // Twips to pixels: 30 twips of expansion are 2 pixels.
    style.charSpacing = std::clamp(roundDiv(c.expandTwips, kTwipsPerPixel), -1000, 1000);
    lastChars_ = c;
    lastStyle_ = textIndex_.number(style);
    return lastStyle_;
}

// An index of 0, a negative one, or one past the table gives automatic colour. An unknown number
// in the file thus costs the colour and not the text.
TColor RtfReader::colorAt(int index) const
{
    if (index > 0 && index < static_cast<int>(colors_.size()))
        return colors_[static_cast<std::size_t>(index)];
    return 0;   // automatic: black
}

// Adds to the last run when the style is the same, so text cut up by groups and control words
// still comes out as one run. A picture or another style starts a new run. The budget is charged
// in UTF-16 units, so a character outside the basic plane counts two.
void RtfReader::appendText(const QString& text)
{
    if (text.isEmpty() || !take(text.size()))
        return;
    const int style = currentStyle();
    if (!runs_.empty() && !runs_.back().isPicture && runs_.back().style == style) {
        runs_.back().text += text;
        return;
    }
    Run run;
    run.text = text;
    run.style = style;
    runs_.push_back(std::move(run));
}

// Closes the runs collected so far into a block, an empty one when there are none, and files it in
// the open table cell or in the body. The bytes still waiting belong to this paragraph and are
// decoded first.
void RtfReader::endParagraph()
{
    flushBytes();
    takeParagraph();
    Block block;
    const ParaState& p = state().para;
    ParaStyle para;
    para.alignment = p.alignment;
    // \sl counts in 240ths of a line when \slmult1 is set, so 360 gives 150 percent. Without
    // \slmult1 the spacing stays at 100.
    if (p.multiple && p.spacing > 0)
        para.lineSpacing = std::clamp(roundDiv(100LL * p.spacing, 240), 1, 10000);
    block.para = paraIndex_.number(para);
    block.runs = std::move(runs_);
    runs_.clear();
    if (p.inTable) {
        if (!table_)
            table_.emplace();
        table_->cell.blocks.push_back(std::move(block));
        return;
    }
    // A paragraph outside a table ends the table before it. The table's block must go in first to
    // keep the order of the document.
    closeTable();
    content_.blocks.push_back(std::move(block));
}

// Finishes the current cell and moves it to the row. "a\par b\cell" gives two paragraphs,
// "a\par\cell" gives the second one empty, and a \cell right after another \cell gives a cell with
// no blocks.
void RtfReader::endCell()
{
    flushBytes();
    if (!table_)
        table_.emplace();
    // The cell's last paragraph ends with \cell rather than \par; it is
    // empty when \par came just before.
    if (!runs_.empty() || lastBreakWasPar_) {
        // The text before \cell belongs to the cell even where \intbl is missing. The flag is
        // forced on for endParagraph, which would otherwise close the table and file the text in
        // the body, and is put back afterwards.
        const bool inTable = state().para.inTable;
        state().para.inTable = true;
        endParagraph();
        state().para.inTable = inTable;
    }
    takeCell();
    // A cell past the limit refuses the file: a row is never cut short.
    const std::int64_t cells = static_cast<std::int64_t>(table_->rowCells.size()) + 1;
    if (cells > kMaxTableColumns) {
        fail(tableSizeError(static_cast<std::int64_t>(table_->rows.size()) + 1, cells));
        return;
    }
    // The fresh Cell after the move brings the spans back to 1 and the blocks to none for the next
    // cell.
    table_->rowCells.push_back(std::move(table_->cell));
    table_->cell = Cell{};
    lastBreakWasPar_ = false;
}

// Moves the collected cells into the table as a row. Text left without a closing \cell becomes the
// last cell. The first row also settles how the whole table looks.
void RtfReader::endRow()
{
    flushBytes();
    if (!table_)
        table_.emplace();
    if (!runs_.empty() || !table_->cell.blocks.empty())
        endCell();
    lastBreakWasPar_ = false;
    TableState& t = *table_;
    if (!t.lookTaken) {
        // The look of the table is taken from its first row.
        if (rowPaddingTwips_ >= 0)
            t.look.cellPadding = roundDiv(rowPaddingTwips_, kTwipsPerPixel);
        else if (rowGapTwips_ >= 0)
            t.look.cellPadding = roundDiv(rowGapTwips_, kTwipsPerPixel);
        if (borderWidthTwips_ >= 0)
            t.look.borderWidth = roundDiv(borderWidthTwips_, kTwipsPerPixel);
        if (borderColor_ >= 0)
            t.look.borderColor = colorAt(borderColor_);
        if (cellBorderWidthTwips_ >= 0)
            t.look.cellBorderWidth = roundDiv(cellBorderWidthTwips_, kTwipsPerPixel);
        if (cellBorderColor_ >= 0)
            t.look.cellBorderColor = colorAt(cellBorderColor_);
        // The first \cellx is the right edge of the first column measured from the left, hence its
        // width: 675 twips are 45 pixels, which is also what the writer puts out for a width of
        // 45.
        if (!rowCellx_.empty())
            t.look.firstColumnWidth = std::clamp(roundDiv(rowCellx_.front(), kTwipsPerPixel), 0, 10000);
        for (int* v : {&t.look.cellPadding, &t.look.borderWidth, &t.look.cellBorderWidth})
            *v = std::clamp(*v, 0, 10000);
        t.lookTaken = true;
    }
    // A row is as wide as its cells or its \cellx definitions, whichever are more: two cells under
    // three definitions get an empty third. A row with neither still gets one cell.
    const std::size_t wanted = std::max(t.rowCells.size(), rowCellx_.size());
    // A table past a limit refuses the file: none is cut to fit.
    if (std::string why = tableSizeError(static_cast<std::int64_t>(t.rows.size()) + 1,
                                         static_cast<std::int64_t>(std::max<std::size_t>(wanted, 1)));
        !why.empty()) {
        fail(std::move(why));
        return;
    }
    t.rowCells.resize(std::max<std::size_t>(wanted, 1));
    t.rows.push_back(std::move(t.rowCells));
    // Copied and not moved, because the next row may come without \trowd and rely on the same
    // definition.
    t.merges.push_back(rowMerges_);
    t.rowCells.clear();
}

// Turns the collected rows into one Table block. The state is taken out of table_ first, so on
// every way out, the failing ones included, no table is left open.
void RtfReader::closeTable()
{
    if (!table_)
        return;
    TableState t = std::move(*table_);
    table_.reset();
    if (!t.rowCells.empty() || !t.cell.blocks.empty()) {
        // A row that was never closed by \row.
        if (!t.cell.blocks.empty())
            t.rowCells.push_back(std::move(t.cell));
        // This row is the last and gets no entry in merges, so the entries before it still match
        // their rows.
        t.rows.push_back(std::move(t.rowCells));
    }
    // Back to "not said", so that the next table takes its look from its own first row.
    rowPaddingTwips_ = rowGapTwips_ = -1;
    borderWidthTwips_ = borderColor_ = cellBorderWidthTwips_ = cellBorderColor_ = -1;
    if (t.rows.empty())
        return;
    auto table = std::make_shared<Table>();
    table->look = t.look;
    table->rows = static_cast<int>(t.rows.size());
    std::size_t columns = 1;
    for (const auto& row : t.rows)
        columns = std::max(columns, row.size());
    table->columns = static_cast<int>(columns);
    if (std::string why = tableSizeError(table->rows, table->columns); !why.empty()) {
        fail(std::move(why));
        return;
    }
    // Rows may differ in length, while a Table is a full grid. Shorter rows are filled with empty
    // cells up to the widest: rows of 2 and 3 cells make a grid of 2 x 3.
    for (int r = 0; r < table->rows; ++r) {
        auto& row = t.rows[static_cast<std::size_t>(r)];
        row.resize(columns);
        for (Cell& cell : row)
            table->cells.push_back(std::move(cell));
    }
    applyMerges(*table, t.merges);
    Block block;
    // A table block refers to paragraph style 0, which must exist even when the table holds no
    // paragraph at all.
    block.para = 0;
    if (content_.paraStyles.empty())
        paraIndex_.number(ParaStyle{});
    block.table = std::move(table);
    content_.blocks.push_back(std::move(block));
}

// Turns a finished picture group into a run of the current paragraph. A picture of an unsupported
// kind, without data or over the byte limit is dropped while the text around it is kept.
void RtfReader::finishPicture(const PictureState& picture)
{
    if (picture.format < 0 || picture.bytes.empty() || picture.tooLarge)
        return;
    Run run;
    run.isPicture = true;
    run.picture.format = static_cast<PictureFormat>(picture.format);
    run.picture.bytes = QByteArray(picture.bytes.data(), static_cast<qsizetype>(picture.bytes.size()));
    // Only pictures that decode are kept, and pictures too large to be
    // decoded here: the document they are shown in leaves them out and
    // says so.
    DroppedPicture why;
    // A picture that fits is decoded once here to see that its data is good. One that does not fit
    // is kept just when its size is the reason, not when its bytes are no picture.
    const bool fits = pictureFits(run.picture, &why);
    if (fits ? QImage::fromData(run.picture.bytes, picture.format == 1 ? "JPEG" : "PNG").isNull() : !why.tooLarge)
        return;
    // The goal is scaled and turned from twips into pixels: 1500 twips at 50 percent are 50
    // pixels. Without a goal the size stays 0, the picture's natural size.
    if (picture.goalWidth > 0)
        run.picture.width = std::clamp(roundDiv(1LL * picture.goalWidth * picture.scaleX, 100LL * kTwipsPerPixel), 0,
                                       kMaxPictureSide);
    if (picture.goalHeight > 0)
        run.picture.height = std::clamp(
            roundDiv(1LL * picture.goalHeight * picture.scaleY, 100LL * kTwipsPerPixel), 0, kMaxPictureSide);
    flushBytes();
    if (take(1))
        runs_.push_back(std::move(run));
}

// The new group starts with the formatting and destination of the one around it, the outermost
// group with the defaults. The end of a fallback is not looked for across a brace, so the skip
// count is dropped here and in closeGroup.
void RtfReader::openGroup()
{
    flushBytes();
    skipChars_ = 0;
    Group copy = groups_.empty() ? Group{} : state();
    groups_.push_back(copy);
}

// Ends the innermost group and with it its formatting. The waiting bytes are flushed before the
// group goes, as they must be decoded for its destination and styled with its formatting.
bool RtfReader::closeGroup()
{
    flushBytes();
    skipChars_ = 0;
    if (groups_.size() <= 1) {
        // The document's closing brace ends its last paragraph.
        if (!runs_.empty())
            endParagraph();
        groups_.clear();
        return true;   // the end of the document
    }
    const Dest dest = state().dest;
    // Reached by the closing brace of the group that held \pict itself, not by one nested in it.
    if (dest == Dest::Picture && !pictureDepth_.empty() && pictureDepth_.back() == static_cast<int>(groups_.size())) {
        const PictureState picture = std::move(pictures_.back());
        pictures_.pop_back();
        pictureDepth_.pop_back();
        // The group is removed before the picture is filed: the destination around the picture
        // decides whether it belongs to the body or is dropped with its surroundings.
        groups_.pop_back();
        if (state().dest == Dest::Body)
            finishPicture(picture);
        return false;
    }
    groups_.pop_back();
    return false;
}

// literal: a byte written as \'hh, which is never a delimiter.
void RtfReader::textByte(unsigned char c, bool literal)
{
    if (skipChars_ > 0) {
        --skipChars_;
        return;
    }
    switch (state().dest) {
    case Dest::Skip:
        return;
    case Dest::Picture: {
        // Picture data comes as pairs of hex digits, high digit first: "4d" gives 77. Spaces and
        // other characters between the digits are ignored.
        PictureState& p = pictures_.back();
        int v = -1;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        if (v < 0 || p.tooLarge)
            return;
        if (p.halfByte < 0) {
            p.halfByte = v;
        } else {
            if (p.bytes.size() >= kMaxPictureBytes)
                p.tooLarge = true;
            else
                p.bytes.push_back(static_cast<char>(p.halfByte * 16 + v));
            p.halfByte = -1;
        }
        return;
    }
    case Dest::ColorTable:
        // A semicolon closes an entry, and an entry without colour words is stored as 0, so the
        // numbering stays in step with the file.
        if (c == ';' && !literal) {
            colors_.push_back(colorHasValue_ ? colorValue_ : 0);
            colorHasValue_ = false;
            colorValue_ = 0;
        }
        return;
    case Dest::FontTable:
        if (c == ';' && !literal) {
            // The name must be flushed while fontBeingRead_ still points at its entry.
            flushBytes();
            fontBeingRead_ = -1;
            return;
        }
        if (fontBeingRead_ < 0)
            return;
        break;
    case Dest::Body:
        break;
    }
    int codePage = currentCodePage();
    // A font's name is decoded with the page of that entry, not with the font in force, which
    // plays no part inside the font table.
    if (state().dest == Dest::FontTable) {
        const auto it = fonts_.find(fontBeingRead_);
        codePage = it != fonts_.end() && it->second.codePage > 0 ? it->second.codePage : documentCodePage_;
    }
    // The buffer holds bytes of one code page at a time.
    if (!pendingBytes_.empty() && codePage != pendingCodePage_)
        flushBytes();
    pendingCodePage_ = codePage;
    pendingBytes_.push_back(static_cast<char>(c));
    // A character takes at most four bytes: text this long cannot fit,
    // whatever it decodes to, and is not held until its paragraph ends.
    if (state().dest == Dest::Body && static_cast<std::int64_t>(pendingBytes_.size()) > 4 * (budget_.left() + 1))
        take(static_cast<std::int64_t>(pendingBytes_.size()));
}

// Handles a byte written as \'hh. In a picture it is a full byte of data and must not go through
// the pairing of hex digits; elsewhere it is text that textByte does not take as a delimiter.
void RtfReader::hexByte(unsigned char c)
{
    if (state().dest == Dest::Picture) {
        // A picture's data written with \' is still its data.
        if (skipChars_ > 0) {
            --skipChars_;
            return;
        }
        PictureState& p = pictures_.back();
        if (p.bytes.size() >= kMaxPictureBytes)
            p.tooLarge = true;
        else
            p.bytes.push_back(static_cast<char>(c));
        return;
    }
    textByte(c, true);
}

void RtfReader::controlSymbol(char c)
{
    switch (c) {
    case '\\':
    case '{':
    case '}':
        textByte(static_cast<unsigned char>(c));
        return;
    case '~':
        // The non-breaking space is added as a character and not as a byte, since its byte differs
        // between code pages. That bypasses textByte, so the flush and the skip count are handled
        // here.
        flushBytes();
        if (skipChars_ > 0) {
            --skipChars_;
            return;
        }
        if (state().dest == Dest::Body)
            appendText(QString(QChar(0xA0)));
        return;
    case '_':
        textByte('-');
        return;
    // A backslash before a line end means the same as \par, unlike a bare line end, which run
    // ignores.
    case '\n':
    case '\r':
        if (state().dest == Dest::Body)
            endParagraph();
        return;
    case '*':
        nextIsStarDest_ = true;
        return;
    // Unknown symbols have no effect, but one inside a fallback still counts as a character of it.
    default:
        if (skipChars_ > 0)
            --skipChars_;
        return;
    }
}

// Acts on one control word. The order of the tests matters: waiting bytes, the skip count, words
// that choose a destination, \bin, and then the words of the current destination. Words not listed
// have no effect. param is 0 when the file gave none.
void RtfReader::controlWord(std::string_view w, bool hasParam, int param)
{
    flushBytes();
    const bool starred = nextIsStarDest_;
    nextIsStarDest_ = false;
    // A control word inside a fallback counts as one character. \bin is exempt because the raw
    // bytes after it must be stepped over in every case, or they would be read as RTF.
    if (skipChars_ > 0 && w != "bin") {
        --skipChars_;
        return;
    }
    // These references stay valid through the function, as nothing called from here opens or
    // closes a group.
    Group& g = state();
    CharState& ch = g.chars;
    ParaState& para = g.para;
    // For the switching words: \b and \b1 turn on, \b0 turns off.
    const bool on = !hasParam || param != 0;

    // Destinations.
    if (w == "fonttbl") {
        g.dest = Dest::FontTable;
        return;
    }
    if (w == "colortbl") {
        g.dest = Dest::ColorTable;
        return;
    }
    if (w == "pict") {
        // A picture in skipped text is not collected, and a second \pict in a picture does not
        // start another.
        if (g.dest == Dest::Skip || g.dest == Dest::Picture)
            return;
        g.dest = Dest::Picture;
        pictures_.emplace_back();
        pictureDepth_.push_back(static_cast<int>(groups_.size()));
        return;
    }
    // Must come before the test for the star: the word is written as \*\shppict, and the group
    // would otherwise be skipped with its picture.
    if (w == "shppict")
        return;   // the picture inside is the real one
    // \* marks a destination that a reader may pass over when it does not know it. The known ones
    // have returned above. Inside \pict this also keeps the digits of a starred group out of the
    // picture data.
    if (isSkippedDestination(w) || (starred && g.dest != Dest::Skip)) {
        g.dest = Dest::Skip;
        return;
    }
    if (w == "bin") {
        // Raw bytes follow; they belong to a picture or are skipped.
        const std::size_t n = hasParam && param > 0 ? static_cast<std::size_t>(param) : 0;
        // Limited to what the file still holds: \bin5 with 3 bytes left takes 3.
        const std::size_t take = std::min(n, text_.size() - pos_);
        if (g.dest == Dest::Picture) {
            PictureState& p = pictures_.back();
            if (p.bytes.size() + take > kMaxPictureBytes)
                p.tooLarge = true;
            else
                p.bytes.append(text_.substr(pos_, take));
        }
        // Jumping over the bytes keeps braces and backslashes among them from being taken for
        // tokens.
        pos_ += take;
        return;
    }

    // Outside the body a word has its meaning in that destination or none. All three cases return,
    // so formatting words there do not reach the body code below.
    switch (g.dest) {
    case Dest::Skip:
        return;
    case Dest::ColorTable:
        if (w == "red" || w == "green" || w == "blue") {
            // Red goes in the low byte and blue in the third: \red255\green128\blue0 gives
            // 0x000080FF. The parts are combined with OR, which relies on the value being back at
            // 0 after each semicolon.
            const int shift = w == "red" ? 0 : w == "green" ? 8 : 16;
            colorValue_ |= static_cast<TColor>(std::clamp(param, 0, 255)) << shift;
            colorHasValue_ = true;
        }
        return;
    case Dest::FontTable:
        if (w == "f") {
            // Starts an entry and replaces an earlier one of the same number. Past 4096 fonts new
            // numbers are ignored with their names, and text in them falls back to the normal
            // font.
            fontBeingRead_ = param;
            if (fonts_.size() < 4096 || fonts_.count(param))
                fonts_[param] = Font{};
            else
                fontBeingRead_ = -1;
        } else if (w == "fcharset" && fontBeingRead_ >= 0) {
            auto it = fonts_.find(fontBeingRead_);
            if (it != fonts_.end())
                it->second.codePage = codePageOfCharset(param, documentCodePage_);
        } else if (w == "cpg" && fontBeingRead_ >= 0 && param > 0) {
            auto it = fonts_.find(fontBeingRead_);
            if (it != fonts_.end())
                it->second.codePage = param;
        } else if (w == "u") {
            auto it = fonts_.find(fontBeingRead_);
            if (it != fonts_.end())
                it->second.name += QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param));
            skipChars_ = ch.skipAfterUnicode;
        }
        return;
    case Dest::Picture: {
        // Data of a kind not listed as PNG or JPEG keeps the format at -1 and is dropped when the
        // group closes. The limits on goal and scale keep the later multiplication small.
        PictureState& p = pictures_.back();
        if (w == "pngblip")
            p.format = static_cast<int>(PictureFormat::Png);
        else if (w == "jpegblip")
            p.format = static_cast<int>(PictureFormat::Jpeg);
        else if (w == "emfblip" || w == "wmetafile" || w == "macpict" || w == "dibitmap" || w == "wbitmap"
                 || w == "pmmetafile")
            p.format = -1;
        else if (w == "picwgoal")
            p.goalWidth = std::clamp(param, 0, kMaxPictureSide * kTwipsPerPixel);
        else if (w == "pichgoal")
            p.goalHeight = std::clamp(param, 0, kMaxPictureSide * kTwipsPerPixel);
        else if (w == "picscalex")
            p.scaleX = std::clamp(param, 1, 1000);
        else if (w == "picscaley")
            p.scaleY = std::clamp(param, 1, 1000);
        return;
    }
    case Dest::Body:
        break;
    }

    // Document.
    if (w == "ansicpg") {
        if (param > 0)
            documentCodePage_ = param;
    } else if (w == "deff") {
        defaultFont_ = param;
    } else if (w == "uc") {
        ch.skipAfterUnicode = std::clamp(param, 0, 10);
    } else if (w == "u") {
        const int unit = param < 0 ? param + 65536 : param;
        appendText(QString(QChar(static_cast<char16_t>(unit & 0xFFFF))));
        skipChars_ = ch.skipAfterUnicode;
    }
    // Characters.
    else if (w == "plain") {
        // The length of the fallbacks is not character formatting, so it survives \plain.
        const int uc = ch.skipAfterUnicode;
        ch = CharState{};
        ch.skipAfterUnicode = uc;
    } else if (w == "f") {
        ch.font = param;
    } else if (w == "fs") {
        // A missing or zero size means 12 points. The upper limit of 4000 half-points matches the
        // 2000 points currentStyle allows.
        ch.halfPoints = hasParam && param > 0 ? std::min(param, 4000) : 24;
    } else if (w == "b") {
        ch.bold = on;
    } else if (w == "i") {
        ch.italic = on;
    } else if (w == "ul") {
        ch.underline = on;
    } else if (w == "ulnone") {
        ch.underline = false;
    } else if (w == "strike") {
        ch.strikeOut = on;
    } else if (w == "cf") {
        ch.color = param;
    } else if (w == "expnd") {
        // A quarter point is 5 twips: \expnd3 gives 15 twips, 1 pixel. When a file has both
        // spacing words the later one counts.
        ch.expandTwips = std::clamp(param, -100000, 100000) * 5;   // quarter points
    } else if (w == "expndtw") {
        ch.expandTwips = std::clamp(param, -100000, 100000);
    }
    // Paragraphs.
    else if (w == "pard") {
        para = ParaState{};
    } else if (w == "ql") {
        para.alignment = Alignment::Left;
    } else if (w == "qr") {
        para.alignment = Alignment::Right;
    } else if (w == "qc") {
        para.alignment = Alignment::Center;
    } else if (w == "qj") {
        para.alignment = Alignment::Justify;
    } else if (w == "sl") {
        para.spacing = param;
    } else if (w == "slmult") {
        para.multiple = param == 1;
    } else if (w == "intbl") {
        para.inTable = true;
    } else if (w == "par") {
        endParagraph();
        // Set after endParagraph so that a \cell coming next knows that an empty last paragraph
        // was meant.
        lastBreakWasPar_ = true;
    } else if (w == "line") {
        appendText(QString(QChar(QChar::LineSeparator)));
    } else if (w == "tab") {
        appendText(QStringLiteral("\t"));
    } else if (w == "emdash") {
        appendText(QString(QChar(0x2014)));
    } else if (w == "endash") {
        appendText(QString(QChar(0x2013)));
    } else if (w == "lquote") {
        appendText(QString(QChar(0x2018)));
    } else if (w == "rquote") {
        appendText(QString(QChar(0x2019)));
    } else if (w == "ldblquote") {
        appendText(QString(QChar(0x201C)));
    } else if (w == "rdblquote") {
        appendText(QString(QChar(0x201D)));
    } else if (w == "bullet") {
        appendText(QString(QChar(0x2022)));
    }
    // Tables.
    else if (w == "trowd") {
        // Starts a new row definition. Padding and border values are left alone, since they belong
        // to the look of the whole table and are cleared in closeTable.
        rowCellx_.clear();
        rowMerges_.clear();
        nextCellMerge_ = 0;
        borderTarget_ = BorderTarget::None;
    } else if (w == "clmgf") {
        // Merge words come before the \cellx of their cell. They add up until it files them, so a
        // cell can be part of a merge both across and down.
        nextCellMerge_ |= kMergeFirst;
    } else if (w == "clmrg") {
        nextCellMerge_ |= kMergeNext;
    } else if (w == "clvmgf") {
        nextCellMerge_ |= kVMergeFirst;
    } else if (w == "clvmrg") {
        nextCellMerge_ |= kVMergeNext;
    } else if (w == "cellx") {
        // Stops a row definition at the column limit before the two lists grow further.
        if (rowCellx_.size() >= static_cast<std::size_t>(kMaxTableColumns)) {
            fail(tableSizeError(table_ ? static_cast<std::int64_t>(table_->rows.size()) + 1 : 1,
                                static_cast<std::int64_t>(rowCellx_.size()) + 1));
            return;
        }
        rowCellx_.push_back(std::clamp(param, 0, 1000000));
        rowMerges_.push_back(nextCellMerge_);
        nextCellMerge_ = 0;
    } else if (w == "trgaph") {
        rowGapTwips_ = std::max(param, 0);
    } else if (w == "trpaddl") {
        rowPaddingTwips_ = std::max(param, 0);
    } else if (w == "trbrdrt" || w == "trbrdrl" || w == "trbrdrb" || w == "trbrdrr") {
        borderTarget_ = BorderTarget::Table;
    } else if (w == "clbrdrt" || w == "clbrdrl" || w == "clbrdrb" || w == "clbrdrr") {
        borderTarget_ = BorderTarget::Cell;
    } else if (w == "brdrw" || w == "brdrnone" || w == "brdrcf") {
        // The tree has one width and colour for the table and one pair for its cells, so the first
        // side that gives a value wins and later sides are ignored. \brdrnone counts as a width of
        // 0.
        const bool width = w != "brdrcf";
        const int value = w == "brdrnone" ? 0 : std::max(param, 0);
        if (borderTarget_ == BorderTarget::Table && (width ? borderWidthTwips_ : borderColor_) < 0)
            (width ? borderWidthTwips_ : borderColor_) = value;
        if (borderTarget_ == BorderTarget::Cell && (width ? cellBorderWidthTwips_ : cellBorderColor_) < 0)
            (width ? cellBorderWidthTwips_ : cellBorderColor_) = value;
    } else if (w == "cell") {
        endCell();
    } else if (w == "nestcell") {
        // A cell of a table inside a cell: its text stays in the outer
        // cell as a paragraph of its own.
        if (!runs_.empty()) {
            const bool inTable = para.inTable;
            para.inTable = true;
            endParagraph();
            para.inTable = inTable;
        }
        lastBreakWasPar_ = false;
    } else if (w == "row") {
        // The row's text must be complete here; endRow also picks up a cell that was not closed.
        endRow();
    }
}

// Splits the bytes into tokens until the document's closing brace, the end of the bytes or the
// first error, then finishes what is open and checks the tree before it is handed over.
bool RtfReader::run(RichContent* out, std::string* error)
{
    if (!hasSignature(text_)) {
        if (error)
            *error = "not an RTF file";
        return false;
    }
    groups_.clear();
    bool started = false;
    while (pos_ < text_.size() && error_.empty()) {
        const unsigned char c = static_cast<unsigned char>(text_[pos_++]);
        if (c == '{') {
            if (started && groups_.empty())
                break;   // text after the document's closing brace
            started = true;
            // Limits the group stack, as each level keeps a copy of the formatting.
            if (groups_.size() >= static_cast<std::size_t>(kMaxGroupDepth)) {
                fail("groups nested too deeply");
                break;
            }
            openGroup();
        } else if (c == '}') {
            if (groups_.empty())
                break;
            closeGroup();
            if (groups_.empty())
                break;
        } else if (groups_.empty()) {
            continue;   // white space before the document
        } else if (c == '\\') {
            if (pos_ >= text_.size())
                break;
            const char next = text_[pos_];
            if (std::isalpha(static_cast<unsigned char>(next))) {
                const std::size_t start = pos_;
                while (pos_ < text_.size() && pos_ - start < 32 && std::isalpha(static_cast<unsigned char>(text_[pos_])))
                    ++pos_;
                const std::string_view word = text_.substr(start, pos_ - start);
                bool hasParam = false;
                bool negative = false;
                long long value = 0;
                // A minus sign and digits directly after the word are its parameter.
                if (pos_ < text_.size() && text_[pos_] == '-') {
                    negative = true;
                    ++pos_;
                }
                int digits = 0;
                while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
                    // Ten digits are enough to pass the clamp below, and leaving out the rest
                    // keeps value from overflowing. All digits are still consumed, so none ends up
                    // as text.
                    if (digits < 10)
                        value = value * 10 + (text_[pos_] - '0');
                    ++digits;
                    ++pos_;
                    hasParam = true;
                }
                // One space after a control word is its delimiter and not text; a second one is
                // text.
                if (pos_ < text_.size() && text_[pos_] == ' ')
                    ++pos_;
                // The range is symmetric, so the negative of a parameter also fits an int:
                // 9999999999 becomes 2147483647.
                value = std::clamp<long long>(negative ? -value : value, -2147483647LL, 2147483647LL);
                controlWord(word, hasParam, static_cast<int>(value));
            } else if (next == '\'') {
                ++pos_;
                int v = 0;
                int n = 0;
                while (n < 2 && pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) {
                    const char h = text_[pos_++];
                    v = v * 16 + (std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::tolower(h) - 'a' + 10));
                    ++n;
                }
                nextIsStarDest_ = false;
                // Fewer than two hex digits give no byte, and what was read of them is dropped.
                if (n == 2)
                    hexByte(static_cast<unsigned char>(v));
            } else {
                ++pos_;
                if (next != '*')
                    nextIsStarDest_ = false;
                controlSymbol(next);
            }
        } else if (c == '\r' || c == '\n') {
            // Line ends merely lay out the file; paragraphs come from \par.
            continue;
        } else {
            nextIsStarDest_ = false;
            textByte(c);
        }
    }
    if (error_.empty()) {
        // A file cut off inside its groups still gives what was read, finished with the formatting
        // of the innermost open group. After a closed document a default group is put back, since
        // flushBytes and endParagraph may ask for one.
        if (groups_.empty())
            groups_.push_back(Group{});
        flushBytes();
        if (!runs_.empty())
            endParagraph();
        // A table at the very end has no paragraph after it to close it. This comes after
        // endParagraph, whose text may belong to the table's last cell.
        closeTable();
    }
    // Finishing can itself pass a limit, so the error is looked at again here.
    if (!error_.empty()) {
        if (error)
            *error = error_;
        return false;
    }
    std::string why;
    // Rejects a tree whose numbers are out of range before a caller can build a document from it.
    if (!validateContent(content_, &why)) {
        if (error)
            *error = why;
        return false;
    }
    // Cells a row makes up for (to the row's declared or widest count) and
    // tables cost no paragraph of the file, but one when written.
    if (!withinLimits(content_, budget_.limits())) {
        if (error)
            *error = tooLargeError(budget_.limits());
        return false;
    }
    *out = std::move(content_);
    return true;
}

// ---- Writing ----

class RtfWriter {
public:
    // Keeps a reference, so the content must outlive the writer. Style numbers and spans are used
    // as indexes without a check, so the tree should be one validateContent accepts.
    explicit RtfWriter(const RichContent& content) : content_(content) {}
    std::string run();

private:
    int fontIndex(const std::string& name);
    int colorIndex(TColor color);
    void collect(const std::vector<Block>& blocks);
    void blocks(const std::vector<Block>& list, bool inTable);
    void paragraph(const Block& block, bool inTable);
    void table(const Table& t);
    void cellBlocks(const std::vector<Block>& list);
    void text(const QString& text);
    void number(std::string_view word, long long n)
    {
        out_ += '\\';
        out_ += word;
        out_ += std::to_string(n);
    }

    const RichContent& content_;
    std::vector<std::string> fonts_;
    std::vector<char> chineseFont_;   // per font: written with the GBK charset
    std::vector<TColor> colors_;
    std::unordered_map<std::string, int> fontNumbers_;
    std::unordered_map<TColor, int> colorNumbers_;
    std::string out_;
};

// Gives a font name its number in the \fonttbl and adds it when it is new. A name with a byte
// above 0x7F marks the font as Chinese from the start, because the name itself must be read as
// GBK.
int RtfWriter::fontIndex(const std::string& name)
{
    const auto [it, added] = fontNumbers_.try_emplace(name, static_cast<int>(fonts_.size()));
    if (!added)
        return it->second;
    fonts_.push_back(name);
    chineseFont_.push_back(std::any_of(name.begin(), name.end(), [](char c) { return c & 0x80; }));
    return static_cast<int>(fonts_.size() - 1);
}

// Numbers start at 1, as entry 0 of the table is the automatic colour: the first colour gets 1,
// the second 2, and a repeated one its earlier number.
int RtfWriter::colorIndex(TColor color)
{
    const auto [it, added] = colorNumbers_.try_emplace(color, static_cast<int>(colors_.size()) + 1);
    if (!added)
        return it->second;
    colors_.push_back(color);
    return static_cast<int>(colors_.size());
}

// Numbers the border colours of tables, also of those nested in cells.
void RtfWriter::collect(const std::vector<Block>& list)
{
    for (const Block& block : list) {
        if (block.table) {
            colorIndex(block.table->look.borderColor);
            colorIndex(block.table->look.cellBorderColor);
            for (const Cell& cell : block.table->cells)
                collect(cell.blocks);
        }
    }
}

// Writes the text with the escapes RTF needs. g must move on by as many bytes as the character
// took in GBK, also for characters that are left out, or later fallbacks would show the wrong
// character.
void RtfWriter::text(const QString& s)
{
    static const char* const kHex = "0123456789abcdef";
    // The GBK bytes of the whole text, walked beside its characters: every
    // character became two bytes or, when GBK has no such character, one.
    const std::string gbkBytes = gbk::fromQString(s);
    std::size_t g = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (u < 0x80) {
            ++g;
            // These three would otherwise end a group or begin a control word.
            if (u == '\\' || u == '{' || u == '}') {
                out_ += '\\';
                out_ += static_cast<char>(u);
            } else if (u == '\t') {
                out_ += "\\tab ";
            } else if (u >= 0x20) {
                // Other control characters below 0x20 are dropped from the output.
                out_ += static_cast<char>(u);
            }
            continue;
        }
        if (u == QChar::LineSeparator) {
            ++g;
            out_ += "\\line ";
            continue;
        }
        // A non-ASCII character: \uN and its GBK bytes as the fallback. It
        // sits in a group of its own, so a reader that miscounts the
        // fallback loses nothing beyond it.
        const bool pairStart = QChar::isHighSurrogate(u) && i + 1 < s.size() && s[i + 1].isLowSurrogate();
        std::string fallback = "??";
        if (!pairStart && g + 1 < gbkBytes.size() && static_cast<unsigned char>(gbkBytes[g]) >= 0x81) {
            fallback.clear();
            for (int k = 0; k < 2; ++k) {
                const auto b = static_cast<unsigned char>(gbkBytes[g + static_cast<std::size_t>(k)]);
                fallback += "\\'";
                fallback += kHex[b >> 4];
                fallback += kHex[b & 15];
            }
            g += 2;
        } else {
            ++g;   // '?' for a character GBK has not (one for a surrogate pair)
        }
        auto unit = [&](char16_t v, const std::string& fb) {
            out_ += "{\\u";
            out_ += std::to_string(v > 0x7FFF ? static_cast<int>(v) - 65536 : static_cast<int>(v));
            out_ += fb;
            out_ += '}';
        };
        unit(u, fallback);
        if (pairStart) {
            ++i;
            unit(s[i].unicode(), "??");
        }
    }
}

// Starts with \pard so that nothing carries over from the paragraph before. The word that ends the
// paragraph is left to the caller, because it is \par in the body and \cell for the last one in a
// cell.
void RtfWriter::paragraph(const Block& block, bool inTable)
{
    const ParaStyle& p = content_.paraStyles[static_cast<std::size_t>(block.para)];
    out_ += "\\pard";
    if (inTable)
        out_ += "\\intbl";
    switch (p.alignment) {
    case Alignment::Left: out_ += "\\ql"; break;
    case Alignment::Right: out_ += "\\qr"; break;
    case Alignment::Center: out_ += "\\qc"; break;
    case Alignment::Justify: out_ += "\\qj"; break;
    }
    if (p.lineSpacing != 100) {
        // 240 is a single line, so one percent is 2.4: 150 percent is written as 360, and the
        // reader turns that back into 150.
        number("sl", std::llround(p.lineSpacing * 2.4));
        out_ += "\\slmult1";
    }
    // Delimits the last control word, so that it cannot run into the content.
    out_ += ' ';
    for (const Run& run : block.runs) {
        if (run.isPicture) {
            static const char* const kHex = "0123456789abcdef";
            out_ += run.picture.format == PictureFormat::Jpeg ? "{\\pict\\jpegblip" : "{\\pict\\pngblip";
            // The size from the header: a picture is not decoded to be written.
            const QSize own = pictureSize(run.picture);
            const int ownWidth = std::max(own.width(), 0), ownHeight = std::max(own.height(), 0);
            // A display size of 0 means the natural one. It is written out as a number, so a
            // picture that had 0 comes back with its real size.
            const int w = run.picture.width > 0 ? run.picture.width : ownWidth;
            const int h = run.picture.height > 0 ? run.picture.height : ownHeight;
            number("picw", ownWidth);
            number("pich", ownHeight);
            number("picwgoal", 1LL * w * kTwipsPerPixel);
            number("pichgoal", 1LL * h * kTwipsPerPixel);
            out_ += '\n';
            for (qsizetype i = 0; i < run.picture.bytes.size(); ++i) {
                const auto b = static_cast<unsigned char>(run.picture.bytes[i]);
                out_ += kHex[b >> 4];
                out_ += kHex[b & 15];
                // A line break after 64 bytes, 128 digits, keeps the lines short; readers ignore
                // it within the data.
                if (i % 64 == 63)
                    out_ += '\n';
            }
            out_ += "}";
            continue;
        }
        const TextStyle& s = content_.textStyles[static_cast<std::size_t>(run.style)];
        const int font = fontIndex(s.fontName);
        // A font that shows Chinese text is a GBK font, so that the GBK
        // fallback bytes of its characters are read in the right code page.
        if (std::any_of(run.text.begin(), run.text.end(), [](QChar c) { return c.unicode() >= 0x80; }))
            chineseFont_[static_cast<std::size_t>(font)] = 1;
        // A group per run, so that attributes are switched on where needed and end with the brace.
        out_ += '{';
        number("f", font);
        number("fs", 2LL * s.size);
        number("cf", colorIndex(s.color));
        if (s.bold)
            out_ += "\\b";
        if (s.italic)
            out_ += "\\i";
        if (s.underline)
            out_ += "\\ul";
        if (s.strikeOut)
            out_ += "\\strike";
        // The same spacing in both units, quarter points and twips: 2 pixels are \expnd6 and
        // \expndtw30.
        if (s.charSpacing != 0) {
            number("expnd", 1LL * s.charSpacing * 3);
            number("expndtw", 1LL * s.charSpacing * kTwipsPerPixel);
        }
        out_ += ' ';
        text(run.text);
        out_ += '}';
    }
}

// A table inside a cell is written as plain paragraphs in reading order, so it is read back as
// text of the outer cell and not as a table. Its empty cells are left out.
void RtfWriter::cellBlocks(const std::vector<Block>& list)
{
    // Inside a cell every paragraph, also those of a table nested in it,
    // is a table paragraph; paragraphs are separated by \par and the last
    // one ends with \cell.
    bool first = true;
    for (const Block& block : list) {
        if (block.table) {
            for (const Cell& cell : block.table->cells) {
                if (cell.blocks.empty())
                    continue;
                if (!first)
                    out_ += "\\par\n";
                cellBlocks(cell.blocks);
                first = false;
            }
            continue;
        }
        if (!first)
            out_ += "\\par\n";
        paragraph(block, true);
        first = false;
    }
    // A cell with nothing in it still needs a table paragraph for the \cell that follows.
    if (first)
        out_ += "\\pard\\intbl ";
}

void RtfWriter::table(const Table& t)
{
    const TableLook& look = t.look;
    const int padding = look.cellPadding * kTwipsPerPixel;
    // A free first column has no width to write, so it gets 96 pixels, an inch like the other
    // columns.
    const int firstWidth = (look.firstColumnWidth > 0 ? look.firstColumnWidth : 96) * kTwipsPerPixel;
    // The merged cell each grid position belongs to (itself when not merged).
    std::vector<int> owner(t.cells.size());
    // In a grid of 2 x 2 whose first cell spans two rows, owner becomes 0, 1, 0, 3. Covered cells
    // have spans of 0, so their inner loops do not run and cannot overwrite what the merged cell
    // entered.
    for (std::size_t i = 0; i < owner.size(); ++i)
        owner[i] = static_cast<int>(i);
    for (int r = 0; r < t.rows; ++r)
        for (int c = 0; c < t.columns; ++c) {
            const Cell& cell = t.cells[static_cast<std::size_t>(r * t.columns + c)];
            for (int rr = r; rr < r + cell.rowSpan; ++rr)
                for (int cc = c; cc < c + cell.columnSpan; ++cc)
                    owner[static_cast<std::size_t>(rr * t.columns + cc)] = r * t.columns + c;
        }
    // The definition is repeated for each row, as RTF has no table around its rows.
    for (int r = 0; r < t.rows; ++r) {
        out_ += "\\trowd";
        number("trgaph", padding);
        number("trpaddl", padding);
        number("trpaddr", padding);
        out_ += "\\trpaddfl3\\trpaddfr3";
        for (const char* side : {"trbrdrt", "trbrdrl", "trbrdrb", "trbrdrr"}) {
            out_ += '\\';
            out_ += side;
            out_ += "\\brdrs";
            number("brdrw", 1LL * look.borderWidth * kTwipsPerPixel);
            number("brdrcf", colorIndex(look.borderColor));
        }
        for (int c = 0; c < t.columns; ++c) {
            // A cell is the first of its merge in a direction when its owner stands in the same
            // column, or the same row. The lower left cell of a 2 x 2 merge therefore gets \clmgf
            // and \clvmrg.
            const int o = owner[static_cast<std::size_t>(r * t.columns + c)];
            const Cell& anchor = t.cells[static_cast<std::size_t>(o)];
            if (anchor.columnSpan > 1)
                out_ += o % t.columns == c ? "\\clmgf" : "\\clmrg";
            if (anchor.rowSpan > 1)
                out_ += o / t.columns == r ? "\\clvmgf" : "\\clvmrg";
            out_ += "\\clvertalc";
            for (const char* side : {"clbrdrt", "clbrdrl", "clbrdrb", "clbrdrr"}) {
                out_ += '\\';
                out_ += side;
                out_ += "\\brdrs";
                number("brdrw", 1LL * look.cellBorderWidth * kTwipsPerPixel);
                number("brdrcf", colorIndex(look.cellBorderColor));
            }
            // Right edges count from the table's left side: with a first column of 675 twips they
            // are 675, 2115 and 3555. This word must come last, because it closes the cell's
            // definition.
            number("cellx", firstWidth + 1440LL * c);
        }
        out_ += '\n';
        for (int c = 0; c < t.columns; ++c) {
            // Covered cells are written too, as empty ones, so that a row has as many \cell as
            // \cellx.
            cellBlocks(t.cells[static_cast<std::size_t>(r * t.columns + c)].blocks);
            out_ += "\\cell\n";
        }
        out_ += "\\row\n";
    }
}

// The body's own list of blocks. A table needs no \par after it, since its rows end with \row.
void RtfWriter::blocks(const std::vector<Block>& list, bool inTable)
{
    for (const Block& block : list) {
        if (block.table) {
            table(*block.table);
            continue;
        }
        paragraph(block, inTable);
        out_ += "\\par\n";
    }
}

std::string RtfWriter::run()
{
    // The body first, to learn the fonts and colours it uses.
    for (const TextStyle& s : content_.textStyles)
        colorIndex(s.color);
    // Styles first and tables second fix the colour numbers before the body asks for them.
    collect(content_.blocks);
    blocks(content_.blocks, false);
    const std::string body = std::move(out_);
    out_.clear();

    // \deff0 names font 0 as the default, so the table must have at least one font. \ansicpg936
    // sets GBK for text whose font has no page of its own.
    out_ += "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc2\n{\\fonttbl";
    if (fonts_.empty())
        fontIndex(normalTextStyle().fontName);
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        const std::string& name = fonts_[i];
        const bool chinese = chineseFont_[i];
        // Charset 134 makes the reader take the font's bytes as GBK, both in this name and in the
        // fallbacks of the body.
        out_ += "{\\f" + std::to_string(i) + "\\fnil\\fcharset" + (chinese ? "134 " : "0 ");
        for (const char c : name) {
            const auto b = static_cast<unsigned char>(c);
            // A semicolon would end the name early, so it is left out.
            if (c == ';')
                continue;
            if (b >= 0x80 || c == '\\' || c == '{' || c == '}') {
                static const char* const kHex = "0123456789abcdef";
                out_ += "\\'";
                out_ += kHex[b >> 4];
                out_ += kHex[b & 15];
            } else if (b >= 0x20) {
                out_ += c;
            }
        }
        out_ += ";}";
    }
    // The semicolon right after \colortbl is the empty entry 0, which is why colorIndex counts
    // from 1.
    out_ += "}\n{\\colortbl;";
    for (const TColor c : colors_)
        out_ += "\\red" + std::to_string(redOf(c)) + "\\green" + std::to_string(greenOf(c)) + "\\blue"
              + std::to_string(blueOf(c)) + ";";
    out_ += "}\n";
    out_ += body;
    out_ += "}\n";
    // out_ is a member and would be copied without the move. The writer is good for one run.
    return std::move(out_);
}

} // namespace

// White space may stand before the brace, as run passes over it too. substr accepts i equal to the
// size, so empty input gives false.
bool hasSignature(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return bytes.substr(i, 5) == "{\\rtf";
}

std::string write(const RichContent& content) { return RtfWriter(content).run(); }

bool read(std::string_view bytes, RichContent* out, std::string* error, const ContentLimits& limits)
{
    return RtfReader(bytes, limits).run(out, error);
}

} // namespace qm::rich::rtf
