#pragma once
// Loading and saving a rich-text document file. The reader is chosen by the
// extension, compared without regard to letter case (".vmf" the native
// format, ".rtf" RTF); a file of any other extension is read by its content
// (the native magic, or "{\rtf"). A load reads the whole file into a fresh
// content tree and fills the document only on success, so a failed load
// leaves the document as it was. A save writes aside and renames; a path not ending in ".vmf" gets RTF.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/richtext/rich_document.h"

namespace qm::rich {

enum class DocumentFormat { Unknown, Vmf, Rtf };

// The format an extension names (".vmf", ".rtf", any letter case).
DocumentFormat formatForPath(const std::filesystem::path& path);
// The format the bytes look like.
DocumentFormat formatOfBytes(std::string_view bytes);

// Reads bytes in a format into a content tree; *error says why on failure
// (isTooLargeError tells a file holding more than the limits allow).
bool readContent(std::string_view bytes, DocumentFormat format, RichContent* out, std::string* error,
                 const ContentLimits& limits = {});

// What a load found beyond success or failure.
struct LoadReport {
    bool tooLarge = false;                        // refused: more than the limits allow
    std::string refusal;                          // why, when ContentLimits::refuse said so (GBK)
    std::vector<DroppedPicture> droppedPictures;  // left out of the loaded document
};

// Loads a file into *doc (not modified afterwards). On failure *doc is
// unchanged and *error says why. A file holding more than the limits allow
// is refused before a document is built from it.
bool loadDocument(const std::filesystem::path& path, RichDocument* doc, std::string* error,
                  const ContentLimits& limits = {}, LoadReport* report = nullptr);
// Saves the document: the native format for ".vmf" (any case), RTF
// otherwise. False with the reason when the file could not be written.
bool saveDocument(const std::filesystem::path& path, const RichDocument& doc, std::string* error);
// The same for a content tree (an editor control's document through
// contentOf).
bool saveContent(const std::filesystem::path& path, const RichContent& content, std::string* error);

} // namespace qm::rich
