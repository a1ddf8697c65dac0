#pragma once
// The rules of the image-text editor windows that need no window: document
// names, the status texts, the page lines of the preview, the zoom items and
// the file dialogs' extensions.

#include <filesystem>
#include <string>
#include <vector>

namespace richtext {

// True when a stored document name means "no document": empty, or holding
// the placeholder of new areas.
bool hasNoDocument(const std::string& areaFileGbk);
// The name a document of the current area gets (stored form, GBK):
// "Documents/<area name>-<screen-1>-<program>-<area>.vmf", relative to the
// data root (DocumentsDir), the area's name cleaned so it stays a plain
// file name inside the folder.
std::string defaultDocumentName();
// The template a new document starts from: "VMUntitled.vmf" in the
// documents folder (DocumentsDir), under whatever letter case it has there.
std::filesystem::path templateDocumentPath();
// True when the editor may write a document to this host path: its name
// (and the name a link leads to) ends in ".vmf" or ".rtf", any letter case,
// and it is no folder, device, pipe or socket. A missing file may be made.
bool canHoldDocument(const std::filesystem::path& host);
// Status panel 0: "分区大小:" height "*" width (GBK).
std::string areaSizeText(int areaWidth, int areaHeight);
// The rows of the blue lines under the pages of a preview imageHeight rows
// tall: k * H - 1 for k = 1 .. imageHeight div H (one line when H < 1).
std::vector<int> pageLineRows(int imageHeight, int innerHeight);
// The preview's magnification of the zoom item at index 0 .. 3
// ("放大1倍" .. "放大4倍"); 0 for an item without one.
int zoomFactor(int item);
// The path a file dialog answered, completed with the extension of the
// filter chosen ("vmf" for 1, "rtf" for 2) when it names a bare file.
std::string withFilterExtension(const std::string& path, int filterIndex);

struct EditorCaptions {
    std::string window, lineLabel, offsetLabel;   // GBK
};
// The basic window's caption and box labels for a UILanguage.
EditorCaptions basicCaptions(int uiLanguage);

// The two file-dialog filters (native, RTF).
extern const char kDocumentFilter[];

} // namespace richtext
