// The image-text editor windows. The page arithmetic and painting live in
// rich_pages, the files in the document layer; the handlers here gather
// the controls' values, call those and show the result.
#include "window/text/image_text_editor.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QSplitter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <system_error>

#include "clockmedia/media_area_rules.h"
#include "model/globals.h"
#include "model/stored_names.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/file_kind.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/gui/fonts.h"
#include "platform/richtext/document_file.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/file_refusal.h"
#include "platform/work_bitmaps.h"
#include "text/rich_pages.h"
#include "window/text/table_size_dialog.h"

namespace fs = std::filesystem;

namespace {

// Captions and prompts are written in this source as UTF-8, while the controls and the stored
// names take GBK, so literals with Chinese text pass through here first.
std::string G(const char* utf8) { return qm::gbk::fromUtf8(utf8); }

// Area numbers count from 1, so slot 0 of the per-area arrays is not reached through this check.
// With CurAreaNo at 0 or at kAreaSlots + 1 there is no current area, and code that indexes those
// arrays has to test this first.
bool imageAreaInRange() { return CurAreaNo >= 1 && CurAreaNo <= kAreaSlots; }

// Gives a writable reference to the current area's stored document name, so assigning to the
// result changes the program itself. Without a current area the caller gets a shared dummy string,
// emptied again on each such call, so a name written there does not last.
std::string& areaFile()
{
    static std::string none;
    if (!imageAreaInRange())
        return none = {};
    return currentProgram().AreaFile[CurAreaNo];
}

fs::path hostOf(const std::string& storedGbk) { return qm::paths::fromStored(storedGbk); }

} // namespace

// A one-line prompt. The buttons do no more than end the modal loop with Ok or Cancel; the caller
// reads Edit1 afterwards, while the window object still exists. OK is the default button, so Enter
// accepts the text.
TextQuery::TextQuery(const std::string& captionGbk, const std::string& promptGbk, QWidget* parent)
    : TForm("TextQuery", parent)
{
    setCaption(captionGbk);
    auto* layout = new QVBoxLayout(this);
    Label1 = new qm::TLabel("Label1", this);
    Label1->setCaption(promptGbk);
    Edit1 = new qm::TEdit("Edit1", this);
    auto* buttons = new QHBoxLayout;
    bok = new qm::TButton("bok", this);
    bok->setCaption(G("确定(&O)"));
    bok->setDefault(true);
    bok->OnClick = [this](qm::Sender) { setModalResult(qm::ModalResult::Ok); };
    bcancel = new qm::TButton("bcancel", this);
    bcancel->setCaption(G("取消(&C)"));
    bcancel->OnClick = [this](qm::Sender) { setModalResult(qm::ModalResult::Cancel); };
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    buttons->addWidget(bok);
    buttons->addWidget(bcancel);
    layout->addLayout(buttons);
}

// Basic and Advanced share this class, and variant_ decides what gets built, so it has to be set
// before buildControls asks advanced(). The table dialog is held by reference and must outlive the
// window. handBack may be empty; FormCloseQuery tests it before the call.
TImageTextEditor::TImageTextEditor(Variant variant, TF_TABLE_SIZE& tableDialog, std::function<void()> handBack,
                                   QWidget* parent)
    : TForm(variant == Variant::Basic ? "Form3" : "Form5", parent), variant_(variant), tableDialog_(tableDialog),
      handBack_(std::move(handBack))
{
    // Controls come before menus: buildMenus fills the menu bar made here and looks at findButton
    // to decide whether the edit menu gets its search entries.
    buildControls();
    buildMenus();
    PageImagePending = 0;
    if (advanced())
        setCaption(G("高级图文混合编辑"));
}

TImageTextEditor::~TImageTextEditor() = default;

// Makes one clickable item that runs the given action and ignores the sender. With a null bar the
// item is put on no toolbar, which is how buildMenus obtains its menu entries.
qm::TTBXItem* TImageTextEditor::command(qm::TTBXToolbar* bar, const std::string& captionGbk,
                                       std::function<void()> run)
{
    auto* item = new qm::TTBXItem({}, captionGbk, this);
    item->OnClick = [run = std::move(run)](qm::Sender) { run(); };
    if (bar)
        bar->add(item);
    return item;
}

