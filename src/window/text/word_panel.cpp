// The word panel of subtitle, image-text and picture-text-table areas: the
// area's rich-text document (its file named by AreaFile), the in-panel
// editor of subtitles with its formatting commands, and the two ways a
// document becomes the area's work bitmap: LED cells (word_bmp_out, over
// the rich-text renderer) or pages painted one under the other (yuelan).

#include "window/text/word_panel.h"
#include "window/canvas/border_menus.h"
#include "window/form_parts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "window/canvas/area_cells.h"
#include "window/canvas/cellbmp.h"
#include "canvas/strip_reset.h"
#include "clockmedia/media_area_rules.h"
#include "image/classic_build.h"
#include "window/canvas/screen_panel.h"
#include "window/current_selection.h"
#include "window/menu_parts.h"
#include "window/text/word_panel_parts.h"
#include "model/area_kinds.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/widgets/file_refusal.h"
#include "platform/widgets/image_control.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"
#include "platform/widgets/colour_palette.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/rich_edit.h"
#include "platform/widgets/timers.h"
#include "platform/work_bitmaps.h"
#include "generate/rich_areas.h"
#include "window/text/image_text_editor.h"
#include "text/rich_pages.h"
#include "text/rich_render.h"
#include "window/text/table_size_dialog.h"
#include "window/text/text_area_state.h"
#include "window/text/text_panel.h"
#include "window/window_host.h"
#include "text/text_inputs.h"
#include "text/text_layout.h"

namespace fs = std::filesystem;

namespace {

constexpr char kDocumentFilter[] = "VmLedInfo Format Files (*.vmf)|*.vmf|Word Format Files(*.rtf)|*.rtf";
constexpr int kPaletteCode = 107;
constexpr int kArmed = 9;

// The seven fixed text colours: item, caption, colour, image index.
struct FixedColour {
    const char* name;
    const char* caption;
    qm::TColor colour;
    int image;
};
constexpr FixedColour kFixedColours[] = {
    {"TBXItem181", "红色", 0x0000FF, 79}, {"TBXItem182", "绿色", 0x008000, 81}, {"TBXItem183", "黄色", 0x00FFFF, 80},
    {"TBXItem275", "蓝色", 0xFF0000, 104}, {"TBXItem276", "紫红色", 0xFF00FF, 100}, {"TBXItem277", "水绿色", 0xFFFF00, 101},
    {"TBXItem278", "白色", 0xFFFFFF, 98},
};

bool areaInRange()
{
    return CurAreaNo >= 1 && CurAreaNo <= kAreaSlots;
}


// Truncating division, as the line-spacing display counts.
int spacingStep(int lineSpacing)
{
    return (lineSpacing - 100) / 7;
}

void writeWorkBitmaps(const QImage& picture, int screenNo, int programNo, int areaNo)
{
    const std::string name = qm::workbmp::areaPage(screenNo - 1, programNo, areaNo);
    std::string error;
    if (!qm::saveWorkBitmap(qm::workbmp::inWorkDir(name), picture, &error))
        throw std::runtime_error(error);
}

// Page separators on screen only: blue, 3 pixels wide, one inner width apart.
QImage withSeparators(const QImage& picture, int innerWidth, int count)
{
    if (picture.isNull() || innerWidth < 1)
        return picture;
    QImage shown = picture;
    QPainter painter(&shown);
    painter.setPen(QPen(QColor(0, 0, 255), 3));
    for (int k = 1; k <= count; ++k)
        painter.drawLine(k * innerWidth, 0, k * innerWidth, shown.height());
    return shown;
}

// Quiet setters: the display of a value is not the operator's change.
class Quiet {
public:
    explicit Quiet(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~Quiet() { flag_ = was_; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    bool& flag_;
    bool was_;
};

// Set while the panel shows values from the record or the caret: the
// check boxes and the line-spacing box then change nothing.
bool g_showing = false;

// Set while a keystroke renders the subtitle: the work bitmap is then kept
// as the pending edit's instead of written.
bool g_deferBitmap = false;

// How long the subtitle editor waits after the last keystroke before it
// writes the document and the work bitmap.
constexpr int kWordSaveDelayMs = 400;

} // namespace

// A subtitle edit rendered but not yet written: the document still only in
// RichViewEdit2, the area's picture not yet its work bitmap. The area is
// told by its slot and checked by name and file when written, so a slot
// that another area took meanwhile is never written over.
struct PendingWordEdit {
    qm::TTimer timer{"WordSaveTimer"};
    bool document = false;
    bool bitmap = false;
    QImage picture;
    int screen = 0, program = 0, area = 0;
    std::string areaName, areaFile;

