#pragma once
// The insert-table dialog "插入表格": size, border widths and border colours
// of a new table. One dialog lives as long as the main window and is never
// reset, so each use starts with the values of the previous one (also
// after a cancel). Confirming stores the values in the Table* globals.

#include "platform/widgets/controls.h"
#include "platform/widgets/rich_edit.h"

class QTextTable;

class TF_TABLE_SIZE : public qm::TForm {
public:
    explicit TF_TABLE_SIZE(QWidget* parent = nullptr);

    // Sets the captions for the language in force (UILanguage 1, 2, 3).
    void FormShow();
    void Panel1Click();   // outer border colour
    void Panel2Click();   // inner border colour
    void bokClick(qm::Sender sender);

    qm::TGroupBox* GroupBox1 = nullptr, *GroupBox2 = nullptr, *GroupBox3 = nullptr;
    qm::TLabel* Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
              *Label6 = nullptr;
    qm::TSpinEdit* SpinEdit2 = nullptr;   // columns
    qm::TSpinEdit* SpinEdit1 = nullptr;   // rows
    qm::TSpinEdit* SpinEdit3 = nullptr;   // outer border width
    qm::TSpinEdit* SpinEdit4 = nullptr;   // inner border width
    qm::TPanel* Panel1 = nullptr;         // outer border colour
    qm::TPanel* Panel2 = nullptr;         // inner border colour
    qm::TButton* bok = nullptr, *bcancel = nullptr;


private:
    void showColours();
    qm::TColor outer_ = 0x0000FF;
    qm::TColor inner_ = 0x0000FF;
};

namespace qm::window {

// The narrowest column an operator can type into: one LED character.
inline constexpr int kTypableColumn = 16;

// Columns that share the text width would get less than kTypableColumn in
// an area this narrow: each of them gets kTypableColumn instead, and the
// table grows wider than the area (as a long word does).
void keepColumnsTypable(QTextTable& table, int formatWidth);

// Shows the dialog; when the operator confirms, the table the globals now
// describe, with the window's cell padding (0 in the basic editor, 4 in the
// advanced one), is inserted at the editor's caret. False when cancelled.
bool insertTableFromDialog(TF_TABLE_SIZE& dialog, qm::TRichViewEdit& editor, int cellPadding);

} // namespace qm::window
