#pragma once
// The word panel of rich-text areas (picture-text tables, image-text,
// subtitles): the area's rich-text document (its file named by AreaFile),
// the in-panel editor of subtitles with its formatting commands, and the two
// ways a document becomes the area's work bitmap: LED cells (word_bmp_out)
// or pages painted one under the other (yuelan).

#include <QPointer>

#include <memory>

#include "platform/widgets/sender.h"
#include "window/panel_base.h"

class TF_TABLE_SIZE;
struct PendingWordEdit;   // word_panel.cpp
struct TjiemuProp;

struct WordPanelParts;
class ScreenPanel;
class BorderMenus;
class TextPanel;
struct MainFormParts;

class WordPanel : public PanelBase {
public:
    WordPanel(WindowHost& windowHost, MainFormParts& window);   // in word_panel.cpp, where PendingWordEdit is complete
    ~WordPanel() override;

    // Creates the font list, the check boxes, Panel33, the editor buttons and
    // the line spacing on TW_Panel; arrange() lays out TW_Panel
    // (word_panel_build.cpp).
    void build();
    void arrange();
    // Creates the subtitle editor's controls on Panel33 and wires the
    // panel's handlers.
    void connect();

    // The word panel for a picture-text-table (0), image-text (1) or
    // subtitle (2) area, then the area's document loaded and rendered.
    void wordedit_toolbar(int mode);
    // Loads the current area's document: target 1 into the hidden
    // RichViewEdit1 and painted page by page (yuelan); any other target into
    // RichViewEdit2 and rendered in LED cells (word_bmp_out).
    void ShowFilename(int target, int variant);
    void yuelan();
    // The LED-cell rendering of RichViewEdit2's document for the current
    // area; the work bitmap is written whatever NoSave says, so it never
    // lags behind the document (for a keystroke, with the document's save).
    void word_bmp_out(int NoSave);
    bool Save();
    bool SaveIfNeeded();
    void New();
    void Open();
    void ToolButton11Click(qm::Sender sender);   // new
    void ToolButton1Click(qm::Sender sender);    // open
    void ToolButton2Click(qm::Sender sender);    // save
    void cmbFontClick(qm::Sender sender);
    void cmbFontSizeClick(qm::Sender sender);
    void SpinEdit5Change(qm::Sender sender);     // character spacing
    void SpinEdit3Change(qm::Sender sender);     // line spacing
    void TBXItem181Click(qm::Sender sender);     // the seven text colours (the Sender tells which)
    void TBXColorPalette19CellClick(int column, int row);
    void CheckBox2Click(qm::Sender sender);
    void CheckBox9Click(qm::Sender sender);
    void RichViewEdit2Change(qm::Sender sender);
    void RichViewEdit2CurTextStyleChanged(qm::Sender sender);
    void BitBtn1Click(qm::Sender sender);        // the basic image-text editor
    void Button7Click(qm::Sender sender);        // the advanced image-text editor

    // A subtitle keystroke renders at once; the document and the work bitmap
    // are written after a pause in the typing, and at once (flushWordEdits)
    // before the operator leaves the area, switches program or screen, saves,
    // downloads, previews or closes.
    void flushWordEdits();
    bool saveWordDocument(TjiemuProp& j, int area);

    bool IgnoreFontChange = false;

private:
    PendingWordEdit& wordEdits();

    std::unique_ptr<PendingWordEdit> pendingWordEdit_;
    // The insert-table dialog of the image-text editors, kept for the
    // program's life so that it remembers its values (a child of the window).
    QPointer<TF_TABLE_SIZE> F_TABLE_SIZE;

protected:
    std::unique_ptr<WordPanelParts>& wordPanel;   // its own controls
    // The panels it calls.
    struct Panels {
        std::unique_ptr<ScreenPanel>& screen;
        std::unique_ptr<BorderMenus>& borders;
        std::unique_ptr<TextPanel>& text;
    } panels;
};