    void take(int s, int p, int a)
    {
        const TjiemuProp& j = ScreenProps[static_cast<std::size_t>(s - 1)].Programs[p];
        screen = s;
        program = p;
        area = a;
        areaName = j.AreaName[a];
        areaFile = j.AreaFile[a];
    }
    // The records' slot of the area, or nullptr when it is gone.
    TjiemuProp* slot() const
    {
        if (screen < 1 || screen > static_cast<int>(ScreenProps.size()) || program < 1 || program > kProgramSlots
            || area < 1 || area > kAreaSlots)
            return nullptr;
        TjiemuProp& j = ScreenProps[static_cast<std::size_t>(screen - 1)].Programs[program];
        return j.AreaName[area] == areaName && j.AreaFile[area] == areaFile ? &j : nullptr;
    }
};

// ---- the panel ----

WordPanel::WordPanel(WindowHost& windowHost, MainFormParts& window)
    : PanelBase(windowHost, window), wordPanel(window.wordPanel),
      panels{window.panels.screen, window.panels.borders, window.panels.text} {}
WordPanel::~WordPanel() = default;

void WordPanel::connect()
{
    F_TABLE_SIZE = new TF_TABLE_SIZE(host.windowWidget());

    wordPanel->RichViewEdit2 = new qm::TRichViewEdit("RichViewEdit2", wordPanel->Panel33);
    wordPanel->RichViewEdit2->setMinimumHeight(120);
    wordPanel->RichViewEdit1 = new qm::TRichViewEdit("RichViewEdit1", wordPanel->TW_Panel);
    wordPanel->RichViewEdit1->hide();

    wordPanel->ToolButton11 = new qm::TButton("ToolButton11", wordPanel->Panel33);
    wordPanel->ToolButton11->setCaption(G("新建"));
    wordPanel->ToolButton1 = new qm::TButton("ToolButton1", wordPanel->Panel33);
    wordPanel->ToolButton1->setCaption(G("打开"));
    wordPanel->ToolButton2 = new qm::TButton("ToolButton2", wordPanel->Panel33);
    wordPanel->ToolButton2->setCaption(G("保存"));
    for (qm::TButton* b : {wordPanel->ToolButton11, wordPanel->ToolButton1, wordPanel->ToolButton2})
        b->setFixedWidth(44);
    const auto small = [this](const char* name, const char* caption, const char* hint, std::function<void()> run) {
        auto* button = new qm::TButton(name, wordPanel->Panel33);
        button->setCaption(G(caption));
        button->setHint(G(hint));
        // As narrow as the skin in force lets its caption be read whole.
        button->setCompact(28);
        button->OnClick = [run = std::move(run)](qm::Sender) { run(); };
        return button;
    };
    qm::TRichViewEdit* e = wordPanel->RichViewEdit2;
    const std::vector<qm::TButton*> mainBar = {
        small("rvCut", "剪", "剪切", [e] { e->cut(); }),
        small("rvCopy", "复", "复制", [e] { e->copy(); }),
        small("rvPaste", "贴", "粘贴", [e] { e->paste(); }),
        small("rvUndo", "撤", "撤消", [e] { e->undo(); }),
        small("rvRedo", "重", "重做", [e] { e->redo(); }),
        small("rvLeft", "左", "居左", [e] { e->applyAlignment(qm::rich::Alignment::Left); }),
        small("rvCenter", "中", "居中", [e] { e->applyAlignment(qm::rich::Alignment::Center); }),
        small("rvRight", "右", "居右", [e] { e->applyAlignment(qm::rich::Alignment::Right); }),
    };
    const std::vector<qm::TButton*> styleBar = {
        small("rvGrow", "A+", "增大字号", [e] { e->applyFontSize(e->CurTextStyle().size + 1); }),
        small("rvShrink", "A-", "减小字号", [e] { e->applyFontSize(std::max(e->CurTextStyle().size - 1, 1)); }),
        small("rvBold", "B", "粗体", [e] { e->applyBold(!e->CurTextStyle().bold); }),
        small("rvItalic", "I", "斜体", [e] { e->applyItalic(!e->CurTextStyle().italic); }),
        small("rvUnderline", "U", "下划线", [e] { e->applyUnderline(!e->CurTextStyle().underline); }),
        small("rvStrike", "S", "删除线", [e] { e->applyStrikeOut(!e->CurTextStyle().strikeOut); }),
    };

    wordPanel->cmbFontSize = new qm::TComboBox("cmbFontSize", wordPanel->Panel33);
    std::vector<std::string> sizes;
    for (int size = 9; size <= 248; ++size)
        sizes.push_back(std::to_string(size));
    wordPanel->cmbFontSize->setItems(sizes);
    wordPanel->cmbFontSize->setText("12");
    wordPanel->SpinEdit5 = new qm::TSpinEdit("SpinEdit5", wordPanel->Panel33);
    wordPanel->SpinEdit5->setMinValue(-2);
    wordPanel->SpinEdit5->setMaxValue(64);
    wordPanel->SpinEdit5->setValue(0);
    wordPanel->SpinEdit3->setMinValue(-200);
    wordPanel->SpinEdit3->setMaxValue(200);
    wordPanel->SpinEdit3->setValue(0);

    // The text colours and the palette.
    wordPanel->RichFormatBar = new qm::TTBXToolbar("RichFormatBar", wordPanel->Panel33);
    wordPanel->RichFormatBar->setImages(&host.treeImages());
    wordPanel->RichFormatBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* borderColours = new qm::TTBXSubmenuItem("RichBorderColours", G("边框颜色"), host.windowWidget());
    for (qm::TTBXItem* item : {menus->TBXItem75, menus->TBXItem76, menus->TBXItem77, menus->TBXItem78})
        if (item)
            borderColours->add(item);
    wordPanel->TBXSubmenuItem55 = new qm::TTBXSubmenuItem("TBXSubmenuItem55", G("字颜色"), host.windowWidget());
    wordPanel->TBXSubmenuItem55->setImages(&host.treeImages());
    wordPanel->TBXSubmenuItem55->setImageIndex(79);
    qm::TTBXItem** items[] = {&wordPanel->TBXItem181, &wordPanel->TBXItem182, &wordPanel->TBXItem183, &wordPanel->TBXItem275, &wordPanel->TBXItem276, &wordPanel->TBXItem277,
                              &wordPanel->TBXItem278};
    for (std::size_t i = 0; i < std::size(kFixedColours); ++i) {
        auto* item = new qm::TTBXItem(kFixedColours[i].name, G(kFixedColours[i].caption), host.windowWidget());
        item->setImages(&host.treeImages());
        item->setImageIndex(kFixedColours[i].image);
        item->OnClick = [this](qm::Sender s) { TBXItem181Click(s); };
        wordPanel->TBXSubmenuItem55->add(item);
        *items[i] = item;
    }
    wordPanel->TBXSubmenuItem74 = new qm::TTBXSubmenuItem("TBXSubmenuItem74", G("高级"), host.windowWidget());
    wordPanel->TBXSubmenuItem74->setImages(&host.treeImages());
    wordPanel->TBXSubmenuItem74->setImageIndex(kPaletteCode);
    wordPanel->TBXSubmenuItem55->addSeparator();
    wordPanel->TBXSubmenuItem55->add(wordPanel->TBXSubmenuItem74);
    wordPanel->TBXColorPalette19 = new qm::TColorPalette("TBXColorPalette19", PaletteColors);
    qm::addToMenu(wordPanel->TBXSubmenuItem74->menu(), wordPanel->TBXColorPalette19);
    wordPanel->TBXColorPalette19->OnCellClick = [this](int column, int row) { TBXColorPalette19CellClick(column, row); };
    wordPanel->RichFormatBar->add(borderColours);
    wordPanel->RichFormatBar->add(wordPanel->TBXSubmenuItem55);

    // Panel33 holds everything of the subtitle editor.
    const auto row = [](std::initializer_list<QWidget*> widgets) {
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        for (QWidget* w : widgets)
            line->addWidget(w);
        line->addStretch(1);
        return line;
    };
    auto* fileRow = row({wordPanel->ToolButton11, wordPanel->ToolButton1, wordPanel->ToolButton2});
    auto* editRow = row({});
    for (qm::TButton* b : mainBar)
        editRow->insertWidget(editRow->count() - 1, b);
    auto* styleRow = row({wordPanel->cmbFontSize});
    for (qm::TButton* b : styleBar)
        styleRow->insertWidget(styleRow->count() - 1, b);
    auto* column = new QVBoxLayout(wordPanel->Panel33);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(fileRow);
    column->addLayout(editRow);
    column->addLayout(row({wordPanel->cmbFont}));
    column->addLayout(styleRow);
    auto* spacingLabel = new qm::TLabel("LabelSpacing", wordPanel->Panel33);
    spacingLabel->setCaption(G("字距"));
    auto* lineLabel = new qm::TLabel("LabelLines", wordPanel->Panel33);
    lineLabel->setCaption(G("行距"));
    column->addLayout(row({spacingLabel, wordPanel->SpinEdit5, lineLabel, wordPanel->SpinEdit3}));
    column->addLayout(row({wordPanel->RichFormatBar, wordPanel->CheckBox2, wordPanel->CheckBox9}));
    column->addWidget(wordPanel->RichViewEdit2, 1);

    wordPanel->ToolButton11->OnClick = [this](qm::Sender s) { ToolButton11Click(s); };
    wordPanel->ToolButton1->OnClick = [this](qm::Sender s) { ToolButton1Click(s); };
    wordPanel->ToolButton2->OnClick = [this](qm::Sender s) { ToolButton2Click(s); };
    wordPanel->cmbFont->OnChange = [this](qm::Sender s) { cmbFontClick(s); };
    wordPanel->cmbFontSize->OnChange = [this](qm::Sender s) { cmbFontSizeClick(s); };
    wordPanel->SpinEdit5->OnChange = [this](qm::Sender s) { SpinEdit5Change(s); };
    wordPanel->SpinEdit3->OnChange = [this](qm::Sender s) { SpinEdit3Change(s); };
    wordPanel->CheckBox2->OnClick = [this](qm::Sender s) { CheckBox2Click(s); };
    wordPanel->CheckBox9->OnClick = [this](qm::Sender s) { CheckBox9Click(s); };
    wordPanel->RichViewEdit2->OnChange = [this](qm::Sender s) { RichViewEdit2Change(s); };
    wordPanel->RichViewEdit2->OnCurTextStyleChanged = [this](qm::Sender s) { RichViewEdit2CurTextStyleChanged(s); };
    wordPanel->RichViewEdit2->OnParaStyleConversion = [this](qm::Sender, qm::rich::ParaStyle& style, int) {
        style.lineSpacing = 100 + 7 * wordPanel->SpinEdit3->Value();
        wordPanel->RichViewEdit2->setTopMargin(3 * wordPanel->SpinEdit3->Value());
    };
    wordPanel->BitBtn1->OnClick = [this](qm::Sender s) { BitBtn1Click(s); };
    wordPanel->Button7->OnClick = [this](qm::Sender s) { Button7Click(s); };
}

void WordPanel::wordedit_toolbar(int mode)
{
    if (!areaInRange())
        return;
    const TjiemuProp& j = currentProgram();
    const int a = CurAreaNo;
    wordPanel->cmbFont->setText(UILanguage == 3 ? std::string("System") : G("宋体"));
    {
        const Quiet showing(g_showing);
        wordPanel->CheckBox2->setChecked(j.AreaMultiLine[a] < 1);
        wordPanel->CheckBox9->setChecked(j.AreaHalfWidth[a] != 0);
    }
    wordPanel->RichViewEdit2->setModified(false);
    wordPanel->RichViewEdit1->setModified(false);
    wordPanel->Panel33->setVisible(mode == 2);
    wordPanel->BitBtn1->setVisible(mode != 2);
    wordPanel->Button7->setVisible(mode != 2);
    ShowFilename(mode, mode);
}

void WordPanel::ShowFilename(int target, int)
{
    // The editor is about to take another document.
    flushWordEdits();
    if (!areaInRange())
        return;
    TjiemuProp& j = currentProgram();
    const int a = CurAreaNo;
    qm::TRichViewEdit* editor = target == 1 ? wordPanel->RichViewEdit1 : wordPanel->RichViewEdit2;
    EditMode = kProgrammode;
    const int innerWidth = std::max(qm::textarea::innerSize(j.AreaWidth[a], j.AreaBorderHeight[a]), 1);
    if (target == 1) {
        wordPanel->RichViewEdit1->resize(innerWidth + 18, wordPanel->RichViewEdit1->height());
        wordPanel->RichViewEdit1->setFormatWidth(innerWidth);
    }

    // The document is read within what the area can show: a larger one is
    // refused before it is laid out, and the operator told which.
    const qm::rich::ContentLimits limits = qm::generate::documentLimitsFor(
        j, a, qm::richRoadOfEditor(target));
    const auto loadLimited = [&](const fs::path& file, const std::string& shown, std::string* error) {
        qm::rich::LoadReport report;
        const bool ok = editor->LoadFile(file, error, limits, &report);
        const std::string area = qm::generate::richAreaText(j, CurScreenNo - 1, CurProgramNo, a);
        if (report.tooLarge)
            qm::warningBox(qm::generate::documentTooLargeMessage(area, shown, limits, report));
        else if (ok && !report.droppedPictures.empty())
            qm::warningBox(qm::generate::droppedPicturesMessage(area, shown, report.droppedPictures));
        return ok || report.tooLarge;
    };

    const auto newDocument = [&] {
        editor->Clear();
        std::string error;
        const fs::path tmpl = qm::richtext::templateDocumentPath();
        std::error_code ec;
        if (!fs::is_regular_file(tmpl, ec) || !editor->LoadFile(tmpl, &error, limits))
            return;
        if (target != 1) {
            host.curFileName() = qm::richtext::defaultDocumentName();
            j.AreaFile[a] = host.curFileName();
            if (!editor->SaveFile(qm::paths::fromStored(host.curFileName()), &error))
                qm::errorBox(SFileReadError + "\n" + error);
        }
    };

    if (qm::richtext::hasNoDocument(j.AreaFile[a])) {
        newDocument();
    } else {
        host.curFileName() = j.AreaFile[a];
        const fs::path file = qm::paths::findCaseInsensitive(qm::paths::fromStored(host.curFileName()));
        std::error_code ec;
        if (fs::is_regular_file(file, ec)) {
            // Another area's document never stays in the editor: a document
            // that cannot be read leaves the editor empty (the file itself
            // is kept until the operator edits).
            editor->Clear();
            std::string error;
            if (!loadLimited(file, host.curFileName(), &error))
                qm::errorBox(SFileReadError + "\n" + error);
        } else if (qm::refusedAsNoFile(file, host.curFileName())) {
            // A pipe, device or folder in its place is named, never opened
            // nor replaced by a new document.
            editor->Clear();
        } else {
            newDocument();
        }
    }
    if (target == 1)
        yuelan();
    else
        word_bmp_out(1);
}

void WordPanel::yuelan()
{
    if (!areaInRange())
        return;
    TjiemuProp& j = currentProgram();
    const int a = CurAreaNo;
    const int b = j.AreaBorderHeight[a];
    wordPanel->RichViewEdit1->moveCursor(QTextCursor::Start);
    const qm::richarea::PaintedPages painted = qm::richarea::paintAreaPages(
        wordPanel->RichViewEdit1->richDocument(), j.AreaWidth[a] - 2 * b, j.AreaHeight[a] - 2 * b, j.AreaEffect[a]);
    const qm::richarea::DocumentPages& pages = painted.pages;
    const QImage& picture = painted.picture;
    qm::window::TextPanelState& told = panels.text->state();
    if (painted.tooLarge) {
        // Nothing is painted and the record keeps what it had.
        if (told.toldTooLong.insert({CurScreenNo, CurProgramNo, a}).second)
            qm::warningBox(qm::generate::pagesTooLargeMessage(
                qm::generate::richAreaText(j, CurScreenNo - 1, CurProgramNo, a), j.AreaFile[a], pages.pageWidth,
                pages.imageHeight));
        panels.screen->areaView()->setPicture(QImage());
        return;
    }
    told.toldTooLong.erase({CurScreenNo, CurProgramNo, a});
    j.AreaStripLength[a] = pages.stripLength;
    j.AreaPages[a] = pages.areaPages;

    panels.screen->areaView()->setAutoSize(false);
    panels.screen->areaView()->setStretch(false);
    panels.screen->areaView()->setBounds(0, 0, pages.pageWidth, pages.imageHeight);
    panels.screen->areaView()->setPicture(picture);
    host.fitAreaView(pages.pageWidth, pages.imageHeight);

    writeWorkBitmaps(picture, CurScreenNo, CurProgramNo, a);
    if (!qm::window::areaCellIsCurrent(*panels.screen))
        return;
    qm::window::showTextThumbnail(*CurCell, picture);
    if (b > 0)
        panels.borders->fenqu_lsbk_hy(j.AreaBorderName[a]);
}

// ---- LED cells ----

void WordPanel::word_bmp_out(int)
{
    if (!areaInRange())
        return;
    AboutClickCount = 0;
    BlockOffsetX = 0;
    TjiemuProp& j = currentProgram();
    const int a = CurAreaNo;
    EditMode = kProgrammode;
    panels.screen->areaView()->setAutoSize(false);
    panels.screen->areaView()->setStretch(false);
    panels.screen->areaView()->hide();

    const qm::richarea::RichAreaOutput out = qm::richarea::renderRichArea(qm::richarea::richInputFromRecord(j, a, wordPanel->RichViewEdit2->items()));
    qm::window::TextPanelState& told = panels.text->state();
    if (out.tooLong) {
        const std::string why = qm::textarea::tooLongMessage(qm::image::areaLabel(CurScreenNo - 1, CurProgramNo, a),
                                                         j.AreaName[a]);
        if (told.toldTooLong.insert({CurScreenNo, CurProgramNo, a}).second)
            qm::warningBox(why);
    } else {
        told.toldTooLong.erase({CurScreenNo, CurProgramNo, a});
    }
    LineStarts = out.lineStarts;
    const int width = static_cast<int>(out.imageWidth);
    panels.screen->areaView()->setBounds(0, 0, width, out.imageHeight);
    panels.screen->areaView()->setPicture(out.picture);
    host.fitAreaView(width, out.imageHeight);
    panels.screen->areaView()->move(0, 0);
    panels.screen->areaView()->show();
    EditMode = kKeymode;

    if (!qm::window::areaCellIsCurrent(*panels.screen))
        return;
    qm::window::showTextThumbnail(*CurCell, out.picture);
    if (j.AreaBorderHeight[a] > 0)
        panels.borders->fenqu_lsbk_hy(j.AreaBorderName[a]);
    qm::richarea::storeRichArea(j, a, out);
    // The work bitmap follows every rendering, so generation and preview
    // never read a picture older than the document: at once, or for a
    // keystroke with the document's save (flushWordEdits).
    PendingWordEdit& pending = wordEdits();
    if (g_deferBitmap) {
        pending.take(CurScreenNo, CurProgramNo, a);
        pending.picture = out.picture;
        pending.bitmap = true;
    } else {
        pending.bitmap = false;
        pending.picture = QImage();
        writeWorkBitmaps(out.picture, CurScreenNo, CurProgramNo, a);
    }
    panels.screen->areaView()->setPicture(withSeparators(out.picture, out.innerWidth, out.separators));
    panels.screen->areaView()->move(0, 0);
    panels.screen->areaView()->show();
    EditMode = kKeymode;
}

// ---- files ----

bool WordPanel::Save()
{
    if (!areaInRange())
        return false;
    return saveWordDocument(currentProgram(), CurAreaNo);
}

bool WordPanel::saveWordDocument(TjiemuProp& j, int a)
{
    wordEdits().document = false;
    if (qm::richtext::hasNoDocument(j.AreaFile[a])) {
        j.AreaFile[a] = qm::richtext::defaultDocumentName();
    } else if (!qm::richtext::canHoldDocument(qm::paths::fromStored(j.AreaFile[a]))) {
        // Never write a document over a file that is none (a stray path
        // from a project file): it goes to the default name instead.
        const std::string stray = j.AreaFile[a];
        j.AreaFile[a] = qm::richtext::defaultDocumentName();
        std::vector<std::string> lines = panels.screen->workMemo()->Lines();
        lines.push_back(G("分区“") + qm::valueOnOneLine(j.AreaName[a]) + G("”的文档“") + qm::valueOnOneLine(stray) +
                        G("”不是文档文件，已改存为“") + j.AreaFile[a] + G("”。"));
        panels.screen->workMemo()->setLines(lines);
    }
    host.curFileName() = j.AreaFile[a];
    std::string error;
    if (!wordPanel->RichViewEdit2->SaveFile(qm::paths::fromStored(host.curFileName()), &error)) {
        // Not saved: the document stays marked as changed.
        qm::errorBox(SFileReadError + "\n" + error);
        return false;
    }
    wordPanel->RichViewEdit2->setModified(false);
    return true;
}

bool WordPanel::SaveIfNeeded()
{
    if (!wordPanel->RichViewEdit2->Modified())
        return true;
    switch (qm::dialogs().messageBox(
        {qm::BoxKind::Confirmation, qm::BoxButtons::YesNoCancel, SSaveDocChanges, SSaveDocChanges})) {
    case qm::ModalResult::Cancel: return false;
    case qm::ModalResult::Yes: return Save();
    default: return true;
    }
}

PendingWordEdit& WordPanel::wordEdits()
{
    if (!pendingWordEdit_) {
        pendingWordEdit_ = std::make_unique<PendingWordEdit>();
        pendingWordEdit_->timer.setEnabled(false);
        pendingWordEdit_->timer.setInterval(kWordSaveDelayMs);
        pendingWordEdit_->timer.setOnTimer([this](qm::Sender) { flushWordEdits(); });
    }
    return *pendingWordEdit_;
}

void WordPanel::flushWordEdits()
{
    if (!pendingWordEdit_)
        return;
    PendingWordEdit& pending = *pendingWordEdit_;
    pending.timer.setEnabled(false);
    if (!pending.document && !pending.bitmap)
        return;
    const bool document = pending.document && wordPanel->RichViewEdit2->Modified();
    const bool bitmap = pending.bitmap;
    const QImage picture = std::move(pending.picture);
    pending.document = pending.bitmap = false;
    pending.picture = QImage();
    TjiemuProp* j = pending.slot();
    if (!j)
        return;
    // The document first: a failed save says so and keeps it marked as changed.
    if (document)
        saveWordDocument(*j, pending.area);
    if (bitmap)
        writeWorkBitmaps(picture, pending.screen, pending.program, pending.area);
}

void WordPanel::New()
{
    flushWordEdits();
    if (!SaveIfNeeded())
        return;
    host.curFileName().clear();
    wordPanel->RichViewEdit2->Clear();
}

void WordPanel::Open()
{
    flushWordEdits();
    if (!SaveIfNeeded() || !areaInRange())
        return;
    qm::FileDialogRequest request;
    request.kind = qm::FileDialogKind::Open;
    request.filter = kDocumentFilter;
    request.filterIndex = 1;
    request.initialDir = DocumentsDir;
    request.fileMustExist = true;
    const std::optional<qm::FileChoice> chosen = qm::dialogs().fileDialog(request);
    if (!chosen)
        return;
    // A document that cannot be read leaves the editor and the area's file
    // as they were.
    // A bare name takes the extension of the filter chosen.
    const std::string path = qm::richtext::withFilterExtension(chosen->path, chosen->filterIndex);
    const std::optional<std::string> stored = qm::paths::toStored(path);
    if (!stored) {
        qm::errorBox(qm::paths::unstorableNameMessage(path));
        return;
    }
    if (qm::refusedAsNoFile(path, *stored))
        return;
    std::string error;
    TjiemuProp& j = currentProgram();
    const qm::rich::ContentLimits limits = qm::generate::documentLimitsFor(j, CurAreaNo, qm::generate::RichRoad::LedCells);
    qm::rich::LoadReport report;
    if (!wordPanel->RichViewEdit2->LoadFile(path, &error, limits, &report)) {
        const std::string why =
            report.tooLarge ? qm::generate::documentTooLargeMessage(
                                  qm::generate::richAreaText(j, CurScreenNo - 1, CurProgramNo, CurAreaNo),
                                  *stored, limits, report)
                            : SFileReadError;
        qm::dialogs().messageBox({qm::BoxKind::Plain, qm::BoxButtons::Ok, why, G("错误")});
        return;
    }
    host.curFileName() = *stored;
    currentProgram().AreaFile[CurAreaNo] = host.curFileName();
    wordPanel->RichViewEdit2->setFocus();
}

void WordPanel::ToolButton11Click(qm::Sender sender)
{
    New();
    ToolButton2Click(sender);
}

void WordPanel::ToolButton1Click(qm::Sender)
{
    Open();
    wordPanel->RichViewEdit2->setModified(true);
    word_bmp_out(0);
}

void WordPanel::ToolButton2Click(qm::Sender)
{
    Save();
    word_bmp_out(0);
}

void WordPanel::RichViewEdit2Change(qm::Sender)
{
    if (!areaInRange())
        return;
    if (!wordPanel->RichViewEdit2->document()->isEmpty() && EditMode != kProgrammode) {
        // The keystroke renders the area; the document and the work bitmap
        // are written once the typing pauses, or when the operator leaves.
        {
            const Quiet deferring(g_deferBitmap);
            word_bmp_out(1);
        }
        PendingWordEdit& pending = wordEdits();
        if (!pending.bitmap)
            pending.take(CurScreenNo, CurProgramNo, CurAreaNo);
        pending.document = true;
        pending.timer.setEnabled(false);
        pending.timer.setEnabled(true);
        const Quiet showing(g_showing);
        wordPanel->SpinEdit3->setValue(spacingStep(wordPanel->RichViewEdit2->CurParaStyle().lineSpacing));
    }
    const bool single = currentProgram().AreaMultiLine[CurAreaNo] < 1;
    if (wordPanel->CheckBox2->Checked() != single) {
        const Quiet showing(g_showing);
        wordPanel->CheckBox2->setChecked(single);
    }
}

// ---- formatting ----

void WordPanel::cmbFontClick(qm::Sender sender)
{
    if (IgnoreFontChange)
        return;
    const std::string name = wordPanel->cmbFont->Text();
    if (wordPanel->cmbFont->ItemIndex() < 0 && wordPanel->cmbFont->indexOf(name) < 0) {
        QApplication::beep();
        return;
    }
    wordPanel->RichViewEdit2->applyFontName(name);
    if (sender.is(wordPanel->cmbFont))
        wordPanel->RichViewEdit2->setFocus();
}

void WordPanel::cmbFontSizeClick(qm::Sender)
{
    if (IgnoreFontChange)
        return;
    const std::string text = wordPanel->cmbFontSize->Text();
    char* end = nullptr;
    const long size = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || size < 1 || size > 4096)
        QApplication::beep();
    else
        wordPanel->RichViewEdit2->applyFontSize(static_cast<int>(size));
    wordPanel->RichViewEdit2->setFocus();
}

void WordPanel::SpinEdit5Change(qm::Sender)
{
    if (SpacingEditArmed > 0)
        wordPanel->RichViewEdit2->applyCharSpacing(wordPanel->SpinEdit5->Value());
}

void WordPanel::SpinEdit3Change(qm::Sender)
{
    // Showing the caret's spacing must not rewrite the paragraph (a spacing
    // of 150 would otherwise become 149 by moving the caret into it).
    if (g_showing)
        return;
    wordPanel->RichViewEdit2->ApplyParaStyleConversion(1);
}

void WordPanel::TBXItem181Click(qm::Sender sender)
{
    auto* item = sender.as<qm::TTBXItem>();
    if (!item)
        return;
    for (const FixedColour& c : kFixedColours) {
        if (item->Name != c.name)
            continue;
        wordPanel->RichViewEdit2->applyFontColor(c.colour);
        wordPanel->TBXSubmenuItem55->setImageIndex(c.image);
        wordPanel->TBXSubmenuItem55->setCaption(item->Caption());
    }
}

void WordPanel::TBXColorPalette19CellClick(int column, int row)
{
    if (column < 0 || column >= qm::TColorPalette::kColumns || row < 0 || row >= qm::TColorPalette::kRows)
        return;
    const int k = row * qm::TColorPalette::kColumns + column;
    wordPanel->TBXSubmenuItem55->Tag = k;
    wordPanel->RichViewEdit2->applyFontColor(PaletteColors[static_cast<std::size_t>(k)]);
    wordPanel->TBXSubmenuItem55->setImageIndex(wordPanel->TBXSubmenuItem74->ImageIndex());
    wordPanel->TBXSubmenuItem55->setCaption(SAdvancedColor);
}

void WordPanel::RichViewEdit2CurTextStyleChanged(qm::Sender)
{
    const Quiet ignore(IgnoreFontChange);
    const Quiet showing(g_showing);
    const qm::rich::TextStyle t = wordPanel->RichViewEdit2->CurTextStyle();
    wordPanel->SpinEdit3->setValue(spacingStep(wordPanel->RichViewEdit2->CurParaStyle().lineSpacing));
    SpacingEditArmed = 0;
    wordPanel->SpinEdit5->setValue(t.charSpacing);
    SpacingEditArmed = kArmed;
    bool fixed = false;
    for (const FixedColour& c : kFixedColours)
        if (c.colour == t.color) {
            wordPanel->TBXSubmenuItem55->setImageIndex(c.image);
            wordPanel->TBXSubmenuItem55->setCaption(G(c.caption));
            fixed = true;
        }
    if (!fixed) {
        wordPanel->TBXSubmenuItem55->setImageIndex(wordPanel->TBXSubmenuItem74->ImageIndex());
        wordPanel->TBXSubmenuItem55->setCaption(wordPanel->TBXSubmenuItem74->Caption());
    }
    wordPanel->cmbFont->setText(t.fontName);
    wordPanel->cmbFontSize->setText(std::to_string(t.size));
}

void WordPanel::CheckBox2Click(qm::Sender)
{
    if (g_showing || !areaInRange())
        return;
    currentProgram().AreaMultiLine[CurAreaNo] = wordPanel->CheckBox2->Checked() ? 0 : 1;
    word_bmp_out(0);
}

void WordPanel::CheckBox9Click(qm::Sender)
{
    if (g_showing || !areaInRange())
        return;
    currentProgram().AreaHalfWidth[CurAreaNo] = wordPanel->CheckBox9->Checked() ? 1 : 0;
    word_bmp_out(0);
}

void WordPanel::BitBtn1Click(qm::Sender)
{
    if (areaInRange() && F_TABLE_SIZE)
        qm::window::openImageTextEditor(false, *F_TABLE_SIZE, host.windowWidget(), [this] { ShowFilename(1, 1); });
}

void WordPanel::Button7Click(qm::Sender)
{
    if (areaInRange() && F_TABLE_SIZE)
        qm::window::openImageTextEditor(true, *F_TABLE_SIZE, host.windowWidget(), [this] { ShowFilename(1, 1); });
}
