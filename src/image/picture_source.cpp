#include "image/picture_source.h"

#include "platform/gui/bmp.h"
#include "platform/work_bitmaps.h"

namespace qm::image {

QImage WorkFolderPictures::picture(const std::string& name, std::string* why)
{
    std::string error;
    QImage image = qm::bmp::read(qm::workbmp::inWorkDir(name), &error);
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
