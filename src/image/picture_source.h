#pragma once
// Where the flash generators get their pictures: the work bitmaps in the work
// folder, or pictures handed in memory (tests, benchmarks). Names are the
// work-bitmap names of platform/work_bitmaps.h.

#include <map>
#include <string>

#include <QImage>

namespace qm::image {

class PictureSource {
public:
    virtual ~PictureSource() = default;
    // The picture of that name as Format_RGB32; a null image when it cannot be
    // had, with the reason in *why.
    virtual QImage picture(const std::string& name, std::string* why) = 0;
};

// Reads {BmpWorkDir}/name with our BMP reader.
class WorkFolderPictures : public PictureSource {
public:
    QImage picture(const std::string& name, std::string* why) override;
};

// Pictures held in memory under their work-bitmap names.
class MemoryPictures : public PictureSource {
public:
    void put(const std::string& name, const QImage& image);
    void clear() { pictures_.clear(); }
    QImage picture(const std::string& name, std::string* why) override;

private:
    std::map<std::string, QImage> pictures_;
};

} // namespace qm::image
