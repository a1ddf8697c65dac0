#pragma once
// The word panel TW_Panel of the picture-text-table, image-text and
// subtitle areas: the rich-text editors, the font lists, spacings, the
// colour menu and the editor buttons.
// The window makes the holder TW_Panel (createControls); WordPanel's build()
// and connect() make the rest. The window holds them
// (MainFormParts::wordPanel) and the widgets belong to it.

#include "platform/widgets/controls.h"
#include "platform/widgets/menus.h"

namespace qm {
class TColorPalette;
}
namespace qm {
class TRichViewEdit;
}

struct WordPanelParts {
    // on Panel1
    qm::TPanel* TW_Panel = nullptr;

    // on TW_Panel
    qm::TComboBox* cmbFont = nullptr;
    qm::TCheckBox* CheckBox2 = nullptr, *CheckBox9 = nullptr;
    qm::TPanel* Panel33 = nullptr;
    qm::TButton* BitBtn1 = nullptr, *Button7 = nullptr;
    qm::TSpinEdit* SpinEdit3 = nullptr;

    qm::TRichViewEdit* RichViewEdit2 = nullptr;   // the subtitle editor of the panel
    qm::TRichViewEdit* RichViewEdit1 = nullptr;   // hidden: image-text documents for yuelan
    qm::TButton* ToolButton11 = nullptr, *ToolButton1 = nullptr, *ToolButton2 = nullptr;
    qm::TComboBox* cmbFontSize = nullptr;
    qm::TSpinEdit* SpinEdit5 = nullptr;
    qm::TTBXToolbar* RichFormatBar = nullptr;
    qm::TTBXSubmenuItem* TBXSubmenuItem55 = nullptr, *TBXSubmenuItem74 = nullptr;
    qm::TTBXItem* TBXItem181 = nullptr, *TBXItem182 = nullptr, *TBXItem183 = nullptr, *TBXItem275 = nullptr, *TBXItem276 = nullptr, *TBXItem277 = nullptr;
    qm::TTBXItem* TBXItem278 = nullptr;
    qm::TColorPalette* TBXColorPalette19 = nullptr;
};