void TImageTextEditor::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MainMenu1 = new QMenuBar(this);
    layout->setMenuBar(MainMenu1);

    mainToolbar = new qm::TTBXToolbar("Main", this);
    formatToolbar = new qm::TTBXToolbar("Formatting", this);
    tableToolbar = new qm::TTBXToolbar("Table", this);
    fontToolbar = new qm::TTBXToolbar("Font", this);
    for (auto* bar : {mainToolbar, formatToolbar, tableToolbar, fontToolbar})
        layout->addWidget(bar);

    RichViewEdit1 = new qm::TRichViewEdit("RichViewEdit1");
    RichViewEdit1->OnChange = [this](qm::Sender) { RichViewEdit1Change(); };
    RichViewEdit1->OnCurTextStyleChanged = [this](qm::Sender) { RichViewEdit1CurTextStyleChanged(); };
    // Supplies the spacing for ApplyParaStyleConversion, read from SpinEdit1 at the moment of
    // conversion. SpinEdit1 is created further down, so no conversion may be started before that
    // point.
    RichViewEdit1->OnParaStyleConversion = [this](qm::Sender, qm::rich::ParaStyle& style, int) {
        style.lineSpacing = SpinEdit1->Value();
    };
    ScrollBox2 = new QScrollArea;
    // The scroll area is left at Qt's default of not resizing its widget, so the editor keeps the
    // size it is given. The width set in prepareImageTextEditor and enlarged in showWholeWidth
    // depends on that; a wide document scrolls instead of being squeezed.
    ScrollBox2->setWidget(RichViewEdit1);
    ScrollBox2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    RichViewEdit1->resize(200, 240);

    Image1 = new qm::TImage("Image1");
    // Stretching makes the picture fill whatever size Image1 has, so zoomClick can enlarge the
    // preview by resizing the widget, without painting the document again.
    Image1->setStretch(true);
    ScrollBox1 = new QScrollArea;
    ScrollBox1->setWidget(Image1);
    ScrollBox1->setBackgroundRole(QPalette::Mid);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(ScrollBox2);
    splitter->addWidget(ScrollBox1);
    layout->addWidget(splitter, 1);

    StatusBar1 = new qm::TStatusBar("StatusBar1", this, 3);
    StatusBar1->setPanelWidth(0, 100);
    StatusBar1->setPanelWidth(1, 50);
    StatusBar1->setPanelWidth(2, 100);
    layout->addWidget(StatusBar1);

    // The font toolbar: font, size, line spacing and top offset.
    cmbFont = new qm::TComboBox("cmbFont", nullptr, qm::TComboBox::Style::DropDown);
    cmbFont->setMaxVisibleItems(20);
    cmbFont->setItems(qm::screenFontNames());
    // A combo box's default completer would finish a half-typed entry, turning a typed 1 into 10,
    // for instance. Without it the text stays exactly as typed until the handler checks it.
    cmbFont->setCompleter(nullptr);
    cmbFontSize = new qm::TComboBox("cmbFontSize", nullptr, qm::TComboBox::Style::DropDown);
    cmbFontSize->setCompleter(nullptr);
    std::vector<std::string> sizes;
    // The list runs from 8 to 72 in the advanced window, 65 entries, and from 9 to 72 in the basic
    // one, 64 entries. It is an offer and no limit: cmbFontSize1Click takes any typed whole number
    // from 1 up.
    for (int size = advanced() ? 8 : 9; size <= 72; ++size)
        sizes.push_back(std::to_string(size));
    cmbFontSize->setItems(sizes);
    if (advanced()) {
        cmbFontSize->setItemIndex(0);
        cmbFontSize->setText("8");
    } else {
        cmbFontSize->setText("12");
    }
    // The font and size boxes act on a pick from the list and when the
    // operator leaves the typed text (or presses Enter), not on each key.
    for (qm::TComboBox* box : {cmbFont, cmbFontSize}) {
        const bool font = box == cmbFont;
        const auto run = [this, font] {
            qm::guardedDispatch([this, font] { font ? cmbFontClick() : cmbFontSize1Click(); });
        };
        QObject::connect(box, &QComboBox::activated, this, run);
        QObject::connect(box->lineEdit(), &QLineEdit::editingFinished, this, run);
    }
    Label1 = new qm::TLabel("Label1");
    Label1->setCaption(G("行距"));
    SpinEdit1 = new qm::TSpinEdit("SpinEdit1");
    SpinEdit1->setMinValue(50);
    SpinEdit1->setMaxValue(600);
    SpinEdit1->setSingleStep(5);
    // The starting value is set before OnChange is attached, so building the window does not start
    // a paragraph conversion. SpinEdit2 below follows the same order.
    SpinEdit1->setValue(100);
    SpinEdit1->OnChange = [this](qm::Sender) { SpinEdit1Change(); };
    Label2 = new qm::TLabel("Label2");
    Label2->setCaption(G("下移"));
    SpinEdit2 = new qm::TSpinEdit("SpinEdit2");
    SpinEdit2->setMinValue(-2);
    SpinEdit2->setMaxValue(64);
    SpinEdit2->setValue(0);
    SpinEdit2->OnChange = [this](qm::Sender) { SpinEdit2Change(); };
    for (QWidget* w : std::initializer_list<QWidget*>{cmbFont, cmbFontSize, Label1, SpinEdit1, Label2, SpinEdit2})
        fontToolbar->addWidget(w);
    // Key presses go to the line edit inside a spin box rather than to the box itself, so the
    // filter has to sit on both. eventFilter recognises the inner edit by its parent.
    for (qm::TSpinEdit* spin : {SpinEdit1, SpinEdit2}) {
        spin->installEventFilter(this);
        for (QLineEdit* edit : spin->findChildren<QLineEdit*>())
            edit->installEventFilter(this);
    }

    // The main toolbar.
    ToolButton11 = command(mainToolbar, G("新建"), [this] { ToolButton11Click(); });
    ToolButton1 = command(mainToolbar, G("打开"), [this] { ToolButton1Click(); });
    ToolButton2 = command(mainToolbar, G("保存"), [this] { ToolButton2Click(); });
    if (advanced()) {
        findButton = command(mainToolbar, G("查找"), [this] {
            if (auto text = askText(G("查找")))
                findText(*text);
        });
        replaceButton = command(mainToolbar, G("替换"), [this] {
            // Two prompts in a row: cancelling either one leaves the document alone. An empty
            // second answer is not a cancel; it replaces the matches with nothing, which deletes
            // them.
            auto text = askText(G("查找"));
            if (!text)
                return;
            if (auto by = askText(G("替换为")))
                replaceAll(*text, *by);
        });
    }
    command(mainToolbar, G("剪切"), [this] { RichViewEdit1->cut(); });
    command(mainToolbar, G("复制"), [this] { RichViewEdit1->copy(); });
    command(mainToolbar, G("粘贴"), [this] { RichViewEdit1->paste(); });
    command(mainToolbar, G("撤销"), [this] { RichViewEdit1->undo(); });
    command(mainToolbar, G("重做"), [this] { RichViewEdit1->redo(); });
    command(mainToolbar, G("插入图片"), [this] { insertPictureClick(); });
    ToolButton64 = command(mainToolbar, G("插入表格"), [this] { ToolButton64Click(); });
    ToolButton64->setHint(G("插入表格"));
    command(mainToolbar, G("显示特殊字符"), [this] {
        QTextOption option = RichViewEdit1->document()->defaultTextOption();
        // Exclusive-or flips the two display flags and keeps the other option flags. As both are
        // flipped together, they stay in step if they started equal, and a second click restores
        // the first state.
        option.setFlags(option.flags() ^ QTextOption::ShowTabsAndSpaces ^ QTextOption::ShowLineAndParagraphSeparators);
        RichViewEdit1->document()->setDefaultTextOption(option);
    });
    ToolButton12 = command(mainToolbar, G("阅览编辑"), [this] { ToolButton12Click(); });
    ToolButton13 = command(mainToolbar, G("关闭编辑"), [this] { close(); });

    // The formatting toolbar.
    command(formatToolbar, G("粗体"), [this] { RichViewEdit1->applyBold(!RichViewEdit1->CurTextStyle().bold); });
    command(formatToolbar, G("斜体"), [this] { RichViewEdit1->applyItalic(!RichViewEdit1->CurTextStyle().italic); });
    command(formatToolbar, G("下划线"),
            [this] { RichViewEdit1->applyUnderline(!RichViewEdit1->CurTextStyle().underline); });
    command(formatToolbar, G("删除线"),
            [this] { RichViewEdit1->applyStrikeOut(!RichViewEdit1->CurTextStyle().strikeOut); });
    command(formatToolbar, G("增大字号"),
            [this] { RichViewEdit1->applyFontSize(RichViewEdit1->CurTextStyle().size + 1); });
    // The size stops at 1, so repeated clicks cannot bring it to zero or below: 2 becomes 1, and 1
    // stays 1.
    command(formatToolbar, G("减小字号"),
            [this] { RichViewEdit1->applyFontSize(std::max(RichViewEdit1->CurTextStyle().size - 1, 1)); });
    command(formatToolbar, G("字颜色"), [this] { textColourClick(); });
    command(formatToolbar, G("减少缩进"), [this] { RichViewEdit1->changeIndent(-1); });
    command(formatToolbar, G("增加缩进"), [this] { RichViewEdit1->changeIndent(1); });
    command(formatToolbar, G("左对齐"), [this] { RichViewEdit1->applyAlignment(qm::rich::Alignment::Left); });
    command(formatToolbar, G("居中"), [this] { RichViewEdit1->applyAlignment(qm::rich::Alignment::Center); });
    command(formatToolbar, G("右对齐"), [this] { RichViewEdit1->applyAlignment(qm::rich::Alignment::Right); });
    command(formatToolbar, G("两端对齐"), [this] { RichViewEdit1->applyAlignment(qm::rich::Alignment::Justify); });

    // The table toolbar.
    command(tableToolbar, G("左插入列"), [this] { insertColumn(false); });
    command(tableToolbar, G("右插入列"), [this] { insertColumn(true); });
    command(tableToolbar, G("上插入行"), [this] { insertRow(false); });
    command(tableToolbar, G("下插入行"), [this] { insertRow(true); });
    command(tableToolbar, G("删除行"), [this] { deleteRows(); });
    command(tableToolbar, G("删除列"), [this] { deleteColumns(); });
    command(tableToolbar, G("删除表格"), [this] { deleteTable(); });
    command(tableToolbar, G("合并单元格"), [this] { mergeCells(); });
    command(tableToolbar, G("拆分单元格"), [this] { splitCell(); });

    // The zoom menu of the preview.
    auto* zoomMenu = new QMenu(this);
    static const char* const kZoom[] = {"放大1倍", "放大2倍", "放大3倍", "放大4倍", "放大5倍"};
    for (int i = 0; i < 5; ++i) {
        auto* item = new qm::TTBXItem({}, G(kZoom[i]), this);
        if (i < 4)
            item->OnClick = [this, i](qm::Sender) { zoomClick(i); };
        zoomItems.push_back(item);
        if (i > 0)
            zoomMenu->addSeparator();
        zoomMenu->addAction(item);
    }
    // One menu serves the preview and both scroll areas. The position arrives in the coordinates
    // of the widget that was clicked, so that same widget must do the conversion to screen
    // coordinates.
    for (QWidget* w : std::initializer_list<QWidget*>{ScrollBox1, ScrollBox2, Image1}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(w, &QWidget::customContextMenuRequested, this,
                         [zoomMenu, w](const QPoint& at) { zoomMenu->popup(w->mapToGlobal(at)); });
    }
}

