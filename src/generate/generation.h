#pragma once
// The generation of one screen's download from its records, without a
// window: every area of every program is rendered from its record (the
// editor's chain for the older series, the PN_ chain for series 1), the
// running borders are drawn, the area pictures are composed into the program
// pictures, and the flash image, the program table and the download frames
// are built from them.
//
// The records given are not changed: the generation normalises and fills in
// a copy of them, as the renderers store what they derive. The files that
// later stages and the operator read are written to the work folder (area
// pages, media frames, border strips, program pictures). Only the media
// frames are read back from their files (there may be thousands of them);
// every other picture is kept in memory as it was written.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "generate/render_context.h"
#include "image/picture_source.h"
#include "image/program_pictures.h"
#include "link/generated_download.h"
#include "model/records.h"

namespace qm::generate {

// The pictures a generation made, by work-bitmap name, as a reader of their
// files would get them; the work folder stands behind them for any picture
// the generation did not make.
class GeneratedPictures : public qm::image::PictureSource {
public:
    QImage picture(const std::string& name, std::string* why) override;
    void keep(const std::string& name, const QImage& picture);
    // A picture this generation wrote to the work folder and does not hold:
    // it is read back from its file when asked for.
    void keepInFolder(const std::string& name);

private:
    std::map<std::string, QImage> made_;
    qm::image::WorkFolderPictures folder_;
};

// Stretched frames written to the work folder under their names (and to
// the preview folder while a preview is generated).
class WorkFolderFrames : public qm::image::FrameSink {
public:
    explicit WorkFolderFrames(int browseMode) : browseMode_(browseMode) {}
    bool saveFrame(const std::string& name, const QImage& frame, std::string* why) override;

private:
    int browseMode_;
};

// The first stage: every area of every program of the screen rendered from
// its record and the program pictures composed.
struct ScreenPictures {
    int screenIndex = 0;
    // A copy of the records: the generated screen with what the renderers
    // stored, the other screens empty.
    std::vector<TxianshipingProp> records;
    std::unique_ptr<GeneratedPictures> pictures = std::make_unique<GeneratedPictures>();
    std::string refusal;                     // GBK; empty when made
    bool ok() const { return refusal.empty(); }
};
ScreenPictures generateScreenPictures(const std::vector<TxianshipingProp>& screens, int screenIndex,
                                      const RenderContext& context);

// The download of screen `screenIndex` (0-based) to a card of the older
// series or series 1 (context.cardSeries 0 or 1). A refused generation has
// its reason in `refusal` (GBK) and nothing else; `log` receives the build's
// progress lines.
qm::link::GeneratedDownload generateClassicDownload(const std::vector<TxianshipingProp>& screens, int screenIndex,
                                                    const RenderContext& context,
                                                    std::vector<std::string>* log = nullptr);

} // namespace qm::generate
