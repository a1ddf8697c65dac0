#include "window/main/tree_rules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <optional>

#include "model/area_kinds.h"
#include "model/copies.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/widgets/tree_model.h"

namespace qm::window {

using namespace qm::tree;

NodeKind nodeKind(const TTreeNode& node)
{
    if (!node.Parent())
        return NodeKind::Screen;
    return qm::holdsWord(node.Text(), SProgram) ? NodeKind::Program : NodeKind::Area;
}

namespace {

// The panel controls a tree click switches for a kind's media.
AreaExtras areaExtras(MediaKind media)
{
    switch (media) {
    case MediaKind::Animation: return AreaExtras::Animation;
    case MediaKind::ColorText: return AreaExtras::ColorText;
    case MediaKind::Picture: return AreaExtras::Picture;
    case MediaKind::None: return AreaExtras::None;
    }
    return AreaExtras::None;
}

} // namespace

std::optional<AreaNodeKind> areaNodeKind(const std::string& text)
{
    const std::optional<AreaKind> kind = areaKindInText(text, KindWordOrder::TreeNode);
    if (!kind)
        return std::nullopt;
    const AreaKindRow& row = areaKindRow(*kind);
    return AreaNodeKind{row.word, row.clockKind, areaExtras(row.media), row.panel};
}

const std::vector<AreaAddRow>& areaAddRows()
{
    using K = AreaKind;
    //                                          image chongdei effect0 fileName screenWord
    static const std::vector<AreaAddRow> rows = {
        {K::MultiLine, 7, true, false, false, false},
        {K::SingleLine, 8, true, false, false, false},
        {K::Subtitle, 9, true, false, true, false},
        {K::ColorText, 10, true, false, true, false},
        {K::ImageText, 18, true, false, true, false},
        {K::Picture, 15, true, true, false, false},
        {K::Animation, 16, true, false, false, false},
        {K::DigitalClock, 12, false, false, false, false},
        {K::DialClock, 13, true, false, false, false},
        {K::Timer, 14, false, false, false, false},
        {K::PicTextTable, 18, true, false, false, true},
    };
    return rows;
}

const AreaAddRow* areaAddRow(AreaKind kind)
{
    for (const AreaAddRow& row : areaAddRows())
        if (row.kind == kind)
            return &row;
    return nullptr;
}

const AreaAddRow* areaAddRow(int type)
{
    const std::optional<AreaKind> kind = areaKindOfType(type);
    return kind ? areaAddRow(*kind) : nullptr;
}

int ShowJiemuXuhao(const TTreeModel& tree, const std::string& screenText)
{
    std::array<bool, 256> taken{};
    for (TTreeNode* n = tree.firstNode(); n; n = n->GetNext()) {
        if (!n->Parent() || n->Parent()->Text() != screenText)
            continue;
        const std::string& text = n->Text();
        if (text.size() <= SProgram.size() || text.compare(0, SProgram.size(), SProgram) != 0)
            continue;
        const std::string digits = text.substr(SProgram.size());
        // Exactly the decimal form of k: digits only, no leading zero, at most 3 of them.
        if (digits.size() > 3 || digits[0] == '0' ||
            !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            continue;
        const int k = std::stoi(digits);
        if (k >= 1 && k <= 255)
            taken[static_cast<std::size_t>(k)] = true;
    }
    for (int k = 1; k <= 255; ++k)
        if (!taken[static_cast<std::size_t>(k)])
            return k;
    return 256;
}

bool find_fenquleixing(const std::string& text)
{
    for (const AreaKindRow& row : areaKinds())
        if (qm::holdsWord(text, *row.word))
            return true;
    return false;
}


void initProgramSlot(int s, int slot, int nameNumber)
{
    chushihuajiemu(s, slot);
    TjiemuProp& j = screenAt(s).Programs[slot];
    j.ProgramNo = nameNumber;
    j.ProgramName = SProgram + std::to_string(nameNumber);
    j.DisplayName = j.ProgramName;
}

int findProgramSlot(int s, const std::string& name)
{
    if (s < 1 || static_cast<std::size_t>(s) > ScreenProps.size())
        return 0;
    const TxianshipingProp& x = screenAt(s);
    const int programs = std::clamp(x.ProgramCount, 0, kProgramSlots);
    for (int p = 1; p <= programs; ++p)
        if (x.Programs[p].ProgramName == name)
            return p;
    return 0;
}

int findAreaSlot(int s, int p, const std::string& name)
{
    if (s < 1 || static_cast<std::size_t>(s) > ScreenProps.size() || p < 1 || p > kProgramSlots)
        return 0;
    const TjiemuProp& j = screenAt(s).Programs[p];
    const int areas = std::clamp(j.AreaCount, 0, kAreaSlots);
    for (int a = 1; a <= areas; ++a)
        if (j.AreaName[a] == name)
            return a;
    return 0;
}

int removeProgram(int s, int d)
{
    if (s < 1 || static_cast<std::size_t>(s) > ScreenProps.size())
        return -1;
    TxianshipingProp& x = screenAt(s);
    const int n = std::clamp(x.ProgramCount, 0, kProgramSlots);
    if (d < 1 || d > n)
        return -1;
    for (int k = d; k < n; ++k)
        jiemufuzhi(s, s, k + 1, k);
    initProgramSlot(s, n, n);
    x.Programs[n].AreaCount = 0;
    x.ProgramCount = n - 1;
    if (d <= n - 1)
        return d;
    return n - 1;
}

int removeArea(int s, int p, int d)
{
    if (s < 1 || static_cast<std::size_t>(s) > ScreenProps.size() || p < 1 || p > kProgramSlots)
        return -1;
    TjiemuProp& j = screenAt(s).Programs[p];
    const int m = std::clamp(j.AreaCount, 0, kAreaSlots);
    if (d < 1 || d > m)
        return -1;
    for (int k = d; k < m; ++k)
        fenqufuzhi(s, s, p, p, k + 1, k);
    j.AreaCount = m - 1;
    if (d <= m - 1)
        return d;
    return m - 1;
}

TTreeNode* findChildNode(const TTreeModel& tree, const std::string& text, const std::string& parentText,
                         const std::string* grandParentText)
{
    for (TTreeNode* n = tree.firstNode(); n; n = n->GetNext()) {
        if (n->Text() != text || !n->Parent() || n->Parent()->Text() != parentText)
            continue;
        if (grandParentText) {
            const TTreeNode* g = n->Parent()->Parent();
            if (!g || g->Text() != *grandParentText)
                continue;
        }
        return n;
    }
    return nullptr;
}

} // namespace qm::window
