#pragma once
// The colourful-text editor "炫彩字编辑": a modal window on the current area.
// The operator types a short text, picks font, size, colour and style, one
// of 40 transition effects and one of seven backgrounds; "生成炫彩字" (and
// every effect or background pick) makes the frames and collects them in the
// area's GIF, which the window writes when it closes.
//
// The window writes the area record at once (text settings through the
// text picture's rendering, effect name and background code through the
// menus); there is no cancel. The opener creates a window per opening, runs
// FormShow and shows it modally; closing in any way saves the GIF (see
// FormClose).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QTimer>

#include "platform/locale_formats.h"
#include "platform/widgets/colour_palette.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/image_control.h"
#include "platform/widgets/image_list.h"
#include "platform/widgets/menus.h"
#include "text/color_text_gif.h"

class QScrollArea;

class TForm6 : public qm::TForm {
public:
    // Creates the window on the current area (creation steps included).
    // images: the colour icons of the main window (may be null).
    explicit TForm6(const qm::TImageList* images = nullptr, QWidget* parent = nullptr);
    ~TForm6() override;

    // Fills the window from the current area and shows its GIF (or the
    // template); generates nothing.
    void FormShow();
    // Saves the GIF to the area's file (a new name when the area has none
    // yet). False when the save failed: the operator has been told and the
    // window stays open. A window whose GIF holds no frame (no template, an
    // effect that makes no frames for this area) keeps the area's file and
    // name and closes.
    bool FormClose();
    bool closed() const { return closed_; }

    // "生成炫彩字": the frames of the stored effect over the chosen background.
    void Button12Click(qm::Sender sender);
    // An effect item (row 0..39) or a background item (code 0..6).
    void effectClick(int row);
    void backgroundClick(int code);

    // The text panel.
    void WB_CB_ZTChange();
    void WB_CB_ZTDXChange();
    void WB_JCClick();
    void WB_XTClick();
    void WB_XHXClick();
    void WB_M_WBChange();
    void WB_HSClick(qm::Sender sender);
    void TBXColorPalette1Change();
    void TBXColorPalette1CellClick(int column, int row);

    // Draws the memo's text into Image1 and stores the text settings of the
    // area (every caller passes 2; the number is not used).
    void text_bmp_out(int mode);

    // The GIF shown for an area that has none yet (found whatever the letter
    // case of its name).
    std::filesystem::path templateGif;
    // The source of the date and time in new GIF names (the locale's clock).
    std::function<qm::CivilDateTime()> now;

    // The effect menu: "显示特技" with its submenus and the 40 items (by row);
    // the background menu "背景效果" with its seven items (by code).
    qm::TTBXToolbar* TBXToolbar5 = nullptr;
    qm::TTBXSubmenuItem* TBXSubmenuItem1 = nullptr;
    qm::TTBXSubmenuItem* TBXSubmenuItem5 = nullptr;
    std::vector<qm::TTBXSubmenuItem*> effectSubmenus;   // menu order; the first is the hidden "随机"
    std::vector<qm::TTBXItem*> effectItems;             // by row
    std::vector<qm::TTBXItem*> backgroundItems;         // by code
    qm::TButton* Button12 = nullptr;

    // The preview of the GIF, playing.
    QScrollArea* ScrollBox2 = nullptr;
    qm::TPanel* Panel4 = nullptr;
    qm::TImage* Image9 = nullptr;

    // The text panel.
    qm::TPanel* WB_Panel = nullptr;
    qm::TComboBox* WB_CB_ZT = nullptr;
    qm::TComboBox* WB_CB_ZTDX = nullptr;
    qm::TTBXToolbar* WB_ZTYS = nullptr;
    qm::TTBXSubmenuItem* TBXSubmenuItem39 = nullptr;    // the colour in force
    qm::TTBXSubmenuItem* TBXSubmenuItem70 = nullptr;    // "高级": the palette
    qm::TTBXItem* WB_HS = nullptr, *WB_LS = nullptr, *WB_FS = nullptr, *WB_YZYS = nullptr;
    qm::TTBXItem* TBXItem262 = nullptr, *TBXItem263 = nullptr, *TBXItem264 = nullptr, *TBXItem265 = nullptr,
                  *TBXItem266 = nullptr;
    qm::TColorPalette* TBXColorPalette1 = nullptr;
    qm::TButton* WB_JC = nullptr, *WB_XT = nullptr, *WB_XHX = nullptr;
    qm::TMemo* WB_M_WB = nullptr;

    // The text picture, outside the visible part of the window.
    qm::TPanel* Panel1 = nullptr;
    qm::TImage* Image1 = nullptr;

    // The frame budget of the effect in force and the background in force
    // ("ssl", ..., or "无背景"), and the background frame counter (0..15),
    // which runs on from one generation to the next while the window is open.
    int ColorTextFrameBudget = 0;
    std::string ColorTextBackground;
    int ColorTextBackgroundFrame = 0;

    const qm::colortext::ColorTextGif& gif() const { return gif_; }
    // The preview's frame on show (the playing advances it).

    // Every way of closing the window goes through FormClose.
    void done(int result) override;

private:
    void FormCreate();
    void buildControls(const qm::TImageList* images);
    void setColourFromRecord();
    void setStylesFromRecord();
    void checkEffect(int row);
    void checkBackground(int code);
    void boldItalicRule();
    void render() { text_bmp_out(2); }
    void showGif();
    void showPreviewFrame(int index);

    qm::colortext::ColorTextGif gif_;
    QImage textPicture_;        // the last text picture, without page lines
    int textInnerWidth_ = 1;    // its page width
    int backgroundCode_ = 0;
    QTimer previewTimer_;
    int previewFrame_ = 0;
    bool closed_ = false;
    bool closing_ = false;
};

namespace qm::window {

// Opens the editor on the current area, modally, and returns when it has
// closed (its GIF saved, or nothing to save).
void showColourTextEditor(const qm::TImageList* images, QWidget* parent, const std::filesystem::path& templateGif);

} // namespace qm::window
