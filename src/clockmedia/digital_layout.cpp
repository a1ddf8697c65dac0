/*
 * Turns a digital clock face and its font measurements into a list of placed texts and the
 * live-field values that go with them. Two planners do this: planDigital places each sample as one
 * string, while planDigitalPn splits date and time into cells and blanks the digits it draws. Both
 * add up half the size of each shown line, derive a start from the face's centre, and move a
 * cursor down or across. A line's fields are stored from the same cursor position as its text, so
 * the order of the steps is the order on screen.
 */
#include "clockmedia/digital_layout.h"

#include "clockmedia/clock_fields.h"
#include "clockmedia/clock_text.h"
#include "platform/gbk.h"

namespace qm::clockarea {
namespace {

// The text is a pointer into the DigitalFace, not a copy, so the face must outlive the list.
struct Line {
    Role role;
    const std::string* text;
};

// The order here is the order on screen: fixed, date, weekday, time. Only the fixed text is tested
// for being blank; the others follow their flags, so a shown line with empty text still counts as
// a line and takes its share of the gaps.
std::vector<Line> shownLines(const DigitalFace& f)
{
    std::vector<Line> lines;
    if (!isBlank(f.fixedText))
        lines.push_back({Role::Fixed, &f.fixedText});
    if (f.showDate)
        lines.push_back({Role::Date, &f.dateText});
    if (f.showWeek)
        lines.push_back({Role::Week, &f.weekText});
    if (f.showTime)
        lines.push_back({Role::Time, &f.timeText});
    return lines;
}

} // namespace

void placeInCells(std::vector<PlacedText>& out, Role role, const std::string& text, int x, int y, int s, int d,
                  bool raiseColons)
{
    // Walks the bytes as GBK, where a byte from 0x80 up opens a two-byte character. With s = 8, d
    // = 16 and x = 0, "5年" puts "5" at 0 and "年" at 8, and a further character would go to 24.
    for (std::size_t i = 0; i < text.size();) {
        const bool wide = static_cast<unsigned char>(text[i]) >= 0x80;
        // A lead byte left alone at the end is taken as one byte, so i stops exactly at the size;
        // it still advances by d.
        const std::size_t n = wide ? std::min<std::size_t>(2, text.size() - i) : 1;
        std::string ch = text.substr(i, n);
        // Only the one-byte colon matches; a two-byte colon keeps y.
        const int top = raiseColons && ch == ":" ? y - 1 : y;
        out.push_back(PlacedText{role, std::move(ch), x, top});
        x += wide ? d : s;
        i += n;
    }
}

ClockPlan planDigital(const DigitalFace& face, const TextMetrics& m, const ScreenPlace& place)
{
    ClockPlan plan;
    LiveFields& f = plan.fields;
    const int centreX = face.width / 2;
    const std::vector<Line> lines = shownLines(face);
    const int w9 = m.width("9");
    const int h9 = m.height("9");

    // Date and Time write the same digit cell with the same values, so it doesn't matter which
    // comes last. Each line keeps its own Y, and the fixed text stores nothing because it has no
    // live digits.
    auto storeLine = [&](Role role, const std::string& text, int x0, int y) {
        switch (role) {
        case Role::Date:
            f.DateDigitW = roundUp4(w9);
            f.DateDigitH = h9;
            f.DateY = y;
            storeOlderXs(f, LiveLine::Date, face.dateFormat, x0, y, face.Q, place);
            break;
        case Role::Week:
            // The weekday cell: the weekday text itself when stacked, a digit
            // when side by side.
            f.WeekDigitW = roundUp4(face.multiLine ? m.width(text) : w9);
            f.WeekDigitH = face.multiLine ? m.height(text) : h9;
            f.WeekY = y;
            storeOlderXs(f, LiveLine::Week, face.weekFormat, x0, y, face.Q, place);
            break;
        case Role::Time:
            f.DateDigitW = roundUp4(w9);
            f.DateDigitH = h9;
            f.TimeY = y;
            storeOlderXs(f, LiveLine::Time, face.timeFormat, x0, y, face.Q, place);
            break;
        default:
            break;
        }
    };

    if (face.multiLine) {
        const int n = static_cast<int>(lines.size());
        int S = 0;
        // Halving each height before adding drops the odd dot of every line: two lines of 15 give
        // 14, not 15.
        for (const Line& l : lines)
            S += m.height(*l.text) / 2;
        // Shares the free half height among n + 1 gaps and doubles the result, so the gap is even.
        // Height 64 with two 16-dot lines gives (32 - 16) / 3 * 2 = 10, with the lines at 10 and
        // 36. Lines taller than the face make the gap negative and overlap.
        const int gap = n == 0 ? 0 : (face.height / 2 - S) / (n + 1) * 2;
        int y = gap;
        for (const Line& l : lines) {
            const int x0 = centreX - m.width(*l.text) / 2;
            plan.texts.push_back(PlacedText{l.role, *l.text, x0, y});
            storeLine(l.role, *l.text, x0, y);
            y += m.height(*l.text) + gap;
        }
    } else {
        int S = 0;
        for (const Line& l : lines)
            S += m.width(*l.text) / 2;
        int x = face.width / 2 - S;
        const int c = face.height / 2;
        for (const Line& l : lines) {
            const int top = c - m.height(*l.text) / 2;
            plan.texts.push_back(PlacedText{l.role, *l.text, x, top});
            storeLine(l.role, *l.text, x, top);
            // The extra dot after a date or weekday is not part of S, so it pushes later lines
            // right without moving the start.
            const bool spaced = l.role == Role::Date || l.role == Role::Week;
            x += m.width(*l.text) + (spaced ? 1 : 0);
        }
    }
    return plan;
}

PnCells digitalCells(const PnOptions& options, int Q, const TextMetrics& m)
{
    // Below series 2 the cells depend on Q alone, so Q = 8 gives 8 and 16 whatever the font; from
    // series 2 on they are measured from the font.
    if (options.cardSeries < 2)
        return PnCells{Q, 2 * Q};
    return PnCells{roundUp4(m.width("A")), roundUp4(m.width(G("年")))};
}

std::string blankedDate(const std::string& dateText, int format, int cardFamily)
{
    std::string out = Redaiti(dateText);
    if (cardFamily >= 2)
        return out;
    // Each replacement is as long as what it replaces, so the character cells stay where they
    // were. The size tests keep the positions inside the string, and any other format number
    // leaves the date fully blanked.
    if (format >= 1 && format <= 4 && out.size() >= 2)
        out.replace(0, 2, "20");
    else if (format >= 5 && format <= 7 && out.size() >= 4)
        out.replace(out.size() - 4, 4, "20  ");
    return out;
}

ClockPlan planDigitalPn(const DigitalFace& face, const PnOptions& options, const TextMetrics& m,
                        const ScreenPlace& place)
{
    ClockPlan plan;
    LiveFields& f = plan.fields;
    const PnCells cells = digitalCells(options, face.Q, m);
    const int s = cells.s;
    const int d = cells.d;
    const bool browse = options.browseMode > 0;
    const int Y0 = place.pnY0();
    const int centreX = face.width / 2;

    // The digit cells go to the record on every render.
    f.DateDigitW = roundUp4(m.width("9"));
    f.DateDigitH = m.height("9");
    f.WeekDigitW = roundUp4(m.width(face.weekText));
    f.WeekDigitH = m.height(face.weekText);

    // The blanked strings are only drawn. Widths and heights below are measured on the original
    // samples, so blanking can't shift the layout.
    const std::string dateShown = blankedDate(face.dateText, face.dateFormat, options.cardFamily);
    const std::string weekShown = Redaiti(face.weekText);
    const std::string timeShown = Redaiti(face.timeText);

    // A shown line's fields. While browsing only the line's first X field is
    // written, relative to the picture (plus inset), and its row as is.
    auto storeLine = [&](LiveLine line, int formatNo, int x, int y, int inset) {
        // The references select a member of plan.fields, so assigning through them fills the plan
        // itself.
        std::optional<std::int32_t>& yField = line == LiveLine::Date ? f.DateY : line == LiveLine::Week ? f.WeekY : f.TimeY;
        if (browse) {
            yField = y;
            std::optional<std::int32_t>& first = line == LiveLine::Date ? f.YearX : line == LiveLine::Week ? f.WeekX : f.HourX;
            first = x + inset;
            return;
        }
        yField = Y0 + y;
        storePnXs(f, line, formatNo, x, y, s, d, place);
    };

    const bool fixedShown = !isBlank(face.fixedText);
    if (face.multiLine) {
        const std::vector<Line> lines = shownLines(face);
        const int n = static_cast<int>(lines.size());
        int S = 0;
        for (const Line& l : lines)
            S += m.height(*l.text) / 2;
        // Unlike planDigital, this divides the whole free height, so the gap can be odd: height 66
        // with two 16-dot lines gives 34 / 3 = 11, where planDigital gets 10.
        const int gap = n == 0 ? 0 : n == 1 ? face.height / 2 - S : (face.height - 2 * S) / (n + 1);
        int y = gap;
        const int inset = place.areaBorder;
        if (fixedShown) {
            plan.texts.push_back(PlacedText{Role::Fixed, face.fixedText, centreX - m.width(face.fixedText) / 2, y});
            y += m.height(face.fixedText) + gap;
        }
        if (face.showDate) {
            // One snapped start serves both the drawing and the stored field, which keeps the live
            // digits over their blanked places. The weekday is one string and is not snapped.
            const int startX = align4(centreX - cellWidth(face.dateText, s, d) / 2);
            if (!browse)
                placeInCells(plan.texts, Role::Date, dateShown, startX, y, s, d, false);
            storeLine(LiveLine::Date, face.dateFormat, startX, y, inset);
            // The row advances while browsing too, although nothing live is drawn, so the later
            // lines keep the same y in both modes.
            y += m.height(face.dateText) + gap;
        }
        if (face.showWeek) {
            const int x0 = centreX - cellWidth(face.weekText, s, d) / 2;
            if (!browse)
                plan.texts.push_back(PlacedText{Role::Week, weekShown, x0, y});
            storeLine(LiveLine::Week, face.weekFormat, x0, y, inset);
            y += m.height(face.weekText) + gap;
        }
        if (face.showTime) {
            const int startX = align4(centreX - cellWidth(face.timeText, s, d) / 2);
            if (!browse)
                placeInCells(plan.texts, Role::Time, timeShown, startX, y, s, d, true);
            storeLine(LiveLine::Time, face.timeFormat, startX, y, inset);
        }
    } else {
        int S = 0;
        if (fixedShown)
            S += m.width(face.fixedText) / 2;
        if (face.showDate)
            S += cellWidth(face.dateText, s, d) / 2;
        if (face.showWeek)
            S += cellWidth(face.weekText, s, d) / 2;
        if (face.showTime)
            S += cellWidth(face.timeText, s, d) / 2;
        int x = face.width / 2 - S;
        const int c = face.height / 2;
        if (fixedShown) {
            plan.texts.push_back(PlacedText{Role::Fixed, face.fixedText, x, c - m.height(face.fixedText) / 2});
            x += m.width(face.fixedText);
        }
        if (face.showDate) {
            // Only startX is snapped; x itself advances unsnapped, so rounding in the date does
            // not carry over to the weekday and time.
            const int startX = align4(x);
            const int top = c - m.height(face.dateText) / 2;
            if (!browse)
                placeInCells(plan.texts, Role::Date, dateShown, startX, top, s, d, false);
            storeLine(LiveLine::Date, face.dateFormat, startX, top, 0);
            x += m.width(face.dateText) + 1;
        }
        if (face.showWeek) {
            const int top = c - m.height(face.weekText) / 2;
            if (!browse)
                plan.texts.push_back(PlacedText{Role::Week, weekShown, x, top});
            storeLine(LiveLine::Week, face.weekFormat, x, top, 0);
            x += m.width(face.weekText) + 1;
        }
        if (face.showTime) {
            const int startX = align4(x);
            const int top = c - m.height(face.timeText) / 2;
            if (!browse)
                placeInCells(plan.texts, Role::Time, timeShown, startX, top, s, d, true);
            storeLine(LiveLine::Time, face.timeFormat, startX, top, 0);
        }
    }
    return plan;
}

} // namespace qm::clockarea
