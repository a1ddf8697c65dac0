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

bool containsWord(const std::string& text, const std::string& word) { return qm::holdsWord(text, word); }

NodeKind nodeKind(const TTreeNode& node)
{
    if (!node.Parent())
        return NodeKind::Screen;
    return containsWord(node.Text(), SProgram) ? NodeKind::Program : NodeKind::Area;
}

namespace {

// The panel controls a tree click switches for a kind.
AreaExtras areaExtras(AreaKind kind)
{
    switch (kind) {
    case AreaKind::Animation: return AreaExtras::Animation;
    case AreaKind::ColorText: return AreaExtras::ColorText;
    case AreaKind::Picture: return AreaExtras::Picture;
    case AreaKind::MultiLine:
    case AreaKind::SingleLine:
    case AreaKind::Subtitle:
    case AreaKind::ImageText:
    case AreaKind::PicTextTable:
    case AreaKind::DigitalClock:
    case AreaKind::DialClock:
    case AreaKind::Timer:
    case AreaKind::Weather:
    case AreaKind::TempHumNoise: return AreaExtras::None;
    }
    return AreaExtras::None;
}

} // namespace

const AreaNodeKind* areaNodeKind(const std::string& text)
{
    static const std::vector<AreaNodeKind> byType = [] {
        std::vector<AreaNodeKind> out;
        for (const AreaKindRow& row : areaKinds())
            out.push_back({row.word, row.clockKind, areaExtras(row.kind), row.panel});
        return out;
    }();
    const std::optional<AreaKind> kind = areaKindInText(text, KindWordOrder::TreeNode);
    return kind ? &byType[static_cast<std::size_t>(*kind) - 1] : nullptr;
}

const std::vector<AreaAddRow>& areaAddRows()
{
    //                                  type image panel chongdei wordedit effect0 fileName
    static const std::vector<AreaAddRow> rows = {
        {1, 7, 1, true, -1, false, false},    // multi-line text
        {2, 8, 1, true, -1, false, false},    // single-line text
        {3, 9, 2, true, 2, false, true},      // subtitle
        {4, 10, 3, true, -1, false, true},    // colourful text
        {5, 18, 2, true, 1, false, true},     // image-text
        {6, 15, 7, true, -1, true, false},    // picture
        {7, 16, 3, true, -1, false, false},   // animation
        {8, 12, 5, false, -1, false, false},  // digital clock
        {9, 13, 4, true, -1, false, false},   // dial clock
        {10, 14, 6, false, -1, false, false}, // countdown
        {13, 18, 2, true, 0, false, false},   // picture-text-table
    };
    return rows;
}

const AreaAddRow* areaAddRow(int type)
{
    for (const AreaAddRow& row : areaAddRows())
        if (row.type == type)
            return &row;
    return nullptr;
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
    for (int type = 1; type <= AreaTypeNames.size(); ++type)
        if (containsWord(text, AreaTypeNames[type]))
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
