#pragma once
// The one builder of work-bitmap file names. s is the screen's index
// (screen number - 1), p the program number, a the area number, k a frame
// index from 0. Every writer and reader of a work bitmap takes its name from
// here, so one file never splits into two spellings.

#include <filesystem>
#include <string>

namespace qm::workbmp {

enum class Side : char { Top = 'S', Bottom = 'X', Left = 'Z', Right = 'Y' };

std::string areaPage(int s, int p, int a);                // "0-1-2.bmp"
std::string areaFrame(int s, int p, int a, int k);        // "0-1-2-3.bmp"
std::string programPicture(int s, int p);                 // "0-1-J.bmp"
std::string programStrip(int s, int p, Side side);        // "0-1-S.bmp"
std::string areaStrip(int s, int p, int a, Side side);    // "0-1-2-S.bmp"
std::string background(int s, int p);                     // "0-1-JMBJ.bmp"
std::string backgroundFrame(int s, int p, int k);         // "0-1-3-JMBJ.bmp"
std::string viewerFrame(int k);                           // "test3.bmp": a frame picked in a viewer

// The name inside the work folder / the preview folder.
std::filesystem::path inWorkDir(const std::string& name);
std::filesystem::path inBrowseDir(const std::string& name);

} // namespace qm::workbmp
