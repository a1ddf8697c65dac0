#pragma once
// Running borders and the program background run from the record, without a
// window: what the editor's converters store back into a program record when
// the generation applies a program's or an area's border (lsbk_sudu,
// lsbk_fanshi, lsbk_hy -> LSBK_LSBK -> lsbk_yanse -> TBXItem75Click for the
// program; fenqu_lsbk_sudu, fenqu_lsbk_fanshi, fenqu_lsbk_hy ->
// fenqu_LSBK_LSBK -> fenqu_lsbk_yanse -> TBXItem219Click -> fenqu_biankuan
// for an area; bj_fanshi and bj_sudu for the background), and the pictures
// they draw: the four pieces the border panels around the screen panel show,
// the strip bitmaps and an area's bordered cell.
//
// The window's routines stay the entry points of the editor; they draw their
// pieces and cells through the same functions below. Nothing here touches a
// global or writes a file: the caller stores the globals it wants
// (ProgBorderWidth, BorderMask1/2) and saves the strips (saveProgramStrips,
// saveAreaStrips).
//
// State of the window that these functions fix as a freshly opened window has
// it (none of it can change a stored field or a pixel on the generation road):
// - lsbk_Image, the pattern the editor draws with, keeps its previous picture
//   when a name has no pattern family. Such a name always has thickness 0, so
//   the converters stop before drawing; here the pattern is always the
//   name's own picture.
// - The program colour submenu's icon decides tri-colour against rainbow. The
//   converters set it from the chosen item, and every item carries its own
//   colour's icon, so the chosen colour word decides.
// - The colour submenus' Tag and font colour (the palette entry shown) are
//   left as they were for a palette word without a valid index; nothing reads
//   them back.
// - fenqu_biankuan stores the colour only when the area has a cell on the
//   screen panel. On the generation road the area's cell has just been made,
//   so the colour is always stored here.

#include <cstdint>
#include <string_view>

#include <QImage>
#include <QSize>

#include "canvas/border_strips.h"
#include "model/records.h"

namespace qm::border {

// The four pictures of the program border panels: top and bottom pieces as
// wide as the screen panel's client area and `thickness` high, left and right
// pieces between them. Bottom and left are top and right turned by 180
// degrees.
struct PanelPieces {
    QImage top, bottom, left, right;
};

// Sizes of the top and the right border panel (bottom and left take the same)
// for a border of `thickness` around a screen of widthDots x heightDots LEDs,
// as tiaozhengxianshipingkongzhimianban and layoutScreenPanel lay them out:
// the drawn screen size (qm::cell::drawnScreenSize), the screen panel's size
// (qm::canvas::screenPanelSize) and its docked panels
// (qm::canvas::screenPanelLayout).
struct PanelSizes {
    QSize top, right;
};
PanelSizes programPanelSizes(int thickness, int screenWidthDots, int screenHeightDots);

// The pieces TBXItem75Click draws into panels of the given sizes: black, the
// pattern tiled along the top piece from its left edge, the pattern turned
// clockwise tiled down the right piece from its top, both at offset 0. A
// side of 0 or less gives a null piece.
PanelPieces programPanelPieces(const QImage& pattern, const StripColor& color, QSize top, QSize right);

// A program's running border run from its record.
struct ProgramBorderDrawing {
    // BorderHeight > 0: the pieces and strips are drawn (and the window
    // saves the strips); otherwise they are null and the window leaves its
    // panels' pictures and the strip files as they were.
    bool drawn = false;
    int thickness = 0;         // BorderHeight
    QImage pattern;            // the name's pattern picture (lit pixels red)
    StripColor color;
    PanelPieces pieces;        // as the border panels show them
    BorderStrips strips;       // programStrips, saved as {s}-{p}-S/X/Y/Z
    // The globals the window sets on the way (the caller decides whether to
    // store them): ProgBorderWidth after the screen panel was laid out (a
    // thickness above 1 becomes 0), and the classic generator's masks.
    int progBorderWidth = 0;
    BorderMasks masks;
};

// Stores into the program exactly what the window's program converters store
// during generation, in their order: BorderSpeed and BorderAction (the
// matching menu item's caption; an unknown word becomes medium speed and
// clockwise), BorderHeight from the pattern name (0 for none, 8, 4 or 1),
// BorderColor (the matching colour item's caption; a word containing "高级"
// stays as it is) only when the thickness is above 0, and BorderLength (0,
// 16, 8 or 8). The pieces are sized for the current screen of
// screenWidthDots x screenHeightDots LEDs.
ProgramBorderDrawing programBorderFromRecord(TjiemuProp& program, int screenWidthDots, int screenHeightDots);

// An area's running border run from its record.
struct AreaBorderDrawing {
    // AreaBorderHeight > 0: strips drawn (the window saves them as
    // {s}-{p}-{a}-S/X/Y/Z and redraws the cell); otherwise nothing is drawn.
    bool drawn = false;
    int thickness = 0;      // AreaBorderHeight
    int width = 0;          // the area's size the strips and the cell take
    int height = 0;
    int inset = 0;          // areaInset: where the content goes in the cell
    QImage pattern;
    StripColor color;
    BorderStrips strips;    // areaStrips
};

// The drawing fenqu_biankuan makes for an area of the given size and type
// with the given pattern and colour.
AreaBorderDrawing areaBorderDrawing(const QImage& pattern, const StripColor& color, int width, int height,
                                    int thickness, std::string_view areaType);

// The bordered cell picture of a drawn area border over the area's content
// (the editor's work picture): areaBorderCell on a black ground.
QImage borderedAreaCell(const AreaBorderDrawing& drawing, const QImage& content);

// Stores into area a of the program exactly what the window's area
// converters store, in their order: AreaBorderSpeed[a] and
// AreaBorderAction[a] when withSpeedAndAction (the older series' chain; the
// PN_ chain applies the pattern only), AreaBorderHeight[a] from the pattern
// name, AreaBorderColor[a] (as for the program) only when the thickness is
// above 0, and AreaBorderLength[a]. The window runs these only for an area
// whose stored AreaBorderHeight is above 0; the caller makes that choice.
// Throws std::out_of_range for an area slot outside 1..32.
AreaBorderDrawing areaBorderFromRecord(TjiemuProp& program, int a, bool withSpeedAndAction);

// What bj_fanshi and bj_sudu store: BackgroundMode becomes the matching
// entry of BgModeCaptions (an unknown word the first, "随机"), and
// BackgroundSpeed the matching speed word (an unknown word medium).
void normaliseBackgroundWords(TjiemuProp& program);

} // namespace qm::border
