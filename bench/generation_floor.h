// The least a generation of text and clock areas does, for the benchmarks
// that judge the generation (or the download built on it) against it: every
// area rendered alone from its record, the program pictures composed from
// the area pictures, optionally the flash image built and the project
// saved, and every area page and program picture written to the work
// folder under its work-bitmap name by the program's own writer, on its
// thread while the rest goes on. Done when every file is written.
#pragma once

#include <QElapsedTimer>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "canvas/border_records.h"
#include "clockmedia/clock_inputs.h"
#include "generate/generation.h"
#include "image/classic_build.h"
#include "image/classic_image.h"
#include "image/program_pictures.h"
#include "model/area_kinds.h"
#include "model/globals.h"
#include "model/project_file.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"
#include "platform/work_bitmaps.h"
#include "text/text_inputs.h"

namespace qm::bench {

struct GenerationFloor {
    double renderMs = 0;    // the areas rendered alone
    double composeMs = 0;   // the program pictures (and the image)
    double waitMs = 0;      // what was left of the writing (work bitmaps, project)
    double totalMs = 0;
};

struct FloorWork {
    // Built when given, reset first (kept from run to run, as the window
    // keeps its own).
    qm::image::ClassicBuild* image = nullptr;
    bool saveProject = false;   // as the download command saves it first
};

[[noreturn]] inline void floorRefused(const char* what, const std::string& why)
{
    std::fprintf(stderr, "%s refused: %s\n", what, qm::gbk::toUtf8(why).c_str());
    std::exit(1);
}

// Screen 1 of ScreenProps, an older-series screen of text and clock areas.
// The program pictures are composed from the pictures `made` holds (a
// generation made once, outside the time), on a copy of its records; the
// areas render on a copy of ScreenProps. The copies are made before the
// clock starts.
inline GenerationFloor generationFloor(const qm::generate::ScreenPictures& made, FloorWork work)
{
    std::vector<TxianshipingProp> records = ScreenProps;
    TxianshipingProp& screen = records[0];
    std::vector<TxianshipingProp> composed = made.records;
    TxianshipingProp& composedScreen = composed[0];
    const std::filesystem::path workDir = qm::paths::bmpWorkDir();
    const qm::LocaleFormats& locale = qm::LocaleFormats::instance();
    GenerationFloor floor;
    QElapsedTimer clock, part;
    clock.start();
    BackgroundProjectSave save;
    if (work.saveProject)
        if (const SaveResult saved = SaveProjectfile(ProjectFileName); !saved.ok)
            floorRefused("project save", saved.message);
    qm::generate::BitmapWriter writer;
    for (int p = 1; p <= screen.ProgramCount; ++p) {
        part.start();
        TjiemuProp& j = screen.Programs[p];
        for (int a = 1; a <= j.AreaCount; ++a) {
            // The floor's programs hold text areas and clocks only.
            const qm::AreaKindRow* row = qm::areaKindRowOf(j.AreaType[a]);
            QImage picture;
            if (row && row->render == qm::RenderFamily::Text) {
                const qm::textarea::TextAreaInput in =
                    qm::textarea::textInputFromRecord(j, a, qm::textarea::RenderChain::Editor, TextOffsetY);
                qm::textarea::TextAreaOutput out = qm::textarea::renderTextArea(in);
                qm::textarea::storeTextArea(j, a, in, out);
                picture = std::move(out.rendered.picture);
            } else {
                const int clockKind = row ? qm::clockKindNumber(row->clockKind) : 3;
                const qm::clockarea::RenderEnv env = qm::clockarea::renderEnvFor(screen, j, a, 0, 0, 9, 9, locale.now(), locale);
                picture = qm::clockarea::renderClockAreaFromRecord(screen, j, a, clockKind, RenderChain::Editor, env,
                                                               qm::clockarea::PnWeekdayNames)
                              .saved;
            }
            writer.write(workDir / qm::workbmp::areaPage(0, p, a), picture);
        }
        floor.renderMs += static_cast<double>(part.nsecsElapsed()) / 1e6;
        part.start();
        const qm::border::ProgramBorderDrawing border = qm::border::programBorderFromRecord(
            composedScreen.Programs[p], composedScreen.WidthDots, composedScreen.HeightDots);
        const qm::image::BorderPieces pieces{border.pieces.top, border.pieces.bottom, border.pieces.left,
                                             border.pieces.right};
        qm::image::PictureJob job;
        job.screen = &composedScreen;
        job.screenIndex = 0;
        job.program = p;
        job.border = &pieces;
        job.pictures = made.pictures.get();
        QImage picture;
        if (const qm::image::BuildStatus st = qm::image::composeClassicPicture(job, picture); !st.ok())
            floorRefused("program picture", st.message);
        writer.write(workDir / qm::workbmp::programPicture(0, p), picture);
        floor.composeMs += static_cast<double>(part.nsecsElapsed()) / 1e6;
    }
    if (work.image) {
        part.start();
        work.image->reset();
        if (const qm::image::BuildStatus st = qm::image::buildClassicScreen(*work.image, composed, 0, 0, *made.pictures);
            !st.ok())
            floorRefused("image", st.message);
        floor.composeMs += static_cast<double>(part.nsecsElapsed()) / 1e6;
    }
    part.start();
    if (const std::string failed = writer.finish(); !failed.empty())
        floorRefused("work bitmap", failed);
    if (const SaveResult saved = save.finish(); !saved.ok)
        floorRefused("project save", saved.message);
    floor.waitMs = static_cast<double>(part.nsecsElapsed()) / 1e6;
    floor.totalMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    return floor;
}

} // namespace qm::bench
