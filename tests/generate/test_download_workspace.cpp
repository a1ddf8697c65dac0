// Downloads generated one after another in the buffers the download before
// left (the window keeps its image build and its output from one download to
// the next): each must send exactly what a fresh generation gives, whatever
// came before it — a larger screen in more colours with more programs, or a
// refusal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generate/generation.h"
#include "screen_fixture.h"

namespace {

class KeptDownloadBuffers : public qmtest::OneScreenGeneration {
protected:
    struct Screen {
        const char* what;
        int width, height;
        const std::string* colours;
        int programs;
        const char* text;
        int areas;          // areas of program 1: more than its record block holds refuses the download
    };

    void fill(const Screen& s)
    {
        screen(0);
        TxianshipingProp& x = ScreenProps[0];
        x.WidthDots = s.width;
        x.HeightDots = s.height;
        x.ColorTypeText = *s.colours;
        const int columns = s.areas;
        for (int a = 0; a < s.areas; ++a) {
            const int n = area(STypeMultiLine, "", a * s.width / columns, 0, s.width / columns, s.height);
            prog().AreaText[n] = G(s.text);
        }
        x.ProgramCount = s.programs;
        for (int p = 2; p <= s.programs; ++p) {
            x.Programs[p] = x.Programs[1];
            x.Programs[p].ProgramName = G("节目") + std::to_string(p);
            x.Programs[p].AreaText[1] = G(s.text) + std::to_string(p);
        }
    }
};

TEST_F(KeptDownloadBuffers, EachDownloadSendsWhatAFreshGenerationGives)
{
    const Screen screens[] = {
        {"a three-colour screen of six programs", 256, 128, &SThreeColor, 6, "欢迎光临晴幕，全场八折", 2},
        {"a smaller two-colour screen of one program", 64, 32, &STwoColor, 1, "早", 1},
        {"a screen refused for its areas", 64, 32, &SMono, 1, "满", 7},
        {"the three-colour screen again", 256, 128, &SThreeColor, 6, "欢迎光临晴幕，全场八折", 2},
        {"a one-colour screen of two programs", 128, 32, &SMono, 2, "营业时间", 3},
    };
    qm::link::GeneratedDownload kept;
    qm::generate::DownloadWorkspace workspace;
    const qm::generate::RenderContext context = qm::generate::RenderContext::download(0);
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.what);
        fill(s);
        std::vector<std::string> keptLog, freshLog;
        qm::generate::generateClassicDownload(kept, workspace, ScreenProps, 0, context, &keptLog);
        const qm::link::GeneratedDownload fresh =
            qm::generate::generateClassicDownload(ScreenProps, 0, context, &freshLog);
        EXPECT_EQ(kept.refusal, fresh.refusal);
        EXPECT_EQ(kept.screenIndex, fresh.screenIndex);
        EXPECT_EQ(kept.image.size(), fresh.image.size());
        EXPECT_TRUE(kept.image == fresh.image);
        EXPECT_TRUE(kept.table == fresh.table);
        EXPECT_EQ(kept.frames.size(), fresh.frames.size());
        EXPECT_TRUE(kept.frames == fresh.frames);
        EXPECT_EQ(keptLog, freshLog);
        EXPECT_EQ(fresh.ok(), s.areas <= 6);
    }
}

} // namespace
