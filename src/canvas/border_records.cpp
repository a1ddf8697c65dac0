#include "canvas/border_records.h"

#include <algorithm>

#include "canvas/border_codes.h"
#include "canvas/border_choices.h"
#include "canvas/canvas_rules.h"
#include "canvas/cell_geometry.h"
#include "model/vocabulary.h"

namespace qm::border {
namespace {

// A panel picture: black, or null for a panel without width or height.
QImage blackPiece(QSize size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    return image;
}

// The colour a converter applies: the item of the stored word, its caption,
// and what that caption draws. Each item carries its own colour's icon, so
// the tri-colour and rainbow items draw their own cycles.
struct AppliedColor {
    StripColor color;
    bool palette = false;   // "高级": the stored word is kept
    const std::string* caption = nullptr;
};

AppliedColor applyColor(const std::string& storedWord)
{
    // A palette word without a usable index is drawn and stored as red.
    const ColorItem item = drawnColorItem(borderColorCaption(borderColorChoice(storedWord).item), storedWord);
    AppliedColor out;
    out.caption = &borderColorCaption(item);
    out.palette = item == ColorItem::Advanced;
    out.color = stripColorFor(*out.caption, storedWord);
    return out;
}

} // namespace

PanelSizes programPanelSizes(int thickness, int screenWidthDots, int screenHeightDots)
{
    const cell::ScreenSides sides = cell::drawnScreenSize(screenWidthDots, screenHeightDots);
    const canvas::ScreenPanelSize panel = canvas::screenPanelSize(sides.width, sides.height, thickness);
    const int t = std::max(0, thickness);
    const canvas::ScreenPanelLayout layout =
        canvas::screenPanelLayout(std::max(0, panel.width), std::max(0, panel.height), t, t, t, t);
    return {QSize(layout.top.width(), layout.top.height()), QSize(layout.right.width(), layout.right.height())};
}

PanelPieces programPanelPieces(const QImage& pattern, const StripColor& color, QSize top, QSize right)
{
    PanelPieces p;
    p.top = blackPiece(top);
    tileAlongX(p.top, pattern, color);
    p.bottom = turned180(p.top);
    p.right = blackPiece(right);
    tileAlongY(p.right, turnedClockwise(pattern), color, 0, 0, p.right.height());
    p.left = turned180(p.right);
    return p;
}

ProgramBorderDrawing programBorderFromRecord(TjiemuProp& program, int screenWidthDots, int screenHeightDots)
{
    // lsbk_sudu, lsbk_fanshi.
    program.BorderSpeed = speedCaption(speedChoice(program.BorderSpeed).item);
    program.BorderAction = modeCaption(borderModeChoice(program.BorderAction).item);

    // lsbk_hy -> LSBK_LSBK: the thickness, the masks and the screen panel.
    const PatternKind kind = patternKind(program.BorderName);
    ProgramBorderDrawing d;
    d.thickness = kind.thickness;
    d.masks = borderMasks(kind.thickness);
    program.BorderHeight = kind.thickness;
    const cell::ScreenSides sides = cell::drawnScreenSize(screenWidthDots, screenHeightDots);
    d.progBorderWidth = canvas::screenPanelSize(sides.width, sides.height, kind.thickness).progBorderWidth;

    if (kind.thickness != 0) {
        // lsbk_yanse -> TBXItem75Click. A name with a thickness has a pattern
        // family, so the family's sizes are the ones just stored.
        const AppliedColor applied = applyColor(program.BorderColor);
        applyFamilySizes(program.BorderName, program.BorderLength, program.BorderHeight);
        d.pattern = patternImageForName(program.BorderName);
        d.color = applied.color;
        if (!applied.palette)
            program.BorderColor = *applied.caption;
        const PanelSizes sizes = programPanelSizes(program.BorderHeight, screenWidthDots, screenHeightDots);
        d.pieces = programPanelPieces(d.pattern, d.color, sizes.top, sizes.right);
        d.strips = programStrips(d.pattern, d.color, program.BorderHeight);
        d.drawn = true;
    }
    // lsbk_hy, after the thickness routine.
    program.BorderLength = kind.length;
    return d;
}

AreaBorderDrawing areaBorderDrawing(const QImage& pattern, const StripColor& color, int width, int height,
                                    int thickness, std::string_view areaType)
{
    AreaBorderDrawing d;
    d.thickness = thickness;
    d.width = width;
    d.height = height;
    d.pattern = pattern;
    d.color = color;
    if (thickness <= 0)
        return d;
    d.drawn = true;
    d.inset = areaInset(areaType, thickness);
    d.strips = areaStrips(pattern, color, width, height, thickness);
    return d;
}

QImage borderedAreaCell(const AreaBorderDrawing& drawing, const QImage& content)
{
    return areaBorderCell(content, 0x000000, drawing.width, drawing.height, drawing.thickness, drawing.inset,
                          drawing.pattern, drawing.color);
}

AreaBorderDrawing areaBorderFromRecord(TjiemuProp& program, int a, bool withSpeedAndAction)
{
    // fenqu_lsbk_sudu, fenqu_lsbk_fanshi.
    if (withSpeedAndAction) {
        program.AreaBorderSpeed[a] = speedCaption(speedChoice(program.AreaBorderSpeed[a]).item);
        program.AreaBorderAction[a] = modeCaption(borderModeChoice(program.AreaBorderAction[a]).item);
    }

    // fenqu_lsbk_hy -> fenqu_LSBK_LSBK.
    const PatternKind kind = patternKind(program.AreaBorderName[a]);
    program.AreaBorderHeight[a] = kind.thickness;
    AreaBorderDrawing d;
    d.thickness = kind.thickness;
    if (kind.thickness != 0) {
        // fenqu_lsbk_yanse -> TBXItem219Click -> fenqu_biankuan.
        const AppliedColor applied = applyColor(program.AreaBorderColor[a]);
        if (!applied.palette)
            program.AreaBorderColor[a] = *applied.caption;
        d = areaBorderDrawing(patternImageForName(program.AreaBorderName[a]), applied.color, program.AreaWidth[a],
                              program.AreaHeight[a], kind.thickness, program.AreaType[a]);
    }
    // fenqu_lsbk_hy, after the thickness routine.
    program.AreaBorderLength[a] = kind.length;
    return d;
}

void normaliseBackgroundWords(TjiemuProp& program)
{
    // bj_fanshi: a word that names no entry applies the first item.
    const BgModeChoice mode = backgroundModeChoice(program.BackgroundMode);
    const int entry = mode.entry >= 1 && mode.entry <= BgModeCaptions.size() ? mode.entry : 1;
    program.BackgroundMode = BgModeCaptions[entry];
    // bj_sudu.
    program.BackgroundSpeed = speedCaption(speedChoice(program.BackgroundSpeed).item);
}

} // namespace qm::border
