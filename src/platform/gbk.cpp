#include "platform/gbk.h"

#include <QString>

#include <cerrno>
#include <iconv.h>

namespace qm::gbk {
namespace {

// Opening a converter loads iconv's tables and costs far more than most of
// the short texts converted (a name, a number), so each thread keeps one per
// direction for its life.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (ok())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

bool isAscii(std::string_view s)
{
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Converts with iconv; on an unconvertible or invalid sequence, appends
// `replacement` and skips the bad input (1 byte for GBK input; the lead byte
// and its continuation bytes for UTF-8 input). ASCII reads the same in both
// encodings and is returned as it is.
std::string convert(const Converter& converter, std::string_view in, std::string_view replacement, bool inputIsUtf8)
{
    if (isAscii(in) || !converter.ok())
        return std::string(in);
    iconv_t cd = converter.get();
    // A conversion cut short by an exception leaves no shift state behind.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.reserve(in.size() * 2);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char buffer[1024];
    while (srcLeft > 0) {
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (r != static_cast<std::size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: replace one character and go on.
        out.append(replacement);
        std::size_t skip = 1;
        if (inputIsUtf8) {
            // Skip the lead byte and the continuation bytes that follow it,
            // never more than its length: a cut sequence must not swallow
            // the next character.
            const auto lead = static_cast<unsigned char>(*src);
            const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            while (skip < length && skip < srcLeft && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80)
                ++skip;
        }
        src += skip;
        srcLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

} // namespace

std::string fromUtf8(std::string_view utf8)
{
    thread_local const Converter toGbk("CP936", "UTF-8");
    return convert(toGbk, utf8, "?", true);
}

std::string toUtf8(std::string_view gbkText)
{
    thread_local const Converter fromGbk("UTF-8", "CP936");
    return convert(fromGbk, gbkText, "\xEF\xBF\xBD", false);
}

std::string fromQString(const QString& text)
{
    return fromUtf8(text.toStdString());
}

QString toQString(std::string_view gbkText)
{
    const std::string utf8 = toUtf8(gbkText);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::size_t charLength(std::string_view s, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead >= 0x81 && lead <= 0xFE && i + 1 < s.size()) {
        const auto trail = static_cast<unsigned char>(s[i + 1]);
        if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F)
            return 2;
    }
    return 1;
}

std::vector<std::size_t> charStarts(std::string_view s)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < s.size(); i += charLength(s, i))
        starts.push_back(i);
    return starts;
}

std::size_t countChars(std::string_view s)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += charLength(s, i))
        ++n;
    return n;
}

std::string_view cutBytes(std::string_view s, std::size_t n)
{
    if (s.size() <= n)
        return s;
    std::size_t end = 0;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = charLength(s, i);
        if (i + len > n)
            break;
        i += len;
        end = i;
    }
    return s.substr(0, end);
}

} // namespace qm::gbk
