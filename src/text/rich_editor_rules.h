#pragma once
// The rules of the image-text editor windows that need no window: document
// names, the documents a project saved under another name takes along, the
// status texts, the page lines of the preview, the zoom items and the file
// dialogs' extensions.

#include <filesystem>
#include <string>
#include <vector>

#include "model/records.h"

namespace qm::richtext {

// True when a stored document name means "no document": empty, or holding
// the placeholder of new areas.
bool hasNoDocument(const std::string& areaFileGbk);
// The name a new document of the current area gets (stored form, GBK):
// "Documents/<area name>-<screen-1>-<program>-<area>.vmf", relative to the
// data root (DocumentsDir), the area's name cleaned so it stays a plain
// file name inside the folder; made free by freeDocumentName, so a document
// another project (or area) holds is never taken over.
std::string defaultDocumentName();
// The stored name itself when no file in its folder has that name, whatever
// the letter case; else the first free "<stem> (2)<ext>", "<stem> (3)<ext>",
// ... (stored form, GBK).
std::string freeDocumentName(const std::string& storedGbk);

// The documents a project saved under another name took along: each area
// pointed at a copy, with the stored names (GBK) it held and holds, and the
// copies made.
struct DocumentCopies {
    struct Area {
        int screen, program, area;   // screen 0-based, program and area 1-based
        std::string from, to;
    };
    std::vector<Area> areas;
    std::vector<std::string> made;
};
// Gives the project of `screens` (ScreenCount screens) documents of its own
// before it is written to another file: each file a subtitle, image-text,
// picture-text-table or colour-text area names that lives in the documents
// folder is copied to a free name (freeDocumentName) and the areas naming it
// name the copy (areas sharing a file share its one copy). The files copied
// are never written again by the project. On failure nothing is left
// changed (copies made are removed), and *error (GBK) names the file.
bool takeOwnDocuments(std::vector<TxianshipingProp>& screens, int screenCount, DocumentCopies* copies,
                      std::string* error);
// Undoes takeOwnDocuments: the areas name the files they named before and
// the copies are removed.
void giveBackOwnDocuments(std::vector<TxianshipingProp>& screens, const DocumentCopies& copies);
// The name `storedGbk` has after the copies: its copy's, else itself.
std::string copiedName(const std::string& storedGbk, const DocumentCopies& copies);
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

} // namespace qm::richtext
