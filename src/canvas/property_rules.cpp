/*
 * Answers small questions for the property panels without keeping state; the two area tests look
 * up the type's row and answer false when there is none.
 */
#include "canvas/property_rules.h"

#include "canvas/canvas_rules.h"
#include "model/area_kinds.h"
#include "model/vocabulary.h"

namespace qm::canvas::props {

int weekdaySlot(const std::string& caption, const OneBased<std::string, 6>& weekdayWords,
                const std::string& mondayCaption)
{
    // Word k of the list is Sunday (slot 7) for k = 1, else Tuesday .. Saturday (slots 2 .. 6).
    for (int k = 1; k <= weekdayWords.size(); ++k)
        if (!weekdayWords[k].empty() && caption == weekdayWords[k])
            return k == 1 ? 7 : k;
    // Tried after the list, so a caption found there keeps that word's slot. Empty texts match
    // nothing, so an empty caption gives 0.
    if (!caption.empty() && caption == mondayCaption)
        return 1;
    return 0;
}

int playSecondsFor(int modeIndex, int spinValue)
{
    return modeIndex != 0 ? spinValue : 0;
}

int listChoiceOr(int index, int count, int stored)
{
    // Index -1, no selection, fails the first test and leaves the stored value.
    return index >= 0 && index < count ? index : stored;
}

bool storesClearFields(const std::string& areaType)
{
    const AreaKindRow* row = areaKindRowOf(areaType);
    return row && showsAreaProperties(row->panel);
}

bool rendersOnEffectChange(const std::string& areaType)
{
    const AreaKindRow* row = areaKindRowOf(areaType);
    return row && row->onEffectChange == OnEffectChange::Rerender;
}

} // namespace qm::canvas::props
