#pragma once
// The renderers of other subsystems that the editor calls for an area: plain
// text, rich text, clocks and countdowns, the program background view and
// the media steps of picture and animation areas. The main window reaches
// them only through this interface, which also lets the window folders below
// the text and clock folders render an area. The window holds the editor's
// renderers (EditorRenderers) from its construction. The base class renders
// nothing: the area keeps a black work bitmap of its size and its cell shows
// only its caption; tests install it where the pictures do not matter.

#include "model/render_chain.h"

class WindowHost;
class TCellBmp;

class AreaRenderers {
public:
    virtual ~AreaRenderers() = default;

    // Plain multi-line and single-line text of the current area.
    virtual void text_bmp_out(WindowHost& form, int unused);
    // Subtitle, image-text and picture-text-table areas (kind 2, 1, 0).
    virtual void wordedit_toolbar(WindowHost& form, int kind);
    // Dial clock, digital clock and countdown of the current area.
    virtual void shizhonggonggongchuli(WindowHost& form);
    // The program background view of the current program.
    virtual void jmbj_jmbj(WindowHost& form, int mode);
    // Picture, animation and colourful-text areas; true when the cell got
    // its thumbnail.
    virtual bool mediaSteps(WindowHost& form, TCellBmp* cell);

protected:
    // What a missing renderer leaves: a black work bitmap of the current
    // area's size under its work-bitmap name.
    static void writeBlankWorkBitmap(WindowHost& form);
};
