/*
 * Derives the folder globals from the data root and turns Windows-style relative names into native
 * paths. The globals are plain copies, so they must be set again if the root changes.
 */
#include "model/folders.h"

#include "model/globals.h"
#include "platform/data_root.h"

namespace fs = std::filesystem;

void setupFolderGlobals()
{
    const fs::path root = qm::paths::dataRoot();
    SystemFilesDir = qm::paths::systemFilesDir().string();
    TemplateFilesDir = (root / "TemplateFiles").string();
    DocumentsDir = (root / "Documents").string();
    ProjectFilesDir = qm::paths::projectFilesDir().string();
    AppDrive = root.string();
    BmpWorkDir = qm::paths::bmpWorkDir().string();
    BrowseDir = qm::paths::browseDir().string();
    ProjectFileName = (qm::paths::projectFilesDir() / "PROJECT1.VMP").string();
    // Appending an empty name adds the trailing separator.
    ProjectDir = (qm::paths::projectFilesDir() / "").string();
}

std::string programFolderFile(std::string_view relative)
{
    fs::path path = qm::paths::dataRoot();
    std::string part;
    for (char c : relative) {
        if (c == '\\' || c == '/') {
            // Skips the empty pieces that leading or doubled separators produce.
            if (!part.empty())
                path /= part;
            part.clear();
        } else {
            part += c;
        }
    }
    // The last piece has no separator after it.
    if (!part.empty())
        path /= part;
    return path.string();
}
