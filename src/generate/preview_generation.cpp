#include "generate/preview_generation.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

#include <QString>

#include "canvas/strip_reset.h"
#include "clockmedia/background_rules.h"
#include "generate/generation.h"
#include "generate/pn_generation.h"
#include "model/globals.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/work_bitmaps.h"
#include "preview/preview_file.h"

namespace qm::generate {

namespace {

// The program's background as the editor shows it on its screen picture
// inside the program's running border: the pattern tiled over it, or the
// last frame of a background file stretched to it (the first of a video,
// which is not decoded to its end). Null when the screen's cards show no
// background, when there is none, or when the file cannot be read.
QImage backgroundPicture(const TxianshipingProp& screen, const TjiemuProp& program)
{
    if (!qm::background::cardShowsBackground(screen.CardFamily))
        return {};
    const std::int64_t border = std::max(0, program.BorderHeight);
    const QSize inside(static_cast<int>(std::max<std::int64_t>(1, screen.WidthDots - 2 * border)),
                       static_cast<int>(std::max<std::int64_t>(1, screen.HeightDots - 2 * border)));
    const std::string& file = program.BackgroundFile;
    const bool blank = std::all_of(file.begin(), file.end(), [](char c) { return c == ' '; });
    if (blank || qm::paths::isPlaceholder(file))
        return qm::background::tiledPattern(program.BackgroundStyle, program.BackgroundColor, inside);
    const bool picture = qm::background::isPictureFile(file);
    QImage last;
    std::string why;
    FileMediaSource media;
    media.frames(file, inside,
                 [&](const QImage& frame) {
                     last = frame;
                     return picture;
                 },
                 &why);
    return last;
}

// The background of the previewed program where the preview reads it
// (S-P-JMBJ.bmp in the preview folder); a program without one leaves no
// earlier program's picture there.
bool writeBackground(const TxianshipingProp& screen, int screenIndex, int program, std::string* why)
{
    const std::filesystem::path file = qm::workbmp::inBrowseDir(qm::workbmp::background(screenIndex, program));
    const QImage picture = backgroundPicture(screen, screen.Programs[program]);
    if (picture.isNull()) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        return true;
    }
    return qm::saveWorkBitmap(file, picture, why);
}

// The generation words its refusals for a download; no download runs
// here, so the operator reads that the preview was cancelled.
std::string previewRefusal(const std::string& refusal)
{
    QString text = qm::gbk::toQString(refusal);
    text.replace(QStringLiteral("下载已取消"), QStringLiteral("预览已取消"));
    return qm::gbk::fromQString(text);
}

} // namespace

PreviewGeneration generatePreview(const std::vector<TxianshipingProp>& screens, int screenIndex, int program,
                                  const RenderContext& context)
{
    PreviewGeneration out;
    out.screenIndex = screenIndex;
    out.program = program;
    if (screenIndex < 0 || static_cast<std::size_t>(screenIndex) >= screens.size()) {
        out.refusal = G("显示屏") + std::to_string(screenIndex + 1) + G("不存在");
        return out;
    }
    const TxianshipingProp& given = screens[static_cast<std::size_t>(screenIndex)];
    if (given.ProgramCount <= 0)
        return out;
    if (program < 1 || program > std::min(given.ProgramCount, kProgramSlots)) {
        out.refusal = G("节目") + std::to_string(program) + G("不存在");
        return out;
    }

    // The flags stay set from the rendering to the file, as the renderers'
    // readers expect, and go back whatever happens.
    const ScopedRenderFlags flags(context);
    ScreenPictures made = generateScreenPictures(screens, screenIndex, context);
    if (!made.ok()) {
        out.refusal = previewRefusal(made.refusal);
        return out;
    }
    out.screen = std::move(made.records[static_cast<std::size_t>(screenIndex)]);
    out.notes = std::move(made.notes);
    const std::filesystem::path file = qm::preview::previewFilePath(program);
    std::string why;
    if (!writeBackground(out.screen, screenIndex, program, &why)) {
        out.refusal = qm::gbk::fromUtf8(why);
        return out;
    }
    if (!qm::preview::writePreviewFile(file, out.screen, screenIndex, program, PaletteColors, &why)) {
        out.refusal = "Cannot create file " + qm::gbk::fromUtf8(file.string()) + ": " + qm::gbk::fromUtf8(why);
        return out;
    }
    out.file = file;
    return out;
}

} // namespace qm::generate
