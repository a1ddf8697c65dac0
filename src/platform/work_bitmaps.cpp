#include "platform/work_bitmaps.h"

#include "platform/data_root.h"

#include <initializer_list>

namespace qm::workbmp {
namespace {

std::string join(std::initializer_list<int> numbers)
{
    std::string name;
    for (int n : numbers) {
        if (!name.empty())
            name += '-';
        name += std::to_string(n);
    }
    return name;
}

std::string letter(Side side)
{
    return std::string(1, static_cast<char>(side));
}

} // namespace

std::string areaPage(int s, int p, int a) { return join({s, p, a}) + ".bmp"; }
std::string areaFrame(int s, int p, int a, int k) { return join({s, p, a, k}) + ".bmp"; }
std::string programPicture(int s, int p) { return join({s, p}) + "-J.bmp"; }
std::string programStrip(int s, int p, Side side) { return join({s, p}) + "-" + letter(side) + ".bmp"; }
std::string areaStrip(int s, int p, int a, Side side) { return join({s, p, a}) + "-" + letter(side) + ".bmp"; }
std::string background(int s, int p) { return join({s, p}) + "-JMBJ.bmp"; }
std::string backgroundFrame(int s, int p, int k) { return join({s, p, k}) + "-JMBJ.bmp"; }
std::string viewerFrame(int k) { return "test" + std::to_string(k) + ".bmp"; }

std::filesystem::path inWorkDir(const std::string& name) { return paths::bmpWorkDir() / name; }
std::filesystem::path inBrowseDir(const std::string& name) { return paths::browseDir() / name; }

} // namespace qm::workbmp
