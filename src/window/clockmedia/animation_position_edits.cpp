/*
 * Builds four spin edits by copying the settings of an existing set, then places them in pairs
 * below the rows the panel's grid already has.
 */
#include "window/clockmedia/animation_position_edits.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <utility>

#include "platform/widgets/controls.h"
#include "window/canvas/placement_parts.h"
#include "window/clockmedia/media_panel_parts.h"

namespace qm::clockmedia {

// DH_Panel and the four edits in like must exist before the call, as both are dereferenced
// unchecked.
void createAnimationPositionEdits(MediaPanelParts& media, const PlacementParts& like)
{
    media.DH_SP_X = new qm::TSpinEdit("DH_SP_X", media.DH_Panel);
    media.DH_SP_Y = new qm::TSpinEdit("DH_SP_Y", media.DH_Panel);
    media.DH_SP_W = new qm::TSpinEdit("DH_SP_W", media.DH_Panel);
    media.DH_SP_H = new qm::TSpinEdit("DH_SP_H", media.DH_Panel);
    const std::pair<qm::TSpinEdit*, qm::TSpinEdit*> likeText[] = {
        {media.DH_SP_X, like.SP_X}, {media.DH_SP_Y, like.SP_Y}, {media.DH_SP_W, like.SP_W}, {media.DH_SP_H, like.SP_H}};
    // The settings are read once, so a later change to a model's range does not reach its copy.
    for (const auto& [spin, model] : likeText) {
        spin->setMinValue(model->MinValue());
        spin->setMaxValue(model->MaxValue());
        spin->setSingleStep(model->singleStep());
        spin->setKeyboardTracking(model->keyboardTracking());
        spin->setMaximumWidth(90);
    }
    // Without a grid layout the cast gives null: the edits still exist, but get no labels or rows.
    if (auto* grid = qobject_cast<QGridLayout*>(media.DH_Panel->layout())) {
        // Read before anything is added, since each new row raises the count: with 5 rows, the
        // pairs land in rows 5 and 6.
        const int row = grid->rowCount();
        const std::pair<const char*, std::pair<qm::TSpinEdit*, qm::TSpinEdit*>> rows[] = {
            {"位置", {media.DH_SP_X, media.DH_SP_Y}}, {"大小", {media.DH_SP_W, media.DH_SP_H}}};
        for (int r = 0; r < 2; ++r) {
            auto* line = new QHBoxLayout;
            line->addWidget(rows[r].second.first);
            line->addWidget(rows[r].second.second);
            line->addStretch(1);
            grid->addWidget(new QLabel(QString::fromUtf8(rows[r].first)), row + r, 0);
            grid->addLayout(line, row + r, 1);
        }
    }
}

} // namespace qm::clockmedia
