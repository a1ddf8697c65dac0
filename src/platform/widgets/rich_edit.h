#pragma once
// The rich-text editing control (the class library's TRichViewEdit) over
// QTextEdit: the document it edits, the formatting commands the word
// editors run on the selection (or on the caret's style when nothing is
// selected), the caret's style, paragraph style conversion for line
// spacing, the top margin, and painting the formatted document onto a
// bitmap for the LED pages.
//
// Events follow the class library: OnChange fires on edits (the
// operator's, or a formatting command's), never while code loads or
// clears the document; OnCurTextStyleChanged fires when the caret's text
// or paragraph style may have changed. Margins are 0 and the document is
// formatted to the width set by setFormatWidth (the control's client width
// until then).

#include <filesystem>
#include <functional>
#include <string>

#include <QImage>
#include <QTextEdit>

#include "platform/richtext/document_file.h"
#include "platform/richtext/rich_document.h"
#include "platform/richtext/rich_items.h"
#include "platform/widgets/controls.h"

namespace qm {

class TRichViewEdit : public TControl<QTextEdit> {
public:
    explicit TRichViewEdit(std::string name = {}, QWidget* parent = nullptr);

    // The style of new text in an empty document: "宋体" 12 points red.
    static rich::TextStyle defaultTextStyle() { return rich::normalTextStyle(); }

    // The document edited (the control shows its Qt document).
    rich::RichDocument& richDocument() { return doc_; }
    const rich::RichDocument& richDocument() const { return doc_; }
    // What the LED renderers read of it.
    rich::RichItems items() const { return rich::itemsOf(*doc_.textDocument()); }

    // An empty document with the default style; the editor's top margin
    // stays. Fires no OnChange and leaves Modified as it was.
    void Clear();
    // Loads a document file (native or RTF, see document_file.h) within
    // the limits of what the area it is shown for can show; fires no
    // OnChange and leaves the document not modified. On failure the
    // document is unchanged and *error says why; *report (when given) says
    // whether the file was too large and which pictures were left out.
    bool LoadFile(const std::filesystem::path& path, std::string* error, const rich::ContentLimits& limits = {},
                  rich::LoadReport* report = nullptr);
    // Writes the document (native format for ".vmf", RTF otherwise).
    bool SaveFile(const std::filesystem::path& path, std::string* error) const;
    bool Modified() const { return doc_.isModified(); }
    void setModified(bool on) { doc_.setModified(on); }

    // The text width the document is formatted to (pixels, at least 1); 0
    // follows the control's client width.
    void setFormatWidth(int width);
    int formatWidth() const;
    // The formatted document's width and height in pixels; the height does
    // not include the top margin.
    int DocumentWidth() const;
    int DocumentHeight() const;
    int TopMargin() const;
    void setTopMargin(int pixels);

    // The caret's text and paragraph style.
    rich::TextStyle CurTextStyle() const;
    rich::ParaStyle CurParaStyle() const;

    // Formatting commands on the selection, or on the style of text typed
    // at the caret when nothing is selected.
    void applyFontName(const std::string& nameGbk);
    void applyFontSize(int points);
    void applyFontColor(TColor color);
    void applyCharSpacing(int pixels);
    void applyBold(bool on);
    void applyItalic(bool on);
    void applyUnderline(bool on);
    void applyStrikeOut(bool on);
    void applyAlignment(rich::Alignment alignment);
    // Indent of the selected paragraphs by whole steps (never below 0).
    void changeIndent(int steps);
    // Converts the paragraph styles of the selected paragraphs: for each
    // one, OnParaStyleConversion changes a copy of its style (userValue is
    // passed on), and the paragraph takes the changed copy.
    void ApplyParaStyleConversion(int userValue);

    void insertPicture(const QImage& picture);
    // A table of empty cells at the caret; the caret goes into its first cell.
    void insertTable(int rows, int columns, const rich::TableLook& look);

    // The formatted document painted from its top (top margin included) on
    // black into a width x height bitmap, without antialiasing.
    QImage paintDocument(int width, int height) const;

    TNotifyEvent OnChange;
    TNotifyEvent OnCurTextStyleChanged;
    std::function<void(Sender, rich::ParaStyle& style, int userValue)> OnParaStyleConversion;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Tab and Shift+Tab in a table move to the next or previous cell.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void mergeFormat(const QTextCharFormat& format);
    void contentsChanged();
    void applyWidth();

    rich::RichDocument doc_;
    int quiet_ = 0;
    int formatWidth_ = 0;
};

} // namespace qm
