/*
 * Turns a document into the bytes of the chunked format and back. In write() each chunk is first
 * built whole in a scratch ByteWriter, so that putChunk can put its length ahead of it; putBlocks
 * and putTable call each other to follow tables nested in cells. read() walks the chunks and gives
 * each a ByteReader of its own over its payload, and Reader mirrors the put functions field by
 * field, so a change of order or width in one half needs the same change in the other. The result
 * gathers in a local RichContent, which reaches the caller after validateContent has accepted the
 * whole.
 */
#include "platform/richtext/vmf_format.h"

#include <algorithm>
#include <set>

#include "platform/bytes.h"
#include "platform/gbk.h"
#include "platform/richtext/table_limits.h"

namespace qm::rich::vmf {

namespace {

// These numbers are stored in documents, so changing one makes existing files read as something
// else. Block kinds and run kinds are counted separately: 0 is a paragraph in one place and a text
// run in the other.
constexpr std::uint8_t kParagraph = 0;
constexpr std::uint8_t kTable = 1;
constexpr std::uint8_t kTextRun = 0;
constexpr std::uint8_t kPictureRun = 1;

// Bits of one stored byte: bold and underlined text is 1 | 4 = 5.
constexpr std::uint8_t kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8;

// ---- Writing ----

void putText(ByteWriter& w, const QByteArray& utf8)
{
    // The length is in UTF-8 bytes, not characters: a single Chinese character of three bytes is
    // stored with length 3.
    w.u32(static_cast<std::uint32_t>(utf8.size()));
    w.bytes(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

void putBlocks(ByteWriter& w, const std::vector<Block>& blocks);

// No cell count is stored: the reader takes rows * columns cells, so t.cells must hold exactly
// that many, 6 for a table of 2 by 3. Rows, columns and spans must fit 16 bits, since the casts
// keep no more.
void putTable(ByteWriter& w, const Table& t)
{
    w.u16(static_cast<std::uint16_t>(t.rows));
    w.u16(static_cast<std::uint16_t>(t.columns));
    w.i32(t.look.cellPadding);
    w.i32(t.look.borderWidth);
    w.u32(t.look.borderColor);
    w.i32(t.look.cellBorderWidth);
    w.u32(t.look.cellBorderColor);
    w.i32(t.look.firstColumnWidth);
    for (const Cell& cell : t.cells) {
        w.u16(static_cast<std::uint16_t>(cell.rowSpan));
        w.u16(static_cast<std::uint16_t>(cell.columnSpan));
        putBlocks(w, cell.blocks);
    }
}

void putBlocks(ByteWriter& w, const std::vector<Block>& blocks)
{
    w.u32(static_cast<std::uint32_t>(blocks.size()));
    for (const Block& block : blocks) {
        // A set table pointer decides the kind; the runs of such a block are not written.
        w.u8(block.table ? kTable : kParagraph);
        w.u32(static_cast<std::uint32_t>(block.para));
        if (block.table) {
            putTable(w, *block.table);
            continue;
        }
        w.u32(static_cast<std::uint32_t>(block.runs.size()));
        for (const Run& run : block.runs) {
            if (run.isPicture) {
                w.u8(kPictureRun);
                // The enumerator's number goes into the file, so the values of PictureFormat must
                // stay as they are for existing documents to keep their meaning.
                w.u8(static_cast<std::uint8_t>(run.picture.format));
                w.i32(run.picture.width);
                w.i32(run.picture.height);
                putText(w, run.picture.bytes);
            } else {
                w.u8(kTextRun);
                w.u32(static_cast<std::uint32_t>(run.style));
                putText(w, run.text.toUtf8());
            }
        }
    }
}

// The tag goes out without a length of its own and read() takes four bytes for it, so it must be
// exactly four characters. A chunk costs 8 bytes besides its payload: TMRG with its one i32 takes
// 12.
void putChunk(ByteWriter& w, std::string_view tag, const ByteWriter& payload)
{
    w.bytes(tag);
    w.u32(static_cast<std::uint32_t>(payload.size()));
    w.bytes(payload.data());
}

// ---- Reading ----

// Smallest encodings, to bound a count by the bytes left before anything
// is allocated for it.
constexpr std::size_t kMinBlock = 1 + 4 + 4;
// An empty text run: kind, style and a zero length, 9 bytes. A picture run needs at least 14. The
// bound must not exceed the smallest real encoding, or count() would refuse valid documents.
constexpr std::size_t kMinRun = 1 + 4 + 4;
// Two spans and the count of an empty block list, 8 bytes.
constexpr std::size_t kMinCell = 2 + 2 + 4;

// Decodes the nested block lists and keeps the first reason for a failure. Its methods return
// false once something is wrong, and callers pass that straight up, leaving half-filled output
// behind for read() to drop.
struct Reader {
    ByteReader& in;
    std::string why;
    ContentBudget* budget = nullptr;   // the body's; none for the style tables

    bool take(std::int64_t n)
    {
        return !budget || budget->take(n) || fail(tooLargeError(budget->limits()));
    }
    bool takeParagraph()
    {
        return !budget || budget->takeParagraph() || fail(tooLargeError(budget->limits()));
    }
    bool takeCell() { return !budget || budget->takeCell() || fail(tooLargeError(budget->limits())); }
    // Room reserved for n entries: no more than the budget can still take.
    std::size_t reservable(std::uint32_t n) const
    {
        // With 50 left and a count of 1000, room for 50 is reserved; an overdrawn budget gives 0.
        // This is only a hint to the vector, which still grows if needed.
        return budget ? static_cast<std::size_t>(std::clamp<std::int64_t>(budget->left(), 0, n)) : n;
    }

    bool fail(std::string reason)
    {
        // An outer level may fail again while the recursion unwinds; the innermost reason came
        // first and is the one worth reporting.
        if (why.empty())
            why = std::move(reason);
        in.fail();
        return false;
    }

    // Checks that n entries of at least `each` bytes can still follow. Dividing the bytes left,
    // instead of multiplying n, cannot overflow: with 100 bytes left and 9 a block, 11 blocks pass
    // and 12 are refused. `each` must not be zero.
    bool count(std::size_t n, std::size_t each, const char* what)
    {
        if (in.failed())
            return fail(std::string("truncated before the ") + what);
        if (n > in.remaining() / each)
            return fail(std::string("count of ") + what + " beyond the end of its chunk");
        return true;
    }

    bool bytes(QByteArray* out, std::size_t limit, const char* what)
    {
        const std::uint32_t n = in.u32();
        if (!count(n, 1, what))
            return false;
        if (n > limit)
            return fail(std::string(what) + " too long");
        // The view owns nothing; the QByteArray made from it is a copy, so the picture or name
        // does not depend on the input bytes afterwards.
        const std::span<const std::uint8_t> v = in.view(n);
        *out = QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
        return in.ok() || fail(std::string("truncated ") + what);
    }

    bool blocks(std::vector<Block>* out, int depth)
    {
        // The body is depth 0 and the cells of a table in it depth 1. Testing before anything is
        // read bounds the recursion through table(), whatever the file claims.
        if (depth > kMaxNesting)
            return fail("tables nested too deeply");
        const std::uint32_t n = in.u32();
        if (!count(n, kMinBlock, "blocks"))
            return false;
        out->reserve(reservable(n));
        for (std::uint32_t i = 0; i < n; ++i) {
            // Charged for table blocks as well as paragraphs, and before the block is read, so
            // that a long list stops at the limit.
            if (!takeParagraph())
                return false;
            Block block;
            const std::uint8_t kind = in.u8();
            // Stored unsigned but kept as int: a value above 0x7fffffff becomes that maximum
            // instead of turning negative.
            block.para = static_cast<int>(std::min<std::uint32_t>(in.u32(), 0x7fffffff));
            if (kind == kTable) {
                block.table = std::make_shared<Table>();
                if (!table(block.table.get(), depth + 1))
                    return false;
            } else if (kind == kParagraph) {
                if (!runs(&block.runs))
                    return false;
            } else {
                return fail("unknown block kind");
            }
            // The single reads above are not tested one by one; this catches a short one before
            // the block is kept.
            if (in.failed())
                return fail("truncated block");
            out->push_back(std::move(block));
        }
        return true;
    }

    bool runs(std::vector<Run>* out)
    {
        const std::uint32_t n = in.u32();
        if (!count(n, kMinRun, "runs"))
            return false;
        out->reserve(reservable(n));
        for (std::uint32_t i = 0; i < n; ++i) {
            Run run;
            const std::uint8_t kind = in.u8();
            if (kind == kTextRun) {
                run.style = static_cast<int>(std::min<std::uint32_t>(in.u32(), 0x7fffffff));
                // With 10 left in the budget, up to 4 * (10 + 1) = 44 bytes are decoded, while a
                // length of 45 goes to take() undecoded.
                const std::uint32_t length = in.u32();
                if (!count(length, 1, "text"))
                    return false;
                // UTF-8 takes at most four bytes a character: text longer
                // than that of what is left cannot fit and is not decoded.
                if (budget && static_cast<std::int64_t>(length) > 4 * (std::max<std::int64_t>(budget->left(), 0) + 1))
                    return take(length);
                const std::span<const std::uint8_t> v = in.view(length);
                if (!in.ok())
                    return fail("truncated text");
                // The size charged below is in UTF-16 units, so a character outside the basic
                // plane counts two.
                run.text = QString::fromUtf8(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
                // An empty run costs a run all the same: it counts one.
                if (!take(std::max<qsizetype>(run.text.size(), 1)))
                    return false;
            } else if (kind == kPictureRun) {
                run.isPicture = true;
                const std::uint8_t format = in.u8();
                // Tested before the cast, so that no value beyond the enumeration gets into the
                // content. Jpeg has to stay the last enumerator for this to hold.
                if (format > static_cast<std::uint8_t>(PictureFormat::Jpeg))
                    return fail("unknown picture format");
                run.picture.format = static_cast<PictureFormat>(format);
                run.picture.width = in.i32();
                run.picture.height = in.i32();
                // A picture costs one unit of the budget however many bytes it has; its size is
                // bounded by kMaxPictureBytes instead.
                if (!bytes(&run.picture.bytes, kMaxPictureBytes, "picture") || !take(1))
                    return false;
            } else {
                return fail("unknown run kind");
            }
            out->push_back(std::move(run));
        }
        return true;
    }

    bool table(Table* t, int depth)
    {
        t->rows = in.u16();
        t->columns = in.u16();
        if (in.failed())
            return fail("truncated table");
        // Must come before the product below: two 16-bit numbers can give 65535 * 65535, which is
        // more than an int holds.
        if (std::string why = tableSizeError(t->rows, t->columns); !why.empty())
            return fail(std::move(why));
        t->look.cellPadding = in.i32();
        t->look.borderWidth = in.i32();
        t->look.borderColor = in.u32();
        t->look.cellBorderWidth = in.i32();
        t->look.cellBorderColor = in.u32();
        t->look.firstColumnWidth = in.i32();
        // The count is tested against the bytes left before the cells are allocated: 10 by 10
        // cells need at least 800 bytes.
        const std::size_t cells = static_cast<std::size_t>(t->rows * t->columns);
        if (!count(cells, kMinCell, "table cells"))
            return false;
        t->cells.resize(cells);
        for (Cell& cell : t->cells) {
            if (!takeCell())
                return false;
            cell.rowSpan = in.u16();
            cell.columnSpan = in.u16();
            // The depth is passed on unchanged, as blocks() already raised it by one on entering
            // the table.
            if (!blocks(&cell.blocks, depth))
                return false;
        }
        return true;
    }
};

bool readTextStyles(ByteReader& in, std::vector<TextStyle>* out, std::string* why)
{
    Reader r{in, {}};
    const std::uint32_t n = in.u32();
    // The smallest style is 17 bytes, one with an empty font name. If count() passes and the style
    // limit fails, r.why is still empty, which is how the message is chosen.
    if (!r.count(n, 4 + 4 + 4 + 1 + 4, "text styles") || n > static_cast<std::uint32_t>(kMaxStyles)) {
        *why = r.why.empty() ? "too many text styles" : r.why;
        return false;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        TextStyle s;
        QByteArray name;
        if (!r.bytes(&name, 1024, "font name")) {
            *why = r.why;
            return false;
        }
        // Font names are GBK in memory and UTF-8 in the file; write() converts the other way.
        s.fontName = gbk::fromQString(QString::fromUtf8(name));
        s.size = in.i32();
        s.color = in.u32();
        const std::uint8_t flags = in.u8();
        s.bold = flags & kBold;
        s.italic = flags & kItalic;
        s.underline = flags & kUnderline;
        s.strikeOut = flags & kStrikeOut;
        s.charSpacing = in.i32();
        out->push_back(std::move(s));
    }
    if (in.failed())
        *why = "truncated text styles";
    // A style cut short may already be in *out by now; read() discards all the content when this
    // returns false.
    return in.ok();
}

bool readParaStyles(ByteReader& in, std::vector<ParaStyle>* out, std::string* why)
{
    Reader r{in, {}};
    const std::uint32_t n = in.u32();
    if (!r.count(n, 4 + 1, "paragraph styles") || n > static_cast<std::uint32_t>(kMaxStyles)) {
        *why = r.why.empty() ? "too many paragraph styles" : r.why;
        return false;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        ParaStyle p;
        p.lineSpacing = in.i32();
        const std::uint8_t align = in.u8();
        // The four alignments are stored as 0 to 3; anything higher is refused before the cast.
        if (align > 3) {
            *why = "unknown paragraph alignment";
            return false;
        }
        p.alignment = static_cast<Alignment>(align);
        out->push_back(p);
    }
    if (in.failed())
        *why = "truncated paragraph styles";
    return in.ok();
}

} // namespace

// substr shortens itself to what is there, so input shorter than the magic compares unequal
// without a length test.
bool hasMagic(std::string_view bytes) { return bytes.substr(0, kMagic.size()) == kMagic; }

std::string write(const RichContent& content)
{
    ByteWriter w;
    w.bytes(kMagic);
    w.u16(kVersion);
    w.u16(0);

    ByteWriter chunk;
    chunk.u32(static_cast<std::uint32_t>(content.textStyles.size()));
    for (const TextStyle& s : content.textStyles) {
        putText(chunk, gbk::toQString(s.fontName).toUtf8());
        chunk.i32(s.size);
        chunk.u32(s.color);
        chunk.u8(static_cast<std::uint8_t>((s.bold ? kBold : 0) | (s.italic ? kItalic : 0)
                                           | (s.underline ? kUnderline : 0) | (s.strikeOut ? kStrikeOut : 0)));
        chunk.i32(s.charSpacing);
    }
    putChunk(w, "TSTY", chunk);

    // The scratch writer is reused; without clear() the next chunk would start with the previous
    // payload.
    chunk.clear();
    chunk.u32(static_cast<std::uint32_t>(content.paraStyles.size()));
    for (const ParaStyle& p : content.paraStyles) {
        chunk.i32(p.lineSpacing);
        chunk.u8(static_cast<std::uint8_t>(p.alignment));
    }
    putChunk(w, "PSTY", chunk);

    chunk.clear();
    chunk.i32(content.layout.textWidth);
    chunk.i32(content.layout.leftMargin);
    chunk.i32(content.layout.rightMargin);
    chunk.i32(content.layout.bottomMargin);
    putChunk(w, "LAYT", chunk);

    chunk.clear();
    chunk.i32(content.topMargin);
    putChunk(w, "TMRG", chunk);

    // Leaving the chunk out is what says "no background"; a stored 0 is a colour like the others.
    if (content.background) {
        chunk.clear();
        chunk.u32(*content.background);
        putChunk(w, "BACK", chunk);
    }

    chunk.clear();
    putBlocks(chunk, content.blocks);
    putChunk(w, "BODY", chunk);
    return w.take();
}

bool read(std::string_view bytes, RichContent* out, std::string* error, const ContentLimits& limits)
{
    auto refuse = [error](std::string why) {
        if (error)
            *error = std::move(why);
        return false;
    };
    if (!hasMagic(bytes))
        return refuse("not a document of this program: documents of other programs cannot be read");
    ByteReader in(bytes);
    in.skip(kMagic.size());
    const int version = in.u16();
    // The reserved field is read only to step over it.
    in.u16();
    if (in.failed())
        return refuse("truncated header");
    if (version != kVersion)
        return refuse("document of a later version (" + std::to_string(version) + ")");

    RichContent content;
    // Serves two tests: a known tag met twice, and a body that never came.
    std::set<std::string> seen;
    while (!in.atEnd()) {
        const std::string tag = in.bytes(4);
        const std::uint32_t length = in.u32();
        if (in.failed())
            return refuse("truncated chunk header");
        if (length > in.remaining())
            return refuse("chunk \"" + tag + "\" longer than the file");
        // Taking the view moves `in` past the whole payload, so a chunk's decoder can neither run
        // into the next chunk nor leave the loop out of step by reading too little.
        const std::span<const std::uint8_t> payload = in.view(length);
        ByteReader chunk(payload);
        const bool known =
            tag == "TSTY" || tag == "PSTY" || tag == "LAYT" || tag == "TMRG" || tag == "BACK" || tag == "BODY";
        if (!known)
            continue;   // a chunk of a later version: skipped
        // Comes after the test for unknown tags, so those may repeat.
        if (!seen.insert(tag).second)
            return refuse("chunk \"" + tag + "\" appears twice");
        std::string why;
        if (tag == "TSTY") {
            if (!readTextStyles(chunk, &content.textStyles, &why))
                return refuse(why);
        } else if (tag == "PSTY") {
            if (!readParaStyles(chunk, &content.paraStyles, &why))
                return refuse(why);
        } else if (tag == "LAYT") {
            content.layout.textWidth = chunk.i32();
            content.layout.leftMargin = chunk.i32();
            content.layout.rightMargin = chunk.i32();
            content.layout.bottomMargin = chunk.i32();
        } else if (tag == "TMRG") {
            content.topMargin = chunk.i32();
        } else if (tag == "BACK") {
            content.background = chunk.u32();
        } else {
            // One budget serves the whole body: nested cells draw on it through the same Reader,
            // so the limits hold for the document and not for each table.
            ContentBudget budget(limits);
            Reader r{chunk, {}, &budget};
            if (!r.blocks(&content.blocks, 0))
                return refuse(r.why);
        }
        // Catches fixed-size chunks that are too short, such as a TMRG of 3 bytes.
        if (chunk.failed())
            return refuse("truncated chunk \"" + tag + "\"");
    }
    // Only the body is required; other absent chunks leave their defaults. As write() puts BODY
    // last, a file cut between two chunks gets through the loop and is caught here.
    if (!seen.count("BODY"))
        return refuse("no document body (the file is cut short)");
    std::string why;
    // Chunks may come in any order, so the content is judged as a whole only once they are all in.
    if (!validateContent(content, &why))
        return refuse(why);
    *out = std::move(content);
    return true;
}

} // namespace qm::rich::vmf
