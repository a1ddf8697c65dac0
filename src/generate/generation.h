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
// every other picture is kept in memory as it was written, and its file is
// written on a thread of its own while the generation goes on: every file
// is complete when the generation returns.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "generate/download_workspace.h"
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
    // Deletes the pictures this generation wrote to the work folder (and
    // their preview copies): a refused download leaves none of its own.
    void removeFolderFiles();

private:
    std::map<std::string, QImage> made_;
    std::vector<std::string> inFolder_;
    qm::image::WorkFolderPictures folder_;
};

// Writes work bitmaps in the order given, on a thread of its own, while its
// owner goes on; the first write that fails stops it (nothing given after it
// is written), as a writer that refused at once would have.
class BitmapWriter {
public:
    BitmapWriter();
    ~BitmapWriter();
    BitmapWriter(const BitmapWriter&) = delete;
    BitmapWriter& operator=(const BitmapWriter&) = delete;

    void write(std::filesystem::path path, const QImage& picture);
    // Why a write failed so far, without waiting (GBK); empty while none did.
    std::string failure();
    // Waits for every write given; why the first failed one failed, empty
    // when all were written.
    std::string finish();

private:
    struct State;
    std::unique_ptr<State> state_;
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
// its record and the program pictures composed, their files written.
struct ScreenPictures {
    int screenIndex = 0;
    // A copy of the records: the generated screen with what the renderers
    // stored, the other screens empty.
    std::vector<TxianshipingProp> records;
    std::unique_ptr<GeneratedPictures> pictures = std::make_unique<GeneratedPictures>();
    // The work bitmaps of `pictures` still being written.
    std::unique_ptr<BitmapWriter> writer = std::make_unique<BitmapWriter>();
    std::string refusal;                     // GBK; empty when made
    // What the areas left out of what they show (pictures of a document
    // that cannot be drawn), naming each area; GBK, once each.
    std::vector<std::string> notes;
    bool ok() const { return refusal.empty(); }
    // Waits for the work bitmaps; a file that could not be written refuses
    // the generation, before anything that was refused after it.
    void finishWrites();
};
ScreenPictures generateScreenPictures(const std::vector<TxianshipingProp>& screens, int screenIndex,
                                      const RenderContext& context);

// The download of screen `screenIndex` (0-based) to a card of the older
// series or series 1 (context.cardSeries 0 or 1). A refused generation has
// its reason in `refusal` (GBK) and nothing else; `log` receives the build's
// progress lines; what the areas left out is in `notes`.
qm::link::GeneratedDownload generateClassicDownload(const std::vector<TxianshipingProp>& screens, int screenIndex,
                                                    const RenderContext& context,
                                                    std::vector<std::string>* log = nullptr);
// The same generation written over `out` with the build of `workspace`: the
// buffers of both are kept from the download before, and what is sent is
// byte for byte what a fresh generation gives (nothing of the download
// before remains, in the image, the table, the frames or the log).
void generateClassicDownload(qm::link::GeneratedDownload& out, DownloadWorkspace& workspace,
                             const std::vector<TxianshipingProp>& screens, int screenIndex,
                             const RenderContext& context, std::vector<std::string>* log = nullptr);

} // namespace qm::generate
