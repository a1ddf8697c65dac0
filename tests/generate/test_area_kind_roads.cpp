// Every part that treats area kinds differently asks the kind table. A kind
// with a word of its own and the columns of an existing kind stands for a
// kind added to the table: each road must treat it as the kind it copies.
// A road that still compares kinds or words of its own treats it as
// "other" and fails here.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "canvas/border_strips.h"
#include "canvas/canvas_rules.h"
#include "canvas/property_rules.h"
#include "generate/rich_areas.h"
#include "image/classic_codes.h"
#include "image/program_pictures.h"
#include "model/area_kinds.h"
#include "model/globals.h"
#include "model/render_chain.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "preview/preview_file.h"
#include "preview/preview_plan.h"
#include "support/model_fixture.h"
#include "text/text_inputs.h"

namespace {

using qm::AreaKind;
using qm::AreaKindRow;

// What every road makes of an area of one type word.
struct Roads {
    qm::RichRoad rich;
    qm::image::AreaPictureClass programPicture;
    std::uint8_t olderCardCode;
    bool media, content, animated, dial, digital, countdown;   // the older families' record
    bool clearFields, effectRenders;                           // the property panel
    int inset;                                                 // the area border
    std::optional<std::tuple<int, int, bool>> panel;           // a release on its tree node
    qm::preview::ContentKind preview;
    bool previewFile;
    bool singleLine;                                           // the text layout

    bool operator==(const Roads&) const = default;
};

void PrintTo(const Roads& r, std::ostream* os)
{
    const auto n = [](auto v) { return static_cast<int>(v); };
    *os << "rich " << n(r.rich) << ", program picture " << n(r.programPicture) << ", card code "
        << n(r.olderCardCode) << ", record " << r.media << r.content << r.animated << r.dial << r.digital
        << r.countdown << ", clear fields " << r.clearFields << ", effect renders " << r.effectRenders
        << ", inset " << r.inset << ", panel ";
    if (r.panel)
        *os << std::get<0>(*r.panel) << "/" << std::get<1>(*r.panel) << "/" << std::get<2>(*r.panel);
    else
        *os << "none";
    *os << ", preview " << n(r.preview) << (r.previewFile ? " with file" : " without file") << ", single line "
        << r.singleLine;
}

class AreaKindRoads : public qm::test::ModelFixture {
protected:
    Roads roadsOf(const std::string& word)
    {
        using namespace qm::image;
        Roads r{};
        r.rich = qm::generate::richRoadFor(word);
        r.programPicture = areaPictureClass(word);
        r.olderCardCode = qiufenqu_leixing(word);
        r.media = isMediaArea(word);
        r.content = isContentArea(word);
        r.animated = isAnimatedArea(word);
        r.dial = isDialClock(word);
        r.digital = isDigitalClock(word);
        r.countdown = isCountdown(word);
        r.clearFields = qm::canvas::props::storesClearFields(word);
        r.effectRenders = qm::canvas::props::rendersOnEffectChange(word);
        r.inset = qm::border::areaInset(word, 5);
        if (const auto choice = qm::canvas::panelForAreaText(word + "-1"))
            r.panel = std::tuple(qm::showPanelNumber(choice->panel), qm::clockKindNumber(choice->clockKind),
                                 choice->animation);

        // One area of the type in a program, through the preview file.
        auto screen = std::make_unique<TxianshipingProp>();
        screen->WidthDots = 128;
        screen->HeightDots = 32;
        screen->ProgramCount = 1;
        TjiemuProp& j = screen->Programs[1];
        j.AreaCount = 1;
        j.AreaType[1] = word;
        j.AreaName[1] = word + "-1";
        j.AreaWidth[1] = 64;
        j.AreaHeight[1] = 32;
        std::array<std::uint32_t, 40> palette{};
        qm::IniFile ini = qm::IniFile::fresh(qm::paths::browseDir() / "dongtai1.txt");
        EXPECT_TRUE(qm::preview::writePreviewIni(ini, *screen, 0, 1, palette));
        const qm::preview::PreviewPlan plan = qm::preview::readPreviewPlan(ini, qm::paths::browseDir(), screen.get());
        if (plan.areas.size() == 1) {
            r.preview = plan.areas[0].kind;
            r.previewFile = !plan.areas[0].file.empty();
        } else {
            ADD_FAILURE() << "the preview holds " << plan.areas.size() << " areas";
        }
        r.singleLine = qm::textarea::textInputFromRecord(j, 1, RenderChain::Editor, 0).singleLine;
        return r;
    }
};

TEST_F(AreaKindRoads, AKindAddedToTheTableIsTreatedAsTheKindItCopiesOnEveryRoad)
{
    // The weather kind has no panel and nothing drawn: it lends its slot.
    const std::string word = G("新分区");
    const std::vector<AreaKindRow> rows(qm::areaKinds().begin(), qm::areaKinds().end());
    for (const AreaKindRow& model : rows) {
        if (model.kind == AreaKind::Weather)
            continue;
        const std::string modelWord = *model.word;
        SCOPED_TRACE(qm::gbk::toUtf8(modelWord));
        const Roads expected = roadsOf(modelWord);
        AreaKindRow added = model;
        added.kind = AreaKind::Weather;
        added.word = &word;
        const qm::ScopedAreaKindRow scoped(added);
        EXPECT_EQ(roadsOf(word), expected);
    }
    // Without its row the word is no kind: every road treats it as "other".
    const Roads other = roadsOf(word);
    EXPECT_EQ(other.rich, qm::RichRoad::None);
    EXPECT_EQ(other.programPicture, qm::image::AreaPictureClass::Other);
    EXPECT_FALSE(other.content || other.dial || other.digital || other.countdown || other.clearFields ||
                 other.effectRenders || other.panel || other.previewFile || other.singleLine);
}

} // namespace
