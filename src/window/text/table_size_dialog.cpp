/*
 * Builds the insert-table dialog and inserts the table it describes into a rich-text editor.
 * insertTableFromDialog refreshes the captions, shows the form modally and goes on only after OK.
 * The OK click is what hands the values over: it copies the boxes and both colours into the Table
 * globals, which the insertion then reads. Last, the new table's column widths are checked so that
 * narrow columns can still be typed in. The form keeps its entries between showings, including
 * colours picked before a Cancel.
 */
#include "window/text/table_size_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QTextTable>
#include <QVBoxLayout>

#include "model/globals.h"
#include "platform/gbk.h"
#include "platform/widgets/dialogs.h"

namespace {

// Filled by position in captionsFor, so the order here must match all three language lists; a
// member added in the middle shifts every text after it.
struct Captions {
    const char* window, *size, *columns, *rows, *widths, *outerWidth, *innerWidth, *colours, *outerColour,
        *innerColour, *ok, *cancel;
};

// 3 selects English and 2 traditional Chinese; any other value falls back to simplified.
const Captions& captionsFor(int language)
{
    static const Captions simplified{"插入表格", "表格大小", "列数(&C):", "行数(&R):", "表格边框宽度", "外边框", "内边框",
                                     "表格边框颜色", "外边框", "内边框", "确定(&O)", "取消(&C)"};
    static const Captions traditional{"插入表格", "表格大小", "列数(&C):", "行数(&R):", "表格邊框寬度", "外邊框", "内邊框",
                                      "表格邊框颜色", "外邊框", "内邊框", "确定(&O)", "取消(&C)"};
    static const Captions english{"Create Table", "Size", " columns(&C):", "Rows(&R):", "Border size", "Out Border Size",
                                  "In Border Size", "Color", "Out Border Color", "In Border Color", "OK(&O)", "Cancel(&C)"};
    return language == 3 ? english : language == 2 ? traditional : simplified;
}

// The limits are set before the value, so the starting value meets its final range.
qm::TSpinEdit* spin(const char* name, QWidget* parent, int low, int high, int value)
{
    auto* box = new qm::TSpinEdit(name, parent);
    box->setMinValue(low);
    box->setMaxValue(high);
    box->setValue(value);
    return box;
}

} // namespace

TF_TABLE_SIZE::TF_TABLE_SIZE(QWidget* parent) : TForm("F_TABLE_SIZE", parent)
{
    GroupBox1 = new qm::TGroupBox("GroupBox1", this);
    GroupBox2 = new qm::TGroupBox("GroupBox2", this);
    GroupBox3 = new qm::TGroupBox("GroupBox3", this);
    Label1 = new qm::TLabel("Label1", GroupBox1);
    Label2 = new qm::TLabel("Label2", GroupBox1);
    // Mind the numbering: SpinEdit2 holds the columns and SpinEdit1 the rows. Both start at 1, as
    // a table needs a cell, while the border widths below may be 0.
    SpinEdit2 = spin("SpinEdit2", GroupBox1, 1, 63, 2);
    SpinEdit1 = spin("SpinEdit1", GroupBox1, 1, 63, 2);
    Label3 = new qm::TLabel("Label3", GroupBox2);
    Label4 = new qm::TLabel("Label4", GroupBox2);
    SpinEdit3 = spin("SpinEdit3", GroupBox2, 0, 63, 1);
    SpinEdit4 = spin("SpinEdit4", GroupBox2, 0, 63, 1);
    Label5 = new qm::TLabel("Label5", GroupBox3);
    Label6 = new qm::TLabel("Label6", GroupBox3);
    Panel1 = new qm::TPanel("Panel1", GroupBox3);
    Panel2 = new qm::TPanel("Panel2", GroupBox3);
    for (qm::TPanel* panel : {Panel1, Panel2}) {
        panel->setFixedSize(48, 20);
        panel->setCursor(Qt::PointingHandCursor);
    }
    Panel1->OnMouseDown = [this](qm::Sender, qm::MouseButton, qm::ShiftState, int, int) { Panel1Click(); };
    Panel2->OnMouseDown = [this](qm::Sender, qm::MouseButton, qm::ShiftState, int, int) { Panel2Click(); };
    bok = new qm::TButton("bok", this);
    bok->setDefault(true);
    bok->OnClick = [this](qm::Sender s) { bokClick(s); };
    bcancel = new qm::TButton("bcancel", this);
    bcancel->OnClick = [this](qm::Sender) { setModalResult(qm::ModalResult::Cancel); };

    const auto pairGrid = [](QWidget* group, QWidget* l1, QWidget* c1, QWidget* l2, QWidget* c2) {
        auto* grid = new QGridLayout(group);
        grid->addWidget(l1, 0, 0);
        grid->addWidget(c1, 0, 1);
        grid->addWidget(l2, 1, 0);
        grid->addWidget(c2, 1, 1);
    };
    pairGrid(GroupBox1, Label1, SpinEdit2, Label2, SpinEdit1);
    // "(&C)" and "(&R)" are mnemonics: underlined, Alt+letter focuses the box.
    Label1->setBuddy(SpinEdit2);
    Label2->setBuddy(SpinEdit1);
    pairGrid(GroupBox2, Label3, SpinEdit3, Label4, SpinEdit4);
    pairGrid(GroupBox3, Label5, Panel1, Label6, Panel2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bok);
    buttons->addWidget(bcancel);
    auto* column = new QVBoxLayout(this);
    column->addWidget(GroupBox1);
    column->addWidget(GroupBox2);
    column->addWidget(GroupBox3);
    column->addLayout(buttons);
    // Both calls need every control to exist, so they come last.
    showColours();
    FormShow();
}

