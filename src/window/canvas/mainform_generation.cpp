// Program pictures in the main window: the current program's picture
// composed from its area bitmaps and the running border the editor shows,
// and the generation of every program picture of a screen, which runs from
// the records (generate/generation.h) and leaves the editor as it is.

#include "window/mainform.h"
#include "window/canvas/screen_panel_parts.h"

#include <stdexcept>
#include <string>

#include "canvas/strip_reset.h"
#include "generate/generation.h"
#include "image/picture_source.h"
#include "image/program_pictures.h"
#include "model/globals.h"
#include "platform/work_bitmaps.h"

namespace {

using Composer = qm::image::BuildStatus (*)(const qm::image::PictureJob&, QImage&);

// Composes the current program's picture and saves it; raises with the
// composer's reason when it cannot be made.
void composeCurrentProgram(TMAINForm& f, Composer compose)
{
    const qm::image::BorderPieces border{f.screenPanel->topImage->Picture(), f.screenPanel->bottomImage->Picture(), f.screenPanel->leftImage->Picture(),
                                         f.screenPanel->rightImage->Picture()};
    qm::image::WorkFolderPictures pictures;
    qm::generate::WorkFolderFrames frames(BrowseMode);
    qm::image::PictureJob job;
    job.screen = &currentScreen();
    job.screenIndex = CurScreenNo - 1;
    job.program = CurProgramNo;
    job.border = &border;
    job.pictures = &pictures;
    job.frames = &frames;
    QImage picture;
    const qm::image::BuildStatus st = compose(job, picture);
    if (!st.ok())
        throw std::runtime_error(st.message);

    f.screenPanel->Image2->setPicture(picture);
    const std::string name = qm::workbmp::programPicture(CurScreenNo - 1, CurProgramNo);
    std::string error;
    if (!qm::saveWorkBitmap(qm::workbmp::inWorkDir(name), picture, &error))
        throw std::runtime_error(error);
    if (BrowseMode > 0 && !qm::saveWorkBitmap(qm::workbmp::inBrowseDir(name), picture, &error))
        throw std::runtime_error(error);
    f.screenPanel->Image1->setAutoSize(false);
}

// Every program picture of the screen, generated for the chain of the given
// series from a copy of the records; raises with the refusal.
void generatePictures(int screenIndex, int cardSeries)
{
    qm::generate::RenderContext context = qm::generate::RenderContext::download(cardSeries);
    context.browseMode = BrowseMode;
    const qm::generate::ScreenPictures made = qm::generate::generateScreenPictures(ScreenProps, screenIndex, context);
    if (!made.ok())
        throw std::runtime_error(made.refusal);
}

} // namespace

int TMAINForm::MaxPage()
{
    return qm::image::maxPage(currentProgram());
}

void TMAINForm::jiemuwenjian()
{
    composeCurrentProgram(*this, &qm::image::composeClassicPicture);
}

void TMAINForm::PN_jiemuwenjian()
{
    composeCurrentProgram(*this, &qm::image::composePnPicture);
}

void TMAINForm::jiemutupianshengcheng(int screenIndex)
{
    generatePictures(screenIndex, 0);
}

void TMAINForm::PN_jiemutupianshengcheng(int screenIndex)
{
    generatePictures(screenIndex, CardSeries >= 1 ? CardSeries : 1);
}
