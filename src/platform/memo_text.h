#pragma once
// The text of a memo (a multi-line edit) without the widget: how a GBK text
// becomes the memo's lines and what the memo's Text gives back afterwards.
// The memo control (platform/widgets/controls.cpp) is built on these
// functions, so the generation, which has no window, reads a text exactly
// as the text panel's memo would give it back.

#include <string>
#include <string_view>
#include <vector>

#include <QStringList>

namespace qm::memo {

// The lines of a GBK text: split at "\r\n", "\n" or "\r". A text ending in a
// line break ends with an empty line; an empty text is one empty line.
std::vector<std::string> splitLines(std::string_view gbk);

// The memo's blocks (paragraphs) for these lines: each line decoded from GBK.
// A decoded line never holds a character at which the memo's document starts
// a new block (line feed, carriage return, U+2029, U+FDD0, U+FDD1: GBK has
// none of them and the line breaks were split off before decoding), so
// every line is exactly one block.
QStringList blocksOf(const std::vector<std::string>& linesGbk);

// The plain text given to the memo's document: the blocks joined by '\n'.
QString documentText(const std::vector<std::string>& linesGbk);

// The memo's Text from its blocks: each encoded to GBK, joined with "\r\n".
std::string textOfBlocks(const QStringList& blocks);

// What the memo's Text gives back after its text was set to gbk: the lines
// re-joined with "\r\n", each line through GBK -> Unicode -> GBK (an invalid
// byte becomes '?').
std::string roundTrip(std::string_view gbk);

} // namespace qm::memo