void TImageTextEditor::buildMenus()
{
    // Creates a top-level menu, hangs it on the menu bar and remembers it in menus, which the loop
    // at the end uses to show or hide them all.
    auto menu = [this](const char* caption) {
        auto* sub = new qm::TTBXSubmenuItem({}, G(caption), this);
        MainMenu1->addMenu(sub->menu());
        sub->menu()->setTitle(qm::gbk::toQString(G(caption)));
        menus.push_back(sub);
        return sub;
    };
    auto item = [this](qm::TTBXSubmenuItem* sub, const char* caption, std::function<void()> run) {
        sub->add(command(nullptr, G(caption), std::move(run)));
    };
    auto* file = menu("文件");
    item(file, "新建文件", [this] { ToolButton11Click(); });
    item(file, "打开文件", [this] { ToolButton1Click(); });
    item(file, "保存文件", [this] { ToolButton2Click(); });
    item(file, "另保存文件", [this] { SaveAs1Click(); });
    item(file, "Exit", [this] { close(); });
    // The shortcuts go by position in the file menu: 0 is new, 1 is open, 2 is save. An entry
    // inserted above these moves the keys to the wrong commands unless the indexes are changed
    // too.
    file->items()[0]->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    file->items()[1]->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    file->items()[2]->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    auto* edit = menu("编辑");
    item(edit, "撤销", [this] { RichViewEdit1->undo(); });
    item(edit, "重做", [this] { RichViewEdit1->redo(); });
    item(edit, "剪切", [this] { RichViewEdit1->cut(); });
    item(edit, "复制", [this] { RichViewEdit1->copy(); });
    item(edit, "粘贴", [this] { RichViewEdit1->paste(); });
    item(edit, "全选", [this] { RichViewEdit1->selectAll(); });
    // The search buttons are built in the advanced window alone. The menu entries call the
    // buttons' own handlers, so the prompts and their cancel rules exist in one place.
    if (findButton) {
        item(edit, "查找", [this] { findButton->OnClick(qm::Sender::of(*findButton)); });
        item(edit, "替换", [this] { replaceButton->OnClick(qm::Sender::of(*replaceButton)); });
    }
    auto* insert = menu("插入");
    item(insert, "图片", [this] { insertPictureClick(); });
    auto* table = menu("表格");
    item(table, "插入表格", [this] { ToolButton64Click(); });
    item(table, "左插入列", [this] { insertColumn(false); });
    item(table, "右插入列", [this] { insertColumn(true); });
    item(table, "上插入行", [this] { insertRow(false); });
    item(table, "下插入行", [this] { insertRow(true); });
    item(table, "删除行", [this] { deleteRows(); });
    item(table, "删除列", [this] { deleteColumns(); });
    item(table, "删除表格", [this] { deleteTable(); });
    item(table, "拆分单元格", [this] { splitCell(); });
    item(table, "合并单元格", [this] { mergeCells(); });
    // The basic window keeps its menu bar with every menu hidden.
    for (auto* sub : menus)
        sub->menu()->menuAction()->setVisible(advanced());
}

