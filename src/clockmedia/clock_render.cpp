/*
 * Draws the dial, digital and countdown clocks into bitmaps and returns with them the live fields
 * for the record. Each render function builds its fonts, measures with them through CanvasMetrics,
 * lets a plan function place the texts, and draws the plan on a black picture. The Pn functions
 * also put glyph rows under the face in the saved picture, and the digital and dial ones update
 * the caller's weekday names first. In the dial functions the saved picture must be taken before
 * the hands are drawn, because drawing goes on in the face.
 */
#include "clockmedia/clock_render.h"

#include "clockmedia/clock_text.h"
#include "clockmedia/countdown_text.h"
#include "clockmedia/digital_layout.h"
#include "platform/gbk.h"

#include <algorithm>
#include <initializer_list>

namespace qm::clockarea {
namespace {

// Each side is raised to at least 1, because a QImage of zero or negative size is null and cannot
// be painted: 0 x 16 becomes 1 x 16. The fill is needed since a new QImage holds undefined pixels.
QImage blackPicture(int width, int height)
{
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    return image;
}

struct RoleColours {
    qm::TColor fixed = 0, date = 0, week = 0, time = 0, digits = 0;
    qm::TColor of(Role r) const
    {
        switch (r) {
        case Role::Fixed: return fixed;
        case Role::Date: return date;
        case Role::Week: return week;
        case Role::Time: return time;
        case Role::Digits: return digits;
        }
        return fixed;
    }
};

// Draws texts of the given roles in one font, each in its role's colour,
// without background.
void drawTexts(qm::Canvas& canvas, const std::vector<PlacedText>& texts, const qm::CanvasFont& font,
               const RoleColours& colours, std::initializer_list<Role> roles)
{
    canvas.Brush.Style = qm::BrushStyle::Clear;
    for (const PlacedText& t : texts) {
        // The role list lets one plan be drawn in several passes with different fonts, as the dial
        // does. A text whose role is in no pass is silently left out, so a new role must be added
        // to the callers' lists.
        if (std::find(roles.begin(), roles.end(), t.role) == roles.end())
            continue;
        if (isBlank(t.text))
            continue;   // a blank draws nothing on a clear brush
        // The colour has to follow the font: assigning the whole font afterwards would put its own
        // colour back over the role's.
        canvas.Font = font;
        canvas.Font.Color = colours.of(t.role);
        canvas.TextOut(t.x, t.y, t.text);
    }
}

// The glyph picture: the face on top, the rows under it.
QImage glyphPicture(const QImage& face, const GlyphPlan& plan, const qm::CanvasFont& font, const RoleColours& colours)
{
    // The size comes from the plan, so it must cover the face as well as the rows. The face goes
    // in at (0, 0), which keeps positions computed for the face valid in the combined picture.
    QImage image = blackPicture(plan.width, plan.height);
    qm::Canvas canvas(&image);
    canvas.Draw(0, 0, face);
    drawTexts(canvas, plan.rows, font, colours, {Role::Date, Role::Week, Role::Time, Role::Digits});
    return image;
}

// The size, texts and formats both clock faces take from their panel input.
template <class Face, class Input>
void takeCommonFields(Face& f, const Input& in)
{
    f.width = in.width;
    f.height = in.height;
    f.fixedText = in.fixedText;
    f.showDate = in.showDate;
    f.dateText = in.dateText;
    f.showWeek = in.showWeek;
    f.weekText = in.weekText;
    f.showTime = in.showTime;
    f.timeText = in.timeText;
    f.dateFormat = in.dateFormat;
    f.weekFormat = in.weekFormat;
    f.timeFormat = in.timeFormat;
}

DigitalFace digitalFace(const DigitalInput& in)
{
    DigitalFace f;
    takeCommonFields(f, in);
    f.multiLine = in.multiLine;
    f.Q = digitCell(in.sizeIndex);
    return f;
}

DialFace dialFace(const DialInput& in)
{
    DialFace f;
    takeCommonFields(f, in);
    f.mark369Size = in.mark369Size;
    // The digit cell follows the lines' size index, the size date, weekday and time are drawn in;
    // the fixed text has a size index of its own.
    f.Q = digitCell(in.linesSizeIndex);
    return f;
}

RoleColours dialColours(const DialInput& in)
{
    RoleColours c;
    c.fixed = in.fixedColor;
    c.date = in.dateColor;
    c.week = in.weekColor;
    c.time = in.timeColor;
    return c;
}

// The 61 mark passes (the last repeats 12 o'clock).
void drawMarks(qm::Canvas& canvas, const DialInput& in, const DialGeometry& g, int programBorder,
               const qm::CanvasFont& linesFont)
{
    for (int pos = 0; pos <= 60; ++pos) {
        const MarkKind kind = markKind(pos);
        // The minute settings are the default, and an hour or quarter position replaces all three
        // of them together.
        int shape = in.minuteMarkShape, size = in.minuteMarkSize;
        qm::TColor colour = in.minuteMarkColor;
        if (kind == MarkKind::Hour) {
            shape = in.hourMarkShape;
            size = in.hourMarkSize;
            colour = in.hourMarkColor;
        } else if (kind == MarkKind::Quarter) {
            shape = in.mark369Shape;
            size = in.mark369Size;
            colour = in.mark369Color;
        }
        canvas.Pen.Width = 0;
        canvas.Pen.Color = colour;
        // Set again for each position because a text mark leaves the brush clear, and the next
        // ellipse or rectangle would then come out unfilled.
        canvas.Brush.Style = qm::BrushStyle::Solid;
        canvas.Brush.Color = colour;
        for (const MarkShape& m : markShapes(pos, markPoint(g, pos, programBorder), shape, size)) {
            switch (m.kind) {
            case MarkShape::Kind::Ellipse: canvas.Ellipse(m.x1, m.y1, m.x2, m.y2); break;
            case MarkShape::Kind::Rect: canvas.Rectangle(m.x1, m.y1, m.x2, m.y2); break;
            case MarkShape::Kind::Text:
                canvas.Brush.Style = qm::BrushStyle::Clear;
                canvas.Font = linesFont;
                // Overrides the size in linesFont, so text marks keep size 9 whatever size the
                // date and time lines have.
                canvas.Font.Size = 9;
                canvas.Font.Color = colour;
                canvas.TextOut(m.x1, m.y1, m.text);
                break;
            }
        }
    }
}

void drawHands(qm::Canvas& canvas, const DialInput& in, const DialGeometry& g, const RenderEnv& env)
{
    // The offset is applied once, before the angles are taken, so all three hands show the same
    // shifted time.
    const ClockTime t = dialTime(ClockTime{env.now.hour, env.now.minute, env.now.second}, in.subtractOffset,
                                 in.offsetHours, in.offsetMinutes);
    struct Hand {
        int width;
        qm::TColor colour;
        double angle;
        double length;
    };
    const Hand hands[] = {
        {in.secondHandWidth, in.secondHandColor, secondAngle(t), 0.9},
        {in.minuteHandWidth, in.minuteHandColor, minuteAngle(t), 0.7},
        {in.hourHandWidth, in.hourHandColor, hourAngle(t), 0.5},   // last, over the others
    };
    for (const Hand& h : hands) {
        if (h.width <= 0)
            continue;
        const HandLine line = handLine(g, h.angle, h.length, env.place.programBorder);
        canvas.Pen.Width = h.width;
        canvas.Pen.Color = h.colour;
        // Each hand is two strokes from the centre, one to the tip and one to the tail. The second
        // MoveTo is needed because LineTo leaves the position at the tip.
        canvas.MoveTo(g.cx, g.cy);
        canvas.LineTo(line.tip.x, line.tip.y);
        canvas.MoveTo(g.cx, g.cy);
        canvas.LineTo(line.tail.x, line.tail.y);
    }
}

CountdownText countdownText(const CountdownInput& in, const RenderEnv& env)
{
    CountdownValues values;
    values.seconds = secondsBetween(env.now, in.target);
    // The prefix keeps its default until the current time is later than the target.
    if (isLater(env.now, in.target))
        values.prefix = overduePrefix(env.todayShort);
    values.shown = in.shown;
    values.withLabels = in.withLabels;
    values.labels = in.labels;
    values.generating = env.genMode == 9;
    return buildCountdownText(values);
}

CountdownFace countdownFace(const CountdownInput& in, const RenderEnv& env)
{
    CountdownFace f;
    f.width = in.width;
    f.height = in.height;
    f.twoLines = in.twoLines;
    f.fixedText = in.fixedText;
    f.Q = digitCell(in.sizeIndex);
    // The area's width travels beside the picture's because the two can differ: the picture may
    // have been narrowed by the area border on both sides.
    f.areaWidth = env.areaWidth;
    return f;
}

} // namespace

// Measuring draws nothing, so a picture of one dot is enough to give the canvas a device. The
// canvas takes the address of scratch_, so scratch_ must be declared before canvas_ in the class.
CanvasMetrics::CanvasMetrics(const qm::CanvasFont& font) : scratch_(1, 1, QImage::Format_RGB32), canvas_(&scratch_)
{
    canvas_.Font = font;
}

int CanvasMetrics::width(std::string_view gbk) const
{
    return canvas_.TextWidth(gbk);
}

int CanvasMetrics::height(std::string_view gbk) const
{
    return canvas_.TextHeight(gbk);
}

// The render functions pass colour 0, since drawTexts and drawMarks set the colour again before
// each text.
qm::CanvasFont clockFont(int fontIndex, int sizeIndex, qm::TColor color)
{
    qm::CanvasFont font;
    font.Name = clockFontName(fontIndex);
    font.Size = clockPointSize(sizeIndex);
    font.Color = color;
    return font;
}

RenderResult renderDigital(const DigitalInput& in, const RenderEnv& env)
{
    RenderResult r;
    r.face = blackPicture(in.width, in.height);
    const qm::CanvasFont font = clockFont(in.fontIndex, in.sizeIndex, 0);
    const CanvasMetrics metrics(font);
    // The plan is measured in the very font drawTexts uses below; with another one the placed
    // texts would no longer fit their positions.
    const ClockPlan plan = planDigital(digitalFace(in), metrics, env.place);
    qm::Canvas canvas(&r.face);
    drawTexts(canvas, plan.texts, font, RoleColours{in.fixedColor, in.dateColor, in.weekColor, in.timeColor, 0},
              {Role::Fixed, Role::Date, Role::Week, Role::Time});
    r.saved = r.face;
    r.fields = plan.fields;
    return r;
}

RenderResult renderDigitalPn(const DigitalInput& in, const RenderEnv& env, WeekdayNames& names)
{
    RenderResult r;
    r.face = blackPicture(in.width, in.height);
    // The 12-LED size is always drawn in "宋体".
    const qm::CanvasFont font = clockFont(in.sizeIndex == 0 ? 0 : in.fontIndex, in.sizeIndex, 0);
    const CanvasMetrics metrics(font);
    // The caller's names go in as the starting point and are replaced by the result, so a later
    // render can continue from them. This must come before clockGlyphs, which takes the updated
    // names.
    names = weekdayNamesFor(in.weekIndex, names);
    PnOptions options;
    options.cardSeries = env.cardSeries;
    options.cardFamily = env.cardFamily;
    options.browseMode = env.browseMode;
    const ClockPlan plan = planDigitalPn(digitalFace(in), options, metrics, env.place);
    const RoleColours colours{in.fixedColor, in.dateColor, in.weekColor, in.timeColor, 0};
    qm::Canvas canvas(&r.face);
    drawTexts(canvas, plan.texts, font, colours, {Role::Fixed, Role::Date, Role::Week, Role::Time});

    // One font draws all the rows, so the height of "9" serves for all three heights clockGlyphs
    // takes.
    const int h = metrics.height("9");
    r.saved = glyphPicture(r.face, clockGlyphs(r.face.width(), r.face.height(), h, h, h, names), font, colours);
    r.fields = plan.fields;
    return r;
}

RenderResult renderDial(const DialInput& in, const RenderEnv& env)
{
    RenderResult r;
    r.face = blackPicture(in.width, in.height);
    const qm::CanvasFont fixedFont = clockFont(in.fixedFontIndex, in.fixedSizeIndex, 0);
    const qm::CanvasFont linesFont = clockFont(in.linesFontIndex, in.linesSizeIndex, 0);
    // The two temporary measures end with this statement, so the plan must hold results only and
    // no reference to them.
    const DialPlan plan = planDial(dialFace(in), CanvasMetrics(fixedFont), CanvasMetrics(linesFont), env.place);
    const DialGeometry& g = plan.geometry;

    qm::Canvas canvas(&r.face);
    drawTexts(canvas, plan.texts, fixedFont, dialColours(in), {Role::Fixed});
    drawTexts(canvas, plan.texts, linesFont, dialColours(in), {Role::Date, Role::Week, Role::Time});
    // Marks come after the texts and so cover them where both meet.
    drawMarks(canvas, in, g, env.place.programBorder, linesFont);

    // The work bitmap never holds hands; the preview's copy shows them.
    r.saved = r.face.copy();
    drawHands(canvas, in, g, env);
    r.browseCopy = r.face;

    // The plan's fields are assigned whole, so the hand centre has to be added afterwards or it
    // would be lost.
    r.fields = plan.fields;
    const Pt centre = handCentreOlder(g, env.place.programBorder);
    r.fields.HandX = centre.x;
    r.fields.HandY = centre.y;
    return r;
}

RenderResult renderDialPn(const DialInput& in, const RenderEnv& env, WeekdayNames& names)
{
    RenderResult r;
    r.face = blackPicture(in.width, in.height);
    const qm::CanvasFont fixedFont = clockFont(in.fixedFontIndex, in.fixedSizeIndex, 0);
    const qm::CanvasFont linesFont = clockFont(in.linesFontIndex, in.linesSizeIndex, 0);
    const CanvasMetrics linesMetrics(linesFont);
    names = weekdayNamesFor(in.weekIndex, names);
    const DialPlan plan =
        planDialPn(dialFace(in), env.browseMode, CanvasMetrics(fixedFont), linesMetrics, env.place);
    const DialGeometry& g = plan.geometry;
    const RoleColours colours = dialColours(in);

    qm::Canvas canvas(&r.face);
    drawTexts(canvas, plan.texts, fixedFont, colours, {Role::Fixed});
    drawTexts(canvas, plan.texts, linesFont, colours, {Role::Date, Role::Week, Role::Time});
    drawMarks(canvas, in, g, env.place.programBorder, linesFont);

    const int h = linesMetrics.height("9");
    // The face is copied into the glyph picture at this point, so the hands drawn next appear in
    // the face but not in the saved picture.
    r.saved = glyphPicture(r.face, clockGlyphs(r.face.width(), r.face.height(), h, h, h, names), linesFont, colours);
    // A value of 1 or more leaves the hands out of the face; the hand centre below is stored
    // either way.
    if (env.dialHandsOff < 1)
        drawHands(canvas, in, g, env);

    r.fields = plan.fields;
    const int areaBorder = env.place.areaBorder;
    // The border is passed twice, as it is and as the inset the picture keeps off each side, which
    // starts at 2: a border of 1 gives 1 and 0, a border of 3 gives 3 and 3.
    const Pt centre = handCentrePn(g, env.place.programBorder, areaBorder, areaBorder >= 2 ? areaBorder : 0);
    r.fields.HandX = centre.x;
    r.fields.HandY = centre.y;
    return r;
}

RenderResult renderCountdown(const CountdownInput& in, const RenderEnv& env)
{
    RenderResult r;
    r.face = blackPicture(in.width, in.height);
    const qm::CanvasFont font = clockFont(in.fontIndex, in.sizeIndex, 0);
    const CountdownPlan plan =
        planCountdown(countdownFace(in, env), countdownText(in, env), CanvasMetrics(font), env.place);
    qm::Canvas canvas(&r.face);
    // Date, weekday and time colours stay 0 because this call draws the fixed text and the digits
    // only.
    drawTexts(canvas, plan.texts, font, RoleColours{in.fixedColor, 0, 0, 0, in.digitColor}, {Role::Fixed, Role::Digits});
    r.saved = r.face;
    r.fields = plan.fields;
    return r;
}

RenderResult renderCountdownPn(const CountdownInput& in, const RenderEnv& env)
{
    RenderResult r;
    r.face = blackPicture(in.width, in.height);
    const qm::CanvasFont font = clockFont(in.fontIndex, in.sizeIndex, 0);
    const CanvasMetrics metrics(font);
    const CountdownPlan plan =
        planCountdownPn(countdownFace(in, env), countdownText(in, env), env.browseMode, metrics, env.place);
    const RoleColours colours{in.fixedColor, 0, 0, 0, in.digitColor};
    qm::Canvas canvas(&r.face);
    drawTexts(canvas, plan.texts, font, colours, {Role::Fixed, Role::Digits});
    // The countdown has no weekday names to draw, so its rows need just the face's size and the
    // digit height.
    r.saved = glyphPicture(r.face, countdownGlyphs(r.face.width(), r.face.height(), metrics.height("9")), font, colours);
    r.fields = plan.fields;
    return r;
}

} // namespace qm::clockarea
