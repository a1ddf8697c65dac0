// qingmu-backgrounds [FOLDER]: writes the background pictures of the
// colourful-text editor into FOLDER, or into SystemFiles/SystemFile under
// the data root, replacing any there. Used to prepare an installation.

#include <cstdio>
#include <filesystem>
#include <string>

#include "text/color_text_backgrounds.h"

int main(int argc, char** argv)
{
    const std::filesystem::path folder = argc > 1 ? std::filesystem::path(argv[1]) : qm::colortext::backgroundFolder();
    std::string error;
    if (!qm::colortext::writeBackgrounds(folder, true, &error)) {
        std::fprintf(stderr, "qingmu-backgrounds: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