// Returns nothing when the prompt is not confirmed, and the typed text otherwise. That text may be
// empty, so callers must keep an empty answer apart from a cancelled one.
std::optional<std::string> TImageTextEditor::askText(const std::string& promptGbk)
{
    TextQuery query(Caption(), promptGbk, this);
    if (query.showModal() != qm::ModalResult::Ok)
        return std::nullopt;
    return query.Edit1->Text();
}

// ---- showing, loading, saving ----

void TImageTextEditor::setStatus(int panel, const std::string& textGbk) { StatusBar1->setPanelText(panel, textGbk); }

// The height left for text once the border is taken off at top and bottom: an area 32 high with a
// border of 2 leaves 28. It is 0 without a current area, and a border that is too thick makes it
// negative.
int TImageTextEditor::innerHeight() const
{
    if (!imageAreaInRange())
        return 0;
    const TjiemuProp& j = currentProgram();
    return j.AreaHeight[CurAreaNo] - 2 * j.AreaBorderHeight[CurAreaNo];
}

// Must run after prepareImageTextEditor, because the load ends in a preview that measures the
// document at the format width set there.
void TImageTextEditor::FormShow()
{
    // Cleared before loading, so a bitmap is written during opening just when ShowFilename itself
    // saves a new document and sets the value again.
    PageImagePending = 0;
    cmbFont->setText(G("宋体"));
    cmbFontClick();
    ShowFilename();
    if (advanced())
        yuelan();
    // Applying the starting font and loading the text can fire the change handler, which marks the
    // document as modified. The mark has to go: SaveIfNeeded spares a file that failed to load
    // only while the document is unmodified.
    RichViewEdit1->setModified(false);
    if (!advanced()) {
        const qm::richtext::EditorCaptions captions = qm::richtext::basicCaptions(UILanguage);
        setCaption(captions.window);
        Label1->setCaption(captions.lineLabel);
        Label2->setCaption(captions.offsetLabel);
    }
}

void TImageTextEditor::reportReadError()
{
    qm::MessageBoxRequest box;
    box.kind = qm::BoxKind::Error;
    box.text = SFileReadError;
    qm::dialogs().messageBox(box);
}

// Loads a document and, on failure, raises loadFailed_, the flag SaveIfNeeded looks at. rtfMessage
// chooses whether the operator is told; the native format fails without a message box.
bool TImageTextEditor::loadInto(const fs::path& path, bool rtfMessage)
{
    std::string error;
    if (RichViewEdit1->LoadFile(path, &error))
        return true;
    // The document stays as it was; nothing is saved over the file until
    // the operator edits.
    loadFailed_ = true;
    if (rtfMessage)
        reportReadError();
    return false;
}

