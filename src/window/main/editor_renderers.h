#pragma once
// The renderers the editor installs: text, rich-text and clock areas
// through their subsystems, pictures, animations and the program background
// through the media steps.

#include "window/area_renderers.h"

class EditorRenderers : public AreaRenderers {
public:
    void text_bmp_out(TMAINForm& form, int unused) override;
    void wordedit_toolbar(TMAINForm& form, int kind) override;
    void shizhonggonggongchuli(TMAINForm& form) override;
    void jmbj_jmbj(TMAINForm& form, int mode) override;
    bool mediaSteps(TMAINForm& form, TCellBmp* cell) override;
};
