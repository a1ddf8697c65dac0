#include "image/picture_source.h"

#include <fstream>

#include "canvas/strip_reset.h"
#include "platform/bytes.h"
#include "platform/data_root.h"
#include "platform/gui/bmp.h"
#include "platform/work_bitmaps.h"

namespace qm::image {

namespace {

// Whether a bitmap file declares a width or height of 0: what a renderer
// writes for an area with nothing to show (an empty text).
bool declaresNoPixels(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    char header[26] = {};
    if (!in.read(header, sizeof header) || header[0] != 'B' || header[1] != 'M')
        return false;
    qm::ByteReader r(header, sizeof header);
    r.skip(18);
    const std::int32_t width = r.i32();
    const std::int32_t height = r.i32();
    return r.ok() && (width == 0 || height == 0);
}

} // namespace

QImage WorkFolderPictures::picture(const std::string& name, std::string* why)
{
    const std::filesystem::path path = qm::workbmp::inWorkDir(name);
    std::string error;
    QImage image = qm::bmp::read(path, &error);
    if (image.isNull() && qm::workbmp::absentMeansNeutral(name)) {
        // The strip reset leaves these absent rather than creating them.
        std::error_code ec;
        if (!std::filesystem::exists(qm::paths::findCaseInsensitive(path), ec))
            return qm::neutralPicture();
    }
    if (image.isNull() && declaresNoPixels(qm::paths::findCaseInsensitive(path))) {
        // Nothing drawn: one dark pixel, and every pixel outside it reads dark too.
        image = QImage(1, 1, QImage::Format_RGB32);
        image.fill(0xFF000000u);
        return image;
    }
    if (image.isNull() && why)
        *why = error;
    return image;
}

void MemoryPictures::put(const std::string& name, const QImage& image)
{
    pictures_[name] = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

QImage MemoryPictures::picture(const std::string& name, std::string* why)
{
    const auto it = pictures_.find(name);
    if (it == pictures_.end() || it->second.isNull()) {
        if (why)
            *why = "no picture " + name;
        return {};
    }
    return it->second;
}

} // namespace qm::image
