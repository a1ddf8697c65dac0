#pragma once
// An indexed list of small images for the tree and the menus (the class
// library's TImageList). Until the program's own pictures exist, placeholder
// lists hold coloured squares, one colour per index.

#include <vector>

#include <QIcon>
#include <QImage>

namespace qm {

class TImageList {
public:
    explicit TImageList(int width = 16, int height = 16) : width_(width), height_(height) {}

    // count squares of size x size pixels; each index has its own colour.
    static TImageList placeholders(int count, int size = 16);
    // The colour of the placeholder square of an index (0x00BBGGRR).
    static unsigned placeholderColor(int index);

    int Count() const { return static_cast<int>(images_.size()); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Appends an image; returns its index.
    int add(const QImage& image);
    // The image or icon of an index; null when the index is out of range.
    QImage image(int index) const;
    QIcon icon(int index) const;

private:
    int width_;
    int height_;
    std::vector<QImage> images_;
    mutable std::vector<QIcon> icons_;   // made on first use
};

} // namespace qm
