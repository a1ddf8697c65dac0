#pragma once
// The image-text editor windows: the basic one "基本图文编辑" (TForm3) and
// the advanced one "高级图文混合编辑" (TForm5). Both edit the rich-text
// document of the current image-text or picture-text-table area in an
// editor as wide as the area, preview it page by page (a blue line under
// every page), keep it in the area's document file and, when they close,
// save it and hand back to the main window, which paints the pages again.
//
// One class does the work; the two windows differ only in what the
// Variant below selects (menus, find/replace, size list, captions, table
// padding, how a failed open is told).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "platform/widgets/controls.h"
#include "platform/widgets/image_control.h"
#include "platform/widgets/menus.h"
#include "platform/widgets/rich_edit.h"
#include "platform/widgets/status_bar.h"
#include "text/rich_editor_rules.h"

class QMenuBar;
class QScrollArea;
class QTextTable;
class TF_TABLE_SIZE;

// A small modal form asking for one text (the find and replace commands).
class TextQuery : public qm::TForm {
public:
    TextQuery(const std::string& captionGbk, const std::string& promptGbk, QWidget* parent = nullptr);
    qm::TLabel* Label1 = nullptr;
    qm::TEdit* Edit1 = nullptr;
    qm::TButton* bok = nullptr, *bcancel = nullptr;
};

class TImageTextEditor : public qm::TForm {
public:
    enum class Variant { Basic, Advanced };

    // tableDialog: the insert-table dialog that lives as long as the main
    // window. handBack runs once when the window closes, after the save.
    TImageTextEditor(Variant variant, TF_TABLE_SIZE& tableDialog, std::function<void()> handBack,
                     QWidget* parent = nullptr);
    ~TImageTextEditor() override;

    Variant variant() const { return variant_; }
    bool advanced() const { return variant_ == Variant::Advanced; }

    // ---- the window's routines ----
    void FormShow();
    // Loads the area's document (a new name for an area without one) and
    // renders the preview.
    void ShowFilename();
    // Writes the document to the area's file. False when it could not be
    // written: the operator was told and the document stays modified.
    bool Save();
    bool SaveAs();
    // Opens a chosen file as the area's document. False when nothing was
    // chosen or the file could not be read (the document stays).
    bool Open();
    void New();
    // Saves before the document is replaced or the window closes. After a
    // load that failed, nothing is written until the operator edits, so an
    // unreadable file is never replaced by an empty document.
    bool SaveIfNeeded();
    // The preview of the pages, with a blue line under each page; after a
    // save it first writes the pages (without lines) as the area's
    // WorkBitmap.
    void yuelan();
    // Saves and hands back to the main window (once).
    void FormCloseQuery();
    bool closed() const { return closed_; }
    void done(int result) override;
    // Keys typed into the line-spacing and top-offset boxes are discarded:
    // their values change through the spin buttons and arrow keys only.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // ---- handlers ----
    void ToolButton11Click();   // New
    void ToolButton1Click();    // Open
    void ToolButton2Click();    // Save
    void SaveAs1Click();
    void ToolButton12Click();   // "阅览编辑"
    void ToolButton64Click();   // insert table
    void zoomClick(int item);   // "放大1倍" .. "放大4倍" (0 .. 3)
    void SpinEdit1Change();
    void SpinEdit2Change();
    void cmbFontClick();
    void cmbFontSize1Click();
    void RichViewEdit1CurTextStyleChanged();
    void insertPictureClick();
    void textColourClick();
    // Table commands at the caret's cell.
    void insertColumn(bool right);
    void insertRow(bool below);
    void deleteRows();
    void deleteColumns();
    void deleteTable();
    void mergeCells();
    void splitCell();
    // Find and replace (advanced window): the next occurrence after the
    // caret, and every occurrence; the number replaced is returned.
    bool findText(const std::string& textGbk);
    int replaceAll(const std::string& textGbk, const std::string& byGbk);

    std::string DocFileName;   // GBK, as the area stores it
    int PageImagePending = 0;
    bool IgnoreFontChange = false;
    int pageImageWidth = 0, pageImageHeight = 0;

    qm::TRichViewEdit* RichViewEdit1 = nullptr;
    QScrollArea* ScrollBox2 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    qm::TImage* Image1 = nullptr;
    qm::TStatusBar* StatusBar1 = nullptr;
    qm::TSpinEdit* SpinEdit1 = nullptr;   // line spacing, percent
    qm::TSpinEdit* SpinEdit2 = nullptr;   // top offset, pixels
    qm::TLabel* Label1 = nullptr, *Label2 = nullptr;
    qm::TComboBox* cmbFont = nullptr;
    qm::TComboBox* cmbFontSize = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    std::vector<qm::TTBXSubmenuItem*> menus;
    qm::TTBXToolbar* mainToolbar = nullptr, *formatToolbar = nullptr, *tableToolbar = nullptr,
                    *fontToolbar = nullptr;
    qm::TTBXItem* ToolButton11 = nullptr, *ToolButton1 = nullptr, *ToolButton2 = nullptr, *ToolButton12 = nullptr,
                  *ToolButton13 = nullptr, *ToolButton64 = nullptr, *findButton = nullptr, *replaceButton = nullptr;
    std::vector<qm::TTBXItem*> zoomItems;   // "放大1倍" .. "放大5倍"

    // The preview's pages as last rendered, without the lines.

private:
    void buildControls();
    void buildMenus();
    std::optional<std::string> askText(const std::string& promptGbk);
    qm::TTBXItem* command(qm::TTBXToolbar* bar, const std::string& captionGbk, std::function<void()> run);
    void RichViewEdit1Change();
    bool loadInto(const std::filesystem::path& path, bool rtfMessage);
    bool writeTo(const std::string& storedGbk);
    void adopt(const std::string& storedGbk);
    void reportReadError();
    void setStatus(int panel, const std::string& textGbk);
    QTextTable* caretTable(int* row, int* column) const;
    // Widens the editor to show the whole width of its document.
    void showWholeWidth();
    int innerHeight() const;

    Variant variant_;
    TF_TABLE_SIZE& tableDialog_;
    std::function<void()> handBack_;
    QImage pageImage_;
    bool loadFailed_ = false;
    bool displaying_ = false;
    bool closed_ = false;
};

class TForm3 : public TImageTextEditor {
public:
    TForm3(TF_TABLE_SIZE& tableDialog, std::function<void()> handBack, QWidget* parent = nullptr)
        : TImageTextEditor(Variant::Basic, tableDialog, std::move(handBack), parent)
    {
    }
};

class TForm5 : public TImageTextEditor {
public:
    TForm5(TF_TABLE_SIZE& tableDialog, std::function<void()> handBack, QWidget* parent = nullptr)
        : TImageTextEditor(Variant::Advanced, tableDialog, std::move(handBack), parent)
    {
    }
};

namespace qm::window {

// Prepares the window for the current area (EditMode "Programmode", the
// area size in status panel 0, the editor W + 18 wide with the document
// formatted to W), shows it modally and returns when it has closed (the
// document saved, handBack run: the main window then paints the pages).
void openImageTextEditor(bool advanced, TF_TABLE_SIZE& tableDialog, QWidget* parent, std::function<void()> handBack);
// The preparation alone, for a window made by the caller.
void prepareImageTextEditor(TImageTextEditor& form);

} // namespace qm::window
