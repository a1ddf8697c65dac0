// The controls of the word panel TW_Panel and their layout (the subtitle
// editor inside Panel33 is made and laid out with the panel's wiring).

#include "window/text/word_panel.h"
#include "window/panel_layout.h"
#include "window/text/word_panel_parts.h"

#include "platform/gbk.h"

void WordPanel::build()
{
    wordPanel->cmbFont = new qm::TComboBox("cmbFont", wordPanel->TW_Panel);
    wordPanel->CheckBox2 = new qm::TCheckBox("CheckBox2", wordPanel->TW_Panel);
    wordPanel->CheckBox2->setCaption(G("单行处理"));
    wordPanel->CheckBox9 = new qm::TCheckBox("CheckBox9", wordPanel->TW_Panel);
    wordPanel->CheckBox9->setCaption(G("对联效果"));
    wordPanel->Panel33 = new qm::TPanel("Panel33", wordPanel->TW_Panel);
    wordPanel->BitBtn1 = new qm::TButton("BitBtn1", wordPanel->TW_Panel);
    wordPanel->BitBtn1->setCaption(G("编辑"));
    wordPanel->Button7 = new qm::TButton("Button7", wordPanel->TW_Panel);
    wordPanel->Button7->setCaption(G("高级"));
    wordPanel->SpinEdit3 = new qm::TSpinEdit("SpinEdit3", wordPanel->TW_Panel);
}

void WordPanel::arrange()
{
    qm::window::layout::narrowNumbers(wordPanel->TW_Panel);
    wordPanel->Panel33->setFrameShape(QFrame::NoFrame);
    // The subtitle editor's controls are laid out inside Panel33 with it.
    qm::window::layout::Rows(wordPanel->TW_Panel)
        .span(wordPanel->Panel33)
        .row(static_cast<QWidget*>(nullptr), {wordPanel->BitBtn1, wordPanel->Button7});
}
