/*
 * Turns GBK text into lines, lines into Qt strings and those back into GBK joined by one fixed
 * break, so a full trip makes mixed breaks uniform. No function keeps state.
 */
#include "platform/memo_text.h"

#include "platform/gbk.h"

namespace qm::memo {

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            // CR and LF together are one break: "a\r\nb" gives "a" and "b", with no empty line
            // between.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    // Pushed even when empty, so the result holds at least one line.
    lines.push_back(line);
    return lines;
}

QStringList blocksOf(const std::vector<std::string>& linesGbk)
{
    QStringList blocks;
    blocks.reserve(static_cast<qsizetype>(linesGbk.size()));
    for (const std::string& line : linesGbk)
        blocks << gbk::toQString(line);
    return blocks;
}

QString documentText(const std::vector<std::string>& linesGbk)
{
    return blocksOf(linesGbk).join(u'\n');
}

std::string textOfBlocks(const QStringList& blocks)
{
    std::string out;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        if (i > 0)
            out += "\r\n";
        out += gbk::fromQString(blocks[i]);
    }
    return out;
}

std::string roundTrip(std::string_view gbk)
{
    return textOfBlocks(blocksOf(splitLines(gbk)));
}

} // namespace qm::memo