// Finds and loads the area's document. An area with no document gets the default name, and a
// default file already on disk is loaded. A named file is loaded by its format, and a named file
// that is gone is replaced by the default name and saved at once. All ways end in the preview.
void TImageTextEditor::ShowFilename()
{
    setStatus(2, {});
    DocFileName.clear();
    // A reference into the program, not a copy: assigning the default name to it below also
    // changes what the area refers to.
    std::string& file = areaFile();
    // A document that is there but no regular file (a pipe, a device, a
    // folder) is refused at once, named: opening it could wait for ever. It
    // is kept from being written over unless the operator writes something.
    const auto refusedAsNoFile = [&](const fs::path& path) {
        // The qm:: prefix is needed, as the lambda bears the same name as the function it calls.
        if (!qm::refusedAsNoFile(path, file))
            return false;
        loadFailed_ = true;
        return true;
    };
    const auto loadNativeDefault = [&] {
        const fs::path path = hostOf(file);
        // Missing is tested first, so a default document that was never written is passed over
        // quietly instead of being reported as a refusal or a read failure. The tests run left to
        // right, and the load is tried last.
        if (qm::paths::fileKindOf(path) != qm::paths::FileKind::Missing
            && qm::rich::formatForPath(path) == qm::rich::DocumentFormat::Vmf && !refusedAsNoFile(path)
            && loadInto(path, false))
            setStatus(2, file);
    };
    if (qm::richtext::hasNoDocument(file)) {
        RichViewEdit1->Clear();
        DocFileName = file = qm::richtext::defaultDocumentName();
        loadNativeDefault();
    } else {
        DocFileName = file;
        const fs::path path = hostOf(file);
        std::error_code ec;
        if (refusedAsNoFile(path)) {
            // The refused file's name stays with the area while the editor shows an empty page.
            // loadFailed_ is set by then, so closing without an edit leaves the file as it is.
            RichViewEdit1->Clear();
        } else if (fs::exists(path, ec)) {
            switch (qm::rich::formatForPath(path)) {
            case qm::rich::DocumentFormat::Vmf:
                if (loadInto(path, false))
                    setStatus(2, file);
                break;
            case qm::rich::DocumentFormat::Rtf:
                loadInto(path, true);
                RichViewEdit1->setFocus();
                setStatus(2, file);
                break;
            default:
                // Not a document this window reads: keep it from being
                // overwritten unless the operator writes something.
                loadFailed_ = true;
                break;
            }
        } else {
            RichViewEdit1->Clear();
            DocFileName = file = qm::richtext::defaultDocumentName();
            loadNativeDefault();
            Save();
            setStatus(2, file);
        }
    }
    yuelan();
}

// Writes the document to the file behind a stored name and reports a failure to the operator. It
// changes neither the area's name nor the modified flag; callers do that after success, so a
// failed write leaves the document marked as unsaved.
bool TImageTextEditor::writeTo(const std::string& storedGbk)
{
    const fs::path path = hostOf(storedGbk);
    std::error_code ec;
    // The error code is not looked at here, since a folder that could not be made shows itself
    // when SaveFile fails on the path.
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), ec);
    std::string error;
    if (RichViewEdit1->SaveFile(path, &error))
        return true;
    reportReadError();
    return false;
}

// Ties the window to a document that has just been read or written: the area, DocFileName and the
// status bar all take the name. Clearing loadFailed_ lets SaveIfNeeded write again, so this must
// not be called after a failure.
void TImageTextEditor::adopt(const std::string& storedGbk)
{
    areaFile() = storedGbk;
    DocFileName = storedGbk;
    setStatus(2, storedGbk);
    loadFailed_ = false;
}

// Writes the document under the area's name. The flags and the name are settled after the write
// has succeeded; on failure the name panel stays blank and the document stays modified.
bool TImageTextEditor::Save()
{
    setStatus(1, {});
    setStatus(2, {});
    std::string& file = areaFile();
    // A name that is no document file (a stray path in a project file) is
    // never written over: the document goes to its default name.
    if (qm::richtext::hasNoDocument(file) || !qm::richtext::canHoldDocument(hostOf(file)))
        DocFileName = file = qm::richtext::defaultDocumentName();
    if (!writeTo(file))
        return false;   // still modified: nothing claims it was saved
    // Asks the next yuelan call to write the page bitmap as well. That test is for more than zero,
    // so the exact number carries no meaning there.
    PageImagePending = 100;
    RichViewEdit1->setModified(false);
    adopt(file);
    return true;
}

// Skips the save in one case: the file could not be loaded and the operator has changed nothing
// since. Otherwise it saves, even an unmodified document. The result is true on both ways, so it
// does not tell whether anything was written.
bool TImageTextEditor::SaveIfNeeded()
{
    if (!(loadFailed_ && !RichViewEdit1->Modified()))
        Save();
    return true;
}

void TImageTextEditor::New()
{
    SaveIfNeeded();
    DocFileName.clear();
    RichViewEdit1->Clear();
    // The operator asked for an empty document: the next save writes it.
    loadFailed_ = false;
    RichViewEdit1->setModified(true);
}

// Saves the current document, then lets the operator choose another. True means the new document
// is loaded and belongs to the area; a cancelled dialog, a name that cannot be stored, a refused
// file or a failed read gives false and leaves the area's file name unchanged.
bool TImageTextEditor::Open()
{
    setStatus(2, {});
    // The save comes before the dialog because LoadFile replaces the editor's contents. It
    // therefore takes place even if the operator then cancels.
    SaveIfNeeded();
    qm::FileDialogRequest request;
    request.kind = qm::FileDialogKind::Open;
    request.filter = qm::richtext::kDocumentFilter;
    request.initialDir = DocumentsDir;
    request.fileMustExist = true;
    const std::optional<qm::FileChoice> choice = qm::dialogs().fileDialog(request);
    if (!choice)
        return false;
    setStatus(1, {});
    const std::string path = qm::richtext::withFilterExtension(choice->path, choice->filterIndex);
    // The project keeps names in its stored form, so a path with no such form is turned down
    // before anything is loaded; the area could not refer to it later.
    const std::optional<std::string> stored = qm::paths::toStored(path);
    if (!stored) {
        qm::errorBox(qm::paths::unstorableNameMessage(path));
        return false;
    }
    if (qm::refusedAsNoFile(path, *stored))
        return false;
    std::string error;
    if (!RichViewEdit1->LoadFile(path, &error)) {
        // The document and the area's file stay as they were.
        if (advanced()) {
            reportReadError();
        } else {
            qm::MessageBoxRequest box;
            box.title = SFileReadError;
            box.text = SFileReadError;
            qm::dialogs().messageBox(box);
        }
        return false;
    }
    RichViewEdit1->setFocus();
    adopt(*stored);
    return true;
}

