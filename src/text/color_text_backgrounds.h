#pragma once
// The background pictures of the colourful-text editor: installation data
// drawn by the program itself. Each of the six backgrounds has 16 frames
// (stem + 1..16 + ".DLL", BMP files despite the name) and the blank
// background is one black "stl.dll"; the editor stretches them to its frame
// size. Drawn without antialiasing, the same bytes on every run.

#include <filesystem>
#include <string>

#include <QImage>

namespace qm::colortext {

inline constexpr int kBackgroundWidth = 128;
inline constexpr int kBackgroundHeight = 64;

// Frame `number` (1..16) of background `code` (1..6); any other code gives
// the black blank picture.
QImage backgroundPicture(int code, int number);

// The folder of the pictures: SystemFiles/SystemFile under the data root.
std::filesystem::path backgroundFolder();

// Writes every picture into `folder` (created when missing) that is not
// there yet under any letter case, or all of them with `overwrite`.
// Returns false and says why in *error when a folder or file cannot be
// written.
bool writeBackgrounds(const std::filesystem::path& folder, bool overwrite, std::string* error);

// The editor's starting picture, shown for an area that has no GIF yet: the
// type word in two colours, two frames, 64 x 32.
inline constexpr char kTemplateGifName[] = "wordedit.gif";
std::filesystem::path templateGifFolder();

// Puts the installation data the editor reads where it is missing: the
// background pictures (backgroundFolder) and the template GIF
// (templateGifFolder / kTemplateGifName). Files already there, under any
// letter case, are kept.
bool installEditorData(std::string* error);

} // namespace qm::colortext
