#pragma once
// The text style of the rich-text test documents, and tables of the
// image-text tests: one red character in each cell, green borders, so that
// a picture's red dots are the cells' text and nothing else.

#include <algorithm>
#include <cmath>
#include <memory>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QString>

#include "platform/gbk.h"
#include "platform/richtext/rich_document.h"

namespace qmtest {

// A style of the test documents: 宋体 at 12 points in a colour (0x00BBGGRR).
inline qm::rich::TextStyle songStyle(qm::TColor colour)
{
    qm::rich::TextStyle style;
    style.fontName = qm::gbk::fromUtf8("宋体");
    style.size = 12;
    style.color = colour;
    return style;
}

// A table of rows x columns cells holding one red character each (甲, 乙,
// ...), green borders, the given padding and fixed first column; a merged
// first pair of cells when asked.
inline qm::rich::RichContent redCellsTable(int rows, int columns, int padding, int firstColumn, bool merged)
{
    static const char* const kTexts[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛"};
    qm::rich::RichContent content;
    content.textStyles.push_back(songStyle(0x0000FF));
    content.paraStyles.emplace_back();
    auto table = std::make_shared<qm::rich::Table>();
    table->rows = rows;
    table->columns = columns;
    table->look.cellPadding = padding;
    table->look.firstColumnWidth = firstColumn;
    table->look.borderColor = table->look.cellBorderColor = 0x00FF00;
    for (int i = 0; i < rows * columns; ++i) {
        qm::rich::Cell cell;
        if (merged && i == 1) {
            cell.rowSpan = cell.columnSpan = 0;
        } else {
            if (merged && i == 0)
                cell.columnSpan = 2;
            qm::rich::Block paragraph;
            qm::rich::Run run;
            run.text = QString::fromUtf8(kTexts[i % 8]);
            paragraph.runs.push_back(run);
            cell.blocks.push_back(paragraph);
        }
        table->cells.push_back(cell);
    }
    qm::rich::Block block;
    block.table = table;
    content.blocks.push_back(block);
    return content;
}

// A document of a red text and two pictures larger than Qt decodes
// (QImageReader's allocation limit); *side gets their side.
inline qm::rich::RichContent hugePicturesDocument(int* side)
{
    const int limitMb = std::max(QImageReader::allocationLimit(), 1);
    *side = static_cast<int>(std::sqrt(double(limitMb) * 1024 * 1024 / 4)) + 64;
    qm::rich::RichDocument document;
    document.appendText(QStringLiteral("大图"), songStyle(0x0000FF));
    qm::rich::RichContent content = document.content();
    for (int k = 0; k < 2; ++k) {
        qm::rich::Run huge;
        huge.isPicture = true;
        QImage big(*side, *side, QImage::Format_Mono);
        big.fill(0);
        QBuffer buffer(&huge.picture.bytes);
        buffer.open(QIODevice::WriteOnly);
        big.save(&buffer, "PNG");
        content.blocks.back().runs.push_back(huge);
    }
    return content;
}

} // namespace qmtest
