#pragma once
// The renderers the editor installs: text and clock areas through their
// subsystems; rich text and media stay missing until those are built.

#include "mainwindow/area_renderers.h"

class EditorRenderers : public AreaRenderers {
public:
    void attach(TMAINForm& form) override;
    void text_bmp_out(TMAINForm& form, int unused) override;
    void shizhonggonggongchuli(TMAINForm& form) override;
    bool rendersText() const override { return true; }
    bool rendersClocks() const override { return true; }
};
