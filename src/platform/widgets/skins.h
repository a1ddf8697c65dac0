#pragma once
// Window skins: a Qt style sheet per item of the skin choice "程序风格".
// Index 0 "风格1" (the skin in force at start), 1 "ExOs", 2 "Circuit",
// 3 "Modern", 4 "Corner". Skins set backgrounds and frames, not text colours,
// so the font colours the program gives its controls stay visible.

#include <string>
#include <vector>

#include <QString>

namespace qm {

inline constexpr int kSkinCount = 5;

// The items of the skin choice, GBK, in index order.
std::vector<std::string> skinNames();
// The style sheet of a skin; empty for an index outside 0..4.
QString skinStyleSheet(int index);
// Applies the skin to the whole application (nothing to do when its sheet
// is already in force). Any other index changes nothing and returns false.
bool applySkin(int index);

} // namespace qm
