#pragma once
// The static preview of the area view and the dynamic preview of a program:
// the menu "信息预览" and its two commands.

#include "window/panel_base.h"

namespace qm::generate {
struct PreviewGeneration;
}

class ScreenPanel;
class WordPanel;
struct MainFormParts;

class PreviewCommands : public PanelBase {
public:
    PreviewCommands(WindowHost& windowHost, MainFormParts& window);

    // The menu "信息预览" before the help menu, and its items.
    void connect();

    // "分区静态预览": the area view's picture in the static preview TForm9.
    void TBXItem130Click(qm::Sender sender);
    // "节目动态预览": the dynamic preview window TF_BROWSE for the current
    // program, modal. Its generation carries its own flags; the editor's
    // mode flags are not touched.
    void TBXItem15Click(qm::Sender sender);
    // Program n of the current screen generated for the dynamic preview:
    // the preview copies of its pictures and the preview file. The editor's
    // records, flags, controller series and view stay as they are; raises
    // with the reason when the generation is refused.
    qm::generate::PreviewGeneration Tbrowse(int n);

protected:
    // The panels it calls.
    struct Panels {
        std::unique_ptr<ScreenPanel>& screen;
        std::unique_ptr<WordPanel>& word;
    } panels;
};
