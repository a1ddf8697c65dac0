#include "platform/richtext/document_file.h"

#include <QString>

#include "platform/data_root.h"
#include "platform/gui/file_bytes.h"
#include "platform/richtext/rtf_format.h"
#include "platform/richtext/vmf_format.h"

namespace qm::rich {

namespace {

// Larger files are refused before they are read.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{512} << 20;

} // namespace

DocumentFormat formatForPath(const std::filesystem::path& path)
{
    const QString ext = QString::fromStdString(path.extension().string()).toLower();
    if (ext == QLatin1String(".vmf"))
        return DocumentFormat::Vmf;
    if (ext == QLatin1String(".rtf"))
        return DocumentFormat::Rtf;
    return DocumentFormat::Unknown;
}

DocumentFormat formatOfBytes(std::string_view bytes)
{
    if (vmf::hasMagic(bytes))
        return DocumentFormat::Vmf;
    if (rtf::hasSignature(bytes))
        return DocumentFormat::Rtf;
    return DocumentFormat::Unknown;
}

bool readContent(std::string_view bytes, DocumentFormat format, RichContent* out, std::string* error)
{
    switch (format) {
    case DocumentFormat::Vmf:
        return vmf::read(bytes, out, error);
    case DocumentFormat::Rtf:
        return rtf::read(bytes, out, error);
    case DocumentFormat::Unknown:
        break;
    }
    if (error)
        *error = "neither a document of this program nor RTF";
    return false;
}

bool loadDocument(const std::filesystem::path& path, RichDocument* doc, std::string* error)
{
    std::vector<std::uint8_t> data;
    if (!readFileBytes(path, &data, error, kMaxFileBytes))
        return false;
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    DocumentFormat format = formatForPath(path);
    if (format == DocumentFormat::Unknown)
        format = formatOfBytes(bytes);
    RichContent content;
    if (!readContent(bytes, format, &content, error))
        return false;
    // Only a content tree that was read whole and checked reaches the
    // document; building from it cannot fail.
    doc->setContent(content);
    return true;
}

bool saveDocument(const std::filesystem::path& path, const RichDocument& doc, std::string* error)
{
    return saveContent(path, doc.content(), error);
}

bool saveContent(const std::filesystem::path& path, const RichContent& content, std::string* error)
{
    const std::string bytes =
        formatForPath(path) == DocumentFormat::Vmf ? vmf::write(content) : rtf::write(content);
    return paths::writeFileAtomically(path, bytes, error);
}

} // namespace qm::rich
