#pragma once
// The renderers the editor installs: text, rich-text and clock areas
// through their subsystems, pictures, animations and the program background
// through the media steps.

#include "window/area_renderers.h"

struct MainFormPanels;

class EditorRenderers : public AreaRenderers {
public:
    explicit EditorRenderers(MainFormPanels& panels) : panels_(panels) {}

    void text_bmp_out(WindowHost& host, int unused) override;
    void wordedit_toolbar(WindowHost& host, int kind) override;
    void shizhonggonggongchuli(WindowHost& host) override;
    void jmbj_jmbj(WindowHost& host, int mode) override;
    bool mediaSteps(WindowHost& host, TCellBmp* cell) override;

private:
    MainFormPanels& panels_;
};
