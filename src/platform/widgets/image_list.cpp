/*
 * Keeps images by index and turns them into icons when they are asked for. Placeholder lists go
 * through the same add() as real pictures, with colours computed from the index.
 */
#include "platform/widgets/image_list.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

#include "platform/gui/colors.h"

namespace qm {

unsigned TImageList::placeholderColor(int index)
{
    // Hues 47 degrees apart, so neighbouring indexes differ clearly.
    const int i = index < 0 ? 0 : index;
    // Index 3 gives hue 141, saturation 160 and value 140; a negative index gets the colour of
    // index 0.
    const QColor c = QColor::fromHsv((i * 47) % 360, 160 + (i % 3) * 40, 230 - (i % 4) * 30);
    return fromQColor(c);
}

TImageList TImageList::placeholders(int count, int size)
{
    TImageList list(size, size);
    for (int i = 0; i < count; ++i) {
        QImage square(size, size, QImage::Format_RGB32);
        const QColor fill = toQColor(placeholderColor(i));
        square.fill(fill);
        QPainter p(&square);
        p.setPen(fill.darker(160));
        // A one-pixel outline covers one pixel more than the given width and height, hence size -
        // 1.
        p.drawRect(0, 0, size - 1, size - 1);
        p.end();
        list.add(square);
    }
    return list;
}

int TImageList::add(const QImage& image)
{
    images_.push_back(image);
    return Count() - 1;
}

QImage TImageList::image(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    return images_[static_cast<std::size_t>(index)];
}

QIcon TImageList::icon(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    // Images added since the last call get null icons here, which are then built one by one on
    // request.
    icons_.resize(images_.size());
    QIcon& icon = icons_[static_cast<std::size_t>(index)];
    if (icon.isNull())
        icon = QIcon(QPixmap::fromImage(images_[static_cast<std::size_t>(index)]));
    return icon;
}

} // namespace qm
