#pragma once
// The folder and file-name globals, derived from the data root (see
// platform/data_root.h), which stands for the program folder and its drive.

#include <string>
#include <string_view>

// Sets SystemFilesDir, TemplateFilesDir, DocumentsDir, ProjectFilesDir,
// AppDrive, BmpWorkDir, BrowseDir, ProjectFileName and ProjectDir (with a
// trailing '/') from the current data root. Creates no folder.
void setupFolderGlobals();

// A file under the program folder named in the Windows manner
// ("SystemFiles\\ExtFile\\SP1.BMP"), as a native path.
std::string programFolderFile(std::string_view relative);