// Saves under a chosen name and makes that the area's document. The page bitmap is not written
// here: PageImagePending stays at 100 until the next preview.
bool TImageTextEditor::SaveAs()
{
    setStatus(1, {});
    setStatus(2, {});
    qm::FileDialogRequest request;
    request.kind = qm::FileDialogKind::Save;
    request.filter = qm::richtext::kDocumentFilter;
    request.initialDir = DocumentsDir;
    request.overwritePrompt = true;
    const std::optional<qm::FileChoice> choice = qm::dialogs().fileDialog(request);
    if (!choice)
        return false;
    const std::string path = qm::richtext::withFilterExtension(choice->path, choice->filterIndex);
    const std::optional<std::string> stored = qm::paths::toStored(path);
    if (!stored) {
        qm::errorBox(qm::paths::unstorableNameMessage(path));
        return false;
    }
    // The chosen file becomes the area's document only once it is written.
    if (!writeTo(*stored))
        return false;
    PageImagePending = 100;
    RichViewEdit1->setModified(false);
    adopt(*stored);
    return true;
}

// ---- the preview ----

void TImageTextEditor::yuelan()
{
    // textCursor returns a copy, so the move has no effect on the editor until setTextCursor hands
    // it back.
    QTextCursor cursor = RichViewEdit1->textCursor();
    cursor.movePosition(QTextCursor::Start);
    RichViewEdit1->setTextCursor(cursor);
    RichViewEdit1->update();
    // The margin is set before the document is measured, so that the page arithmetic and the
    // painted image rest on the same top offset.
    const int top = SpinEdit2->Value();
    RichViewEdit1->setTopMargin(top);
    const int h = innerHeight();
    const qm::richarea::DocumentPages pages =
        qm::richarea::previewPages(RichViewEdit1->DocumentWidth(), RichViewEdit1->DocumentHeight(), top, h);
    if (imageAreaInRange())
        currentProgram().AreaStripLength[CurAreaNo] = pages.imageHeight;
    pageImageWidth = pages.pageWidth;
    pageImageHeight = pages.imageHeight;
    // With no width or no height there is nothing to paint, and the image stays null. The null
    // image then skips both the bitmap and the boundary lines below.
    pageImage_ = pages.imageHeight > 0 && pages.pageWidth > 0
                     ? RichViewEdit1->paintDocument(pages.pageWidth, pages.imageHeight)
                     : QImage();
    // The bitmap is written from pageImage_ before the lines are drawn, and once per save, as the
    // value goes back to 0.
    if (PageImagePending > 0 && !pageImage_.isNull()) {
        const std::string name = qm::workbmp::areaPage(CurScreenNo - 1, CurProgramNo, CurAreaNo);
        std::string error;
        qm::bmp::write24(qm::workbmp::inWorkDir(name), pageImage_, &error);
        PageImagePending = 0;
    }
    // QImage shares its pixels until one copy is painted on. The painter then gives shown its own
    // data, so the blue lines appear on screen and never in pageImage_.
    QImage shown = pageImage_;
    if (!shown.isNull()) {
        QPainter painter(&shown);
        painter.setPen(QPen(QColor(0, 0, 255), 1));
        for (const int y : qm::richtext::pageLineRows(pages.imageHeight, h))
            painter.drawLine(0, y, pages.pageWidth, y);
    }
    Image1->setPicture(shown);
    Image1->setFixedSize(std::max(pages.pageWidth, 0), std::max(pages.imageHeight, 0));
}

// Previews first, which brings the page sizes up to date and puts the picture back to its plain
// size, then enlarges the widget. With a factor of 3, a page image of 64 by 96 is shown at 192 by
// 288. Any later plain preview undoes the zoom.
void TImageTextEditor::zoomClick(int item)
{
    yuelan();
    const int f = qm::richtext::zoomFactor(item);
    Image1->setFixedSize(pageImageWidth * f, pageImageHeight * f);
}

// ---- handlers ----

void TImageTextEditor::ToolButton11Click() { New(); }

// After a successful open the document is marked as modified. When the save inside Open succeeded,
// PageImagePending is still set, so the preview here also writes the bitmap, from the newly loaded
// text.
void TImageTextEditor::ToolButton1Click()
{
    if (Open())
        RichViewEdit1->setModified(true);
    yuelan();
}

void TImageTextEditor::ToolButton2Click()
{
    Save();
    yuelan();
}

void TImageTextEditor::SaveAs1Click() { SaveAs(); }

void TImageTextEditor::ToolButton12Click() { yuelan(); }

// The width is checked when the helper reports an inserted table; otherwise the layout has not
// changed.
void TImageTextEditor::ToolButton64Click()
{
    if (qm::window::insertTableFromDialog(tableDialog_, *RichViewEdit1, advanced() ? 4 : 0))
        showWholeWidth();
}

// Widens the editor until the document fits beside what the viewport leaves free. With the editor
// at 218 and its viewport at 200, a document 260 wide needs 278. It never narrows: deleting a wide
// table leaves the width as it is.
void TImageTextEditor::showWholeWidth()
{
    // The editor is as wide as the area at least, wider when a table is.
    const int scrollBar = RichViewEdit1->width() - RichViewEdit1->viewport()->width();
    const int needed = RichViewEdit1->DocumentWidth() + scrollBar;
    if (needed > RichViewEdit1->width())
        RichViewEdit1->setFixedWidth(needed);
}

void TImageTextEditor::RichViewEdit1Change() { RichViewEdit1->setModified(true); }

void TImageTextEditor::SpinEdit1Change()
{
    if (displaying_)
        return;   // the caret's own spacing shown: nothing to convert
    RichViewEdit1->ApplyParaStyleConversion(1);
}

