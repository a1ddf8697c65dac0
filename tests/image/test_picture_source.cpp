// Pictures read from the work folder for the image builders.
#include <gtest/gtest.h>

#include <QImage>

#include "image/picture_source.h"
#include "platform/gui/bmp.h"
#include "platform/work_bitmaps.h"
#include "support/model_fixture.h"

namespace {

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

    why.clear();
    EXPECT_TRUE(pictures.picture(qm::workbmp::areaPage(0, 1, 2), &why).isNull());
    EXPECT_FALSE(why.empty());
}

} // namespace
