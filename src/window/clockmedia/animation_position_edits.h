#pragma once
// The position and size edits of the animation panel.

struct MediaPanelParts;
struct PlacementParts;

namespace qm::clockmedia {

// Creates DH_SP_X..DH_SP_H on DH_Panel with the ranges, step and tracking
// of the text panel's edits (like), in two rows "位置" and "大小" under the
// panel's grid. The placement panel wires them.
void createAnimationPositionEdits(MediaPanelParts& media, const PlacementParts& like);

} // namespace qm::clockmedia