// Ignores changes made by showing the caret's values. For an operator's change it sets the margin
// first, then reformats, so the new layout already includes the margin.
void TImageTextEditor::SpinEdit2Change()
{
    if (displaying_)
        return;
    RichViewEdit1->setTopMargin(SpinEdit2->Value());
    // Applying the line spacing again reformats with the new margin; the
    // spacing box keeps its value.
    const int spacing = SpinEdit1->Value();
    RichViewEdit1->ApplyParaStyleConversion(1);
    SpinEdit1->setValue(spacing);
}

// Applies the font named in the box, whether picked or typed. The text decides: if the selected
// entry is a different one, the name is looked up in the list, and an unknown name gives a beep
// and changes nothing.
void TImageTextEditor::cmbFontClick()
{
    if (IgnoreFontChange)
        return;
    const std::string name = cmbFont->Text();
    if (cmbFont->ItemIndex() < 0 || cmbFont->item(cmbFont->ItemIndex()) != name) {
        const int index = cmbFont->indexOf(name);
        if (index < 0) {
            QApplication::beep();
            return;
        }
        cmbFont->setItemIndex(index);
    }
    RichViewEdit1->applyFontName(name);
    RichViewEdit1->setFocus();
}

// Spaces around the number are allowed, so " 14 " sets 14. Letters, an empty box, 0 and negative
// numbers give a beep and leave the text's size alone. The focus returns to the editor in both
// cases.
void TImageTextEditor::cmbFontSize1Click()
{
    if (IgnoreFontChange)
        return;
    bool ok = false;
    const int size = QString::fromStdString(cmbFontSize->Text()).trimmed().toInt(&ok);
    if (!ok || size < 1)
        QApplication::beep();
    else
        RichViewEdit1->applyFontSize(size);
    RichViewEdit1->setFocus();
}

// Copies the style at the caret into the toolbar. Setting the boxes can fire their own change
// handlers, which would write the caret's style back into the document as if the operator had
// chosen it.
void TImageTextEditor::RichViewEdit1CurTextStyleChanged()
{
    // Raises a flag for as long as the object lives, so it comes down again on every way out of
    // the function. It falls to false rather than to its former value, so these guards must not be
    // nested on one flag.
    struct Flag {
        bool& on;
        explicit Flag(bool& f) : on(f) { on = true; }
        ~Flag() { on = false; }
    } ignore(IgnoreFontChange), showing(displaying_);
    SpinEdit1->setValue(RichViewEdit1->CurParaStyle().lineSpacing);
    SpinEdit2->setValue(RichViewEdit1->TopMargin());
    const qm::rich::TextStyle style = RichViewEdit1->CurTextStyle();
    cmbFont->setText(style.fontName);
    cmbFontSize->setText(std::to_string(style.size));
}

// The file is read into a QImage and that image is inserted, not the path. A file Qt cannot decode
// gives a null image and the read error message, and the document stays as it was.
void TImageTextEditor::insertPictureClick()
{
    qm::FileDialogRequest request;
    request.kind = qm::FileDialogKind::Open;
    request.filter = G("图片文件") + "|*.bmp;*.jpg;*.jpeg;*.png;*.gif";
    request.fileMustExist = true;
    const std::optional<qm::FileChoice> choice = qm::dialogs().fileDialog(request);
    if (!choice)
        return;
    if (qm::refusedAsNoFile(choice->path))
        return;
    const QImage picture(QString::fromStdString(choice->path));
    if (picture.isNull()) {
        reportReadError();
        return;
    }
    RichViewEdit1->insertPicture(picture);
}

// The dialog opens on the caret's present colour; cancelling it returns nothing and the text keeps
// its colour.
void TImageTextEditor::textColourClick()
{
    if (const std::optional<qm::TColor> colour = qm::dialogs().colorDialog(RichViewEdit1->CurTextStyle().color))
        RichViewEdit1->applyFontColor(*colour);
}

// The last save and the hand-back, run once however often it is called. closed_ is raised before
// the work, so a second call, even one arriving during the save, does nothing. The hand-back
// follows the save, so its receiver finds the area's final file name.
void TImageTextEditor::FormCloseQuery()
{
    if (closed_)
        return;
    closed_ = true;
    SaveIfNeeded();
    if (handBack_)
        handBack_();
}

// Saving comes before the base class ends the dialog, while the controls still hold the document.
void TImageTextEditor::done(int result)
{
    FormCloseQuery();
    TForm::done(result);
}

// Swallows printable keys in the two spin boxes, so digits cannot be typed there and the values
// move by steps: the spacing goes from 100 to 105 or 95. Arrows, Enter and Backspace carry no
// printable text and pass through.
bool TImageTextEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const bool spinBox = watched == SpinEdit1 || watched == SpinEdit2 || watched->parent() == SpinEdit1
                             || watched->parent() == SpinEdit2;
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (spinBox && !text.isEmpty() && text.front().isPrint())
            return true;
    }
    return TForm::eventFilter(watched, event);
}

// ---- tables ----

QTextTable* TImageTextEditor::caretTable(int* row, int* column) const
{
    const QTextCursor cursor = RichViewEdit1->textCursor();
    QTextTable* table = cursor.currentTable();
    if (!table)
        return nullptr;
    const QTextTableCell cell = table->cellAt(cursor);
    *row = cell.row();
    *column = cell.column();
    return table;
}

void TImageTextEditor::insertColumn(bool right)
{
    int row = 0, column = 0;
    if (QTextTable* table = caretTable(&row, &column)) {
        // A merged cell has to be passed over as a whole: from a cell at column 1 spanning 2,
        // inserting to the right goes in at column 3, inserting to the left at column 1.
        table->insertColumns(column + (right ? table->cellAt(row, column).columnSpan() : 0), 1);
        qm::window::keepColumnsTypable(*table, RichViewEdit1->formatWidth());
        // A new column can make the document wider than the editor; a new row adds height alone,
        // so insertRow has no such step.
        showWholeWidth();
    }
}

