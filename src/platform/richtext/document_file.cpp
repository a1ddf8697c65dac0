#include "platform/richtext/document_file.h"

#include <QFile>
#include <QString>

#include "platform/data_root.h"
#include "platform/file_kind.h"
#include "platform/gbk.h"
#include "platform/gui/file_bytes.h"
#include "platform/richtext/rtf_format.h"
#include "platform/richtext/table_limits.h"
#include "platform/richtext/vmf_format.h"

namespace qm::rich {

namespace {

// Larger files are refused before they are read. A file is held whole while
// it is read and its pictures are copied out of it, so this bounds the
// memory a load takes besides what the content limits allow.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{192} << 20;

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

bool readContent(std::string_view bytes, DocumentFormat format, RichContent* out, std::string* error,
                 const ContentLimits& limits)
{
    switch (format) {
    case DocumentFormat::Vmf:
        return vmf::read(bytes, out, error, limits);
    case DocumentFormat::Rtf:
        return rtf::read(bytes, out, error, limits);
    case DocumentFormat::Unknown:
        break;
    }
    if (error)
        *error = "neither a document of this program nor RTF";
    return false;
}

bool loadDocument(const std::filesystem::path& path, RichDocument* doc, std::string* error,
                  const ContentLimits& limits, LoadReport* report)
{
    LoadReport found;
    std::string why;
    RichContent content;
    const auto refuse = [&] {
        if (error)
            *error = why;
        if (report)
            *report = std::move(found);
        return false;
    };
    {
        // The file is mapped rather than read: a reader that stops early,
        // at a document larger than its area can show, touches only the
        // part it read. A file that cannot be mapped is read whole.
        std::error_code ec;
        std::filesystem::path actual = path;
        if (!std::filesystem::exists(actual, ec))
            actual = paths::findCaseInsensitive(path);
        // Opening a pipe waits for a writer: only a regular file is opened.
        if (const paths::FileKind kind = paths::fileKindOf(actual);
            kind != paths::FileKind::Regular && kind != paths::FileKind::Missing) {
            why = "Cannot open file \"" + path.string() + "\": not a regular file";
            return refuse();
        }
        QFile file(actual);
        const uchar* mapped = nullptr;
        std::vector<std::uint8_t> data;
        std::string_view bytes;
        if (file.open(QIODevice::ReadOnly) && file.size() > 0
            && static_cast<std::uintmax_t>(file.size()) <= kMaxFileBytes)
            mapped = file.map(0, file.size());
        if (mapped) {
            bytes = std::string_view(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(file.size()));
        } else {
            if (!readFileBytes(path, &data, &why, kMaxFileBytes)) {
                const std::uintmax_t size = std::filesystem::file_size(actual, ec);
                found.tooLarge = !ec && size > kMaxFileBytes;
                return refuse();
            }
            bytes = std::string_view(reinterpret_cast<const char*>(data.data()), data.size());
        }
        DocumentFormat format = formatForPath(path);
        if (format == DocumentFormat::Unknown)
            format = formatOfBytes(bytes);
        if (!readContent(bytes, format, &content, &why, limits)) {
            found.tooLarge = isTooLargeError(why);
            found.refusal = tableLimitWords(why);
            return refuse();
        }
        if (limits.refuse) {
            found.refusal = limits.refuse(content);
            if (!found.refusal.empty()) {
                found.tooLarge = true;
                why = qm::gbk::toUtf8(found.refusal);
                return refuse();
            }
        }
    }   // the file is let go before the document is built
    // Only a content tree that was read whole and checked reaches the
    // document; building from it cannot fail.
    found.droppedPictures = doc->setContent(content);
    if (report)
        *report = std::move(found);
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
