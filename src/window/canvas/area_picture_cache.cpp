#include "window/canvas/area_picture_cache.h"

#include "window/canvas/cellbmp.h"

#include <optional>

#include "model/area_kinds.h"
#include "model/globals.h"
#include "model/project_file.h"
#include "model/records.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/work_bitmaps.h"
#include "platform/work_bitmaps_writes.h"
#include "text/rich_editor_rules.h"

namespace qm::window {

namespace {

// More pictures than a full screen of programs holds are not kept: the
// cache then starts again.
constexpr std::size_t kMaxEntries = static_cast<std::size_t>(kProgramSlots) * kAreaSlots;

// How the picture of an area of this type word is made; none for an
// unknown word.
std::optional<RenderFamily> renderOf(const std::string& type)
{
    const std::optional<AreaKind> kind = areaKindOf(type);
    return kind ? std::optional<RenderFamily>(areaKindRow(*kind).render) : std::nullopt;
}

bool isClock(const std::string& type) { return renderOf(type) == RenderFamily::Clock; }

// Rich-text kinds: their picture comes from the area's document.
bool isDocumentKind(const std::string& type) { return renderOf(type) == RenderFamily::Rich; }

std::filesystem::path pagePath(int s, int p, int a)
{
    return workbmp::inWorkDir(workbmp::areaPage(s, p, a));
}

} // namespace

bool keepsPicturesOf(const std::string& typeWord)
{
    const std::optional<RenderFamily> render = renderOf(typeWord);
    return render == RenderFamily::Text || render == RenderFamily::Rich || render == RenderFamily::Clock;
}

std::optional<AreaPictureKey> areaPictureKey(int s, int p, int a, int panelWidth, int panelHeight)
{
    if (s < 0 || s >= static_cast<int>(ScreenProps.size()) || p < 1 || p > kProgramSlots || a < 1 || a > kAreaSlots)
        return std::nullopt;
    TxianshipingProp& screen = ScreenProps[static_cast<std::size_t>(s)];
    const TjiemuProp& j = screen.Programs[p];
    const std::string& type = j.AreaType[a];
    if (!keepsPicturesOf(type))
        return std::nullopt;

    AreaPictureKey key;
    if (isDocumentKind(type)) {
        // The editor loads the area's document, or, when it has none or
        // its file is gone, starts a new one from the template.
        if (!qm::richtext::hasNoDocument(j.AreaFile[a]))
            key.file = workbmp::stampOf(paths::findCaseInsensitive(paths::fromStored(j.AreaFile[a])));
        if (!key.file.present)
            key.templateFile = workbmp::stampOf(qm::richtext::templateDocumentPath());
        for (const FileStamp& stamp : {key.file, key.templateFile})
            if (stamp.present && workbmp::changedJustNow(stamp.changedNs))
                return std::nullopt;
    }
    // Every field the project file stores for the area, so a field added to
    // the record and the file is part of the key without a word here.
    key.area = storedAreaBytes(j, a);
    for (const std::int64_t n : {std::int64_t{screen.WidthDots}, std::int64_t{screen.HeightDots},
                                 std::int64_t{screen.CardFamily}, std::int64_t{j.BorderHeight},
                                 std::int64_t{CardSeries}, std::int64_t{BrowseMode}, std::int64_t{GenMode},
                                 std::int64_t{DialHandsOff}, std::int64_t{UILanguage}, std::int64_t{TextOffsetY},
                                 std::int64_t{panelWidth}, std::int64_t{panelHeight}})
        key.numbers.push_back(n);
    key.texts.push_back(screen.ColorTypeText);
    if (isClock(type)) {
        const LocaleFormats& locale = LocaleFormats::instance();
        if (!locale.now)
            return std::nullopt;
        key.shownTime = locale.now();
        key.texts.push_back(locale.shortDateFormat);
        key.texts.push_back(std::string(1, locale.dateSeparator));
        key.texts.push_back(locale.longTimeFormat);
    }
    return key;
}

struct AreaPictureCache::Entry {
    AreaPictureKey key;
    TCellPicture picture;
    std::int32_t dataflag = 0;
    bool stretch = false;
    Extras extras;
    FileStamp page;
    std::uint64_t pageWrites = 0;
};

AreaPictureCache::AreaPictureCache() = default;
AreaPictureCache::~AreaPictureCache() = default;

bool AreaPictureCache::restore(int s, int p, int a, const AreaPictureKey& key, TCellBmp& cell, Extras* extras) const
{
    const auto it = entries_.find({s, p, a});
    if (it == entries_.end())
        return false;
    const Entry& e = *it->second;
    // The page must still be the one the rendering wrote: not written
    // since by this program, not replaced or removed by anything else.
    const std::filesystem::path page = pagePath(s, p, a);
    if (!(e.key == key) || workbmp::writesTo(page) != e.pageWrites || !(workbmp::stampOf(page) == e.page))
        return false;
    cell.Picture().assign(e.picture);
    cell.setdataflag(e.dataflag);
    cell.setStretch(e.stretch);
    if (extras)
        *extras = e.extras;
    return true;
}

void AreaPictureCache::keep(int s, int p, int a, AreaPictureKey key, const TCellBmp& cell, Extras extras)
{
    entries_.erase({s, p, a});
    const std::filesystem::path page = pagePath(s, p, a);
    const FileStamp stamp = workbmp::stampOf(page);
    if (!stamp.present)
        return;
    if (entries_.size() >= kMaxEntries)
        entries_.clear();
    auto e = std::make_unique<Entry>();
    e->key = std::move(key);
    e->picture.assign(cell.Picture());
    e->dataflag = cell.dataflag();
    e->stretch = cell.Stretch();
    e->extras = std::move(extras);
    e->page = stamp;
    e->pageWrites = workbmp::writesTo(page);
    entries_.emplace(std::make_tuple(s, p, a), std::move(e));
}

} // namespace qm::window
