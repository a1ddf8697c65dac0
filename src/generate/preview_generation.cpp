#include "generate/preview_generation.h"

#include <algorithm>

#include "generate/generation.h"
#include "model/globals.h"
#include "platform/gbk.h"
#include "preview/preview_file.h"

namespace qm::generate {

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
        out.refusal = made.refusal;
        return out;
    }
    out.screen = std::move(made.records[static_cast<std::size_t>(screenIndex)]);
    const std::filesystem::path file = qm::preview::previewFilePath(program);
    std::string why;
    if (!qm::preview::writePreviewFile(file, out.screen, screenIndex, program, PaletteColors, &why)) {
        out.refusal = "Cannot create file " + qm::gbk::fromUtf8(file.string()) + ": " + qm::gbk::fromUtf8(why);
        return out;
    }
    out.file = file;
    return out;
}

} // namespace qm::generate