// Runs at construction and again before each showing, so a change of UILanguage since then is
// picked up.
void TF_TABLE_SIZE::FormShow()
{
    const Captions& c = captionsFor(UILanguage);
    setCaption(G(c.window));
    GroupBox1->setCaption(G(c.size));
    Label1->setCaption(G(c.columns));
    Label2->setCaption(G(c.rows));
    GroupBox2->setCaption(G(c.widths));
    Label3->setCaption(G(c.outerWidth));
    Label4->setCaption(G(c.innerWidth));
    GroupBox3->setCaption(G(c.colours));
    Label5->setCaption(G(c.outerColour));
    Label6->setCaption(G(c.innerColour));
    bok->setCaption(G(c.ok));
    bcancel->setCaption(G(c.cancel));
}

// Must follow every change of outer_ or inner_, as the panels do not track them.
void TF_TABLE_SIZE::showColours()
{
    Panel1->setStyleSheet(QStringLiteral("background: %1;").arg(qm::toQColor(outer_).name()));
    Panel2->setStyleSheet(QStringLiteral("background: %1;").arg(qm::toQColor(inner_).name()));
}

void TF_TABLE_SIZE::Panel1Click()
{
    // An empty result means no colour was chosen, and the old one stays. A chosen one lives in the
    // form until bokClick copies it to the globals.
    if (const auto chosen = qm::dialogs().colorDialog(outer_)) {
        outer_ = *chosen;
        showColours();
    }
}

void TF_TABLE_SIZE::Panel2Click()
{
    if (const auto chosen = qm::dialogs().colorDialog(inner_)) {
        inner_ = *chosen;
        showColours();
    }
}

// The only place here that writes the Table globals, so Cancel leaves the values of the last OK.
// They must be set before the modal result, on which insertTableFromDialog reads them.
void TF_TABLE_SIZE::bokClick(qm::Sender)
{
    TableRows = SpinEdit1->Value();
    TableColumns = SpinEdit2->Value();
    TableOuterBorderWidth = SpinEdit3->Value();
    TableInnerBorderWidth = SpinEdit4->Value();
    TableInnerBorderColor = inner_;
    TableOuterBorderColor = outer_;
    setModalResult(qm::ModalResult::Ok);
}

namespace qm::window {

// Returns false, with the editor untouched, unless the dialog ended with OK. The outer border
// becomes the table's border and the inner one that of its cells.
bool insertTableFromDialog(TF_TABLE_SIZE& dialog, qm::TRichViewEdit& editor, int cellPadding)
{
    dialog.FormShow();
    if (dialog.showModal() != qm::ModalResult::Ok)
        return false;
    qm::rich::TableLook look;
    look.borderWidth = TableOuterBorderWidth;
    look.borderColor = TableOuterBorderColor;
    look.cellBorderWidth = TableInnerBorderWidth;
    look.cellBorderColor = TableInnerBorderColor;
    look.cellPadding = cellPadding;
    look.firstColumnWidth = 45;
    editor.insertTable(TableRows, TableColumns, look);
    // currentTable is null when the caret is not inside a table; the width check is then skipped.
    if (QTextTable* table = editor.textCursor().currentTable())
        keepColumnsTypable(*table, editor.formatWidth());
    return true;
}

// Gives the columns without a fixed width a fixed one when their equal share of formatWidth would
// be too narrow. The table may then become wider than formatWidth.
void keepColumnsTypable(QTextTable& table, int formatWidth)
{
    QTextTableFormat format = table.format();
    QList<QTextLength> widths = format.columnWidthConstraints();
    // The list can be shorter than the table, or empty. The added entries have variable length and
    // so count as sharing columns.
    widths.resize(table.columns());
    // What one column takes besides its text: padding on both sides and a border.
    const int frame = static_cast<int>(2 * format.cellPadding() + format.border()) + 2;
    // Example: padding 2 and border 1 give a frame of 7. In a width of 200 with one fixed column
    // of 45, fixed is 52; nine other columns get (200 - 52) / 9 = 16 each, too narrow as soon as
    // kTypableColumn exceeds 9.
    int fixed = 0, shared = 0;
    for (const QTextLength& w : widths) {
        if (w.type() == QTextLength::FixedLength)
            fixed += static_cast<int>(w.rawValue()) + frame;
        else
            ++shared;
    }
    // The test for zero comes first because it also guards the division. If the fixed columns
    // already exceed the width, the share is not positive and the widths are set below.
    if (shared == 0 || (formatWidth - fixed) / shared >= kTypableColumn + frame)
        return;   // the columns sharing the width are wide enough
    for (QTextLength& w : widths) {
        if (w.type() != QTextLength::FixedLength)
            w = QTextLength(QTextLength::FixedLength, kTypableColumn + frame);
    }
    // format is a copy; the table changes only with setFormat.
    format.setColumnWidthConstraints(widths);
    table.setFormat(format);
}

} // namespace qm::window
