// Pictures read from the work folder for the image builders.
#include <gtest/gtest.h>

#include <QImage>

#include "canvas/strip_reset.h"
#include "image/picture_source.h"
#include "platform/gui/bmp.h"
#include "platform/work_bitmaps.h"
#include "support/model_fixture.h"

namespace {

// Reads pictures by name through WorkFolderPictures and checks the three outcomes for a file
// without pixels or without existence: a dark picture, a neutral picture, or a null one with a
// reason. The name alone decides between the last two, and a file that exists is returned with its
// own pixels.
class WorkFolderPictureTest : public qm::test::ModelFixture {};

TEST_F(WorkFolderPictureTest, AnAreaWithNothingDrawnReadsAsDarkAndAMissingOneFails)
{
    // An empty text writes a work bitmap of width 0.
    const std::string empty = qm::workbmp::areaPage(0, 1, 1);
    std::string error;
    ASSERT_TRUE(qm::bmp::write24(qm::workbmp::inWorkDir(empty), QImage(), &error)) << error;

    qm::image::WorkFolderPictures pictures;
    std::string why;
    const QImage dark = pictures.picture(empty, &why);
    ASSERT_FALSE(dark.isNull()) << why;
    EXPECT_EQ(qRed(dark.pixel(0, 0)) + qGreen(dark.pixel(0, 0)) + qBlue(dark.pixel(0, 0)), 0);

    // Cleared so that the reason checked below can only come from the second read.
    why.clear();
    EXPECT_TRUE(pictures.picture(qm::workbmp::areaPage(0, 1, 2), &why).isNull());
    EXPECT_FALSE(why.empty());
}

TEST_F(WorkFolderPictureTest, AMissingStripOrProgramPictureReadsAsTheNeutralPicture)
{
    // The strip reset leaves these names absent instead of creating them.
    qm::image::WorkFolderPictures pictures;
    const QImage neutral = qm::neutralPicture();
    // The flag holds what the name rule must say: 0-1-2-y.bmp counts as a strip, while 0-1-2-J.bmp
    // does not, so the letter and the count of numbers matter together. Lower-case letters and an
    // upper-case extension are accepted.
    struct Case {
        const char* name;
        bool neutral;
    } const cases[] = {
        {"0-1-J.bmp", true},      {"0-12-S.bmp", true},   {"3-1-X.BMP", true},     {"0-1-2-y.bmp", true},
        {"0-128-32-Z.bmp", true}, {"0-1-2.bmp", false},   {"0-1-2-3.bmp", false},  {"0-1-JMBJ.bmp", false},
        {"0-1-2-J.bmp", false},   {"0-1-2-3-S.bmp", false}, {"0-S.bmp", false},    {"a-1-S.bmp", false},
        {"0-1-S.bmpx", false},    {"-1-S.bmp", false},
    };
    for (const Case& c : cases) {
        std::string why;
        const QImage got = pictures.picture(c.name, &why);
        EXPECT_EQ(qm::workbmp::absentMeansNeutral(c.name), c.neutral) << c.name;
        if (c.neutral)
            EXPECT_EQ(got, neutral) << c.name << " " << why;
        else
            EXPECT_TRUE(got.isNull()) << c.name;
    }

    // A strip that is there is read as it is.
    QImage drawn(4, 2, QImage::Format_RGB32);
    drawn.fill(qRgb(255, 0, 0));
    std::string error;
    ASSERT_TRUE(qm::bmp::write24(qm::workbmp::inWorkDir("0-1-S.bmp"), drawn, &error)) << error;
    // Missing, a name of this shape would give the neutral picture; the red pixels show that the
    // file comes first.
    EXPECT_EQ(pictures.picture("0-1-S.bmp", &error), drawn) << error;
}

} // namespace