void TImageTextEditor::insertRow(bool below)
{
    int row = 0, column = 0;
    if (QTextTable* table = caretTable(&row, &column))
        table->insertRows(row + (below ? table->cellAt(row, column).rowSpan() : 0), 1);
}

// Removes the one row the caret is in, whatever is selected. The last remaining row takes the
// whole table with it, through deleteTable. deleteColumns works the same way on columns.
void TImageTextEditor::deleteRows()
{
    int row = 0, column = 0;
    QTextTable* table = caretTable(&row, &column);
    if (!table)
        return;
    if (table->rows() <= 1)
        deleteTable();
    else
        table->removeRows(row, 1);
}

void TImageTextEditor::deleteColumns()
{
    int row = 0, column = 0;
    QTextTable* table = caretTable(&row, &column);
    if (!table)
        return;
    if (table->columns() <= 1)
        deleteTable();
    else
        table->removeColumns(column, 1);
}

void TImageTextEditor::deleteTable()
{
    int row = 0, column = 0;
    QTextTable* table = caretTable(&row, &column);
    if (!table)
        return;
    QTextCursor cursor = RichViewEdit1->textCursor();
    // A table is enclosed by one marker character before its first position and one at its last.
    // The selection must cover both: with positions 11 to 20 it runs from 10 to 21. Removing only
    // the inside would leave the empty table standing.
    cursor.setPosition(table->firstPosition() - 1);
    cursor.setPosition(table->lastPosition() + 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

// Merges the cells covered by the selection. The row and column are not used; the lookup serves to
// find the table, and with no selection Qt merges nothing.
void TImageTextEditor::mergeCells()
{
    int row = 0, column = 0;
    if (QTextTable* table = caretTable(&row, &column))
        table->mergeCells(RichViewEdit1->textCursor());
}

void TImageTextEditor::splitCell()
{
    int row = 0, column = 0;
    // Asking for one row by one column undoes an earlier merge. Qt splits merged cells only, so a
    // plain cell stays as it is.
    if (QTextTable* table = caretTable(&row, &column))
        table->splitCell(row, column, 1, 1);
}

// ---- find and replace ----

bool TImageTextEditor::findText(const std::string& textGbk)
{
    if (textGbk.empty())
        return false;
    QTextDocument* doc = RichViewEdit1->document();
    const QString text = qm::gbk::toQString(textGbk);
    QTextCursor found = doc->find(text, RichViewEdit1->textCursor());
    if (found.isNull())
        found = doc->find(text, 0);   // go round from the top
    if (found.isNull()) {
        QApplication::beep();
        return false;
    }
    RichViewEdit1->setTextCursor(found);
    return true;
}

// Replaces all matches from the top, wherever the caret is, and returns their number. An empty
// search text is turned away at once.
int TImageTextEditor::replaceAll(const std::string& textGbk, const std::string& byGbk)
{
    if (textGbk.empty())
        return 0;
    QTextDocument* doc = RichViewEdit1->document();
    const QString text = qm::gbk::toQString(textGbk);
    const QString by = qm::gbk::toQString(byGbk);
    QTextCursor edit(doc);
    // The edit block belongs to the document rather than to this cursor, so the changes made
    // through found fall inside it and a single undo takes them all back.
    edit.beginEditBlock();
    int count = 0;
    QTextCursor found = doc->find(text, 0);
    while (!found.isNull()) {
        found.insertText(by);
        ++count;
        // The search goes on behind the inserted text. Replacing "a" by "aa" therefore ends after
        // each original "a" is done once, instead of finding its own output for ever.
        found = doc->find(text, found.position());
    }
    edit.endEditBlock();
    return count;
}

// ---- opening from the main window ----

namespace qm::window {

// Fits the editor to the current area before anything is loaded. EditMode is set in any case;
// without a current area the editor keeps the size from buildControls.
void prepareImageTextEditor(TImageTextEditor& form)
{
    EditMode = kProgrammode;
    if (!imageAreaInRange())
        return;
    const TjiemuProp& j = currentProgram();
    const int w = j.AreaWidth[CurAreaNo] - 2 * j.AreaBorderHeight[CurAreaNo];
    form.StatusBar1->setPanelText(0, qm::richtext::areaSizeText(j.AreaWidth[CurAreaNo], j.AreaHeight[CurAreaNo]));
    // The widget is 18 wider than the text it formats: an inner width of 64 gives an editor of 82
    // and lines of 64. If the border eats up the area, w is negative and the limits give 18 and 1,
    // so the format width never falls to zero.
    form.RichViewEdit1->setFixedWidth(std::max(w, 0) + 18);
    form.RichViewEdit1->setFormatWidth(std::max(w, 1));
}

// Runs one editing session from start to end and returns when the window is closed. The order
// matters: the size is set first, FormShow then loads and previews at that size, and the modal
// loop follows.
void openImageTextEditor(bool advanced, TF_TABLE_SIZE& tableDialog, QWidget* parent, std::function<void()> handBack)
{
    std::unique_ptr<TImageTextEditor> form;
    if (advanced)
        form = std::make_unique<TForm5>(tableDialog, std::move(handBack), parent);
    else
        form = std::make_unique<TForm3>(tableDialog, std::move(handBack), parent);
    prepareImageTextEditor(*form);
    form->FormShow();
    form->showModal();
    // However the modal loop ended, the window saves and hands back once.
    form->FormCloseQuery();
}

} // namespace qm::window
