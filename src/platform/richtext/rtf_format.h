#pragma once
// RTF reading and writing for rich-text documents.
//
// Our own code rather than a library: Debian has RTF in converter programs
// (unrtf, which the tests use as an independent reader) and inside office
// suites, but no small library that reads RTF into a QTextDocument or into
// a tree of our own with this control set (GBK font charsets, \uN with
// fallback, pictures, tables), nor one that writes it.
//
// Read: \ansicpg, the font table with \fcharset, the colour table, \f \fs \b
// \i \ul \ulnone \strike \cf \expnd \expndtw \plain, \pard \ql \qc \qr \qj
// \sl \slmult \par \line \tab, \uN with \ucN, \'hh decoded through the
// current font's code page (two bytes of a GBK character joined), {\*...}
// and other destinations skipped, \pict with \pngblip or \jpegblip, tables
// (\trowd \cellx \cell \row \intbl, merged cells by \clmgf \clmrg \clvmgf
// \clvmrg). Group nesting, table sizes and picture sizes are bounded.
//
// Write: {\rtf1\ansi\ansicpg936 with a font table (\fcharset134 for fonts
// with Chinese names or Chinese text), a colour table, the formatting
// above, every non-ASCII character as \uN followed by its GBK bytes (\uc2),
// pictures as \pngblip or \jpegblip, tables (a table inside a cell as the
// paragraphs of its cells). The top margin and the background are not part
// of RTF and are not written.

#include <string>
#include <string_view>

#include "platform/richtext/rich_document.h"

namespace qm::rich::rtf {

// True when the bytes start with "{\rtf" (after leading white space).
bool hasSignature(std::string_view bytes);

std::string write(const RichContent& content);
// On failure *error says why and *out is untouched. A file holding more
// than the limits allow is refused as soon as that is known.
bool read(std::string_view bytes, RichContent* out, std::string* error, const ContentLimits& limits = {});

} // namespace qm::rich::rtf
