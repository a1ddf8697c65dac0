// Feeds arbitrary bytes to the RTF reader. What it accepts must build a
// document and be written as RTF that reads again.
#include "platform/richtext/rtf_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <QGuiApplication>

namespace {

void ensureApp()
{
    static const bool made = [] {
        static int argc = 1;
        static char name[] = "fuzz_rtf_reader";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
        return true;
    }();
    (void)made;
}

// Limits of n elements (the other bounds at their defaults).
qm::rich::ContentLimits elementsAtMost(std::int64_t n)
{
    qm::rich::ContentLimits limits;
    limits.maxElements = n;
    return limits;
}

} // namespace

// Fontconfig keeps the patterns of font queries it has answered without a
// reference LeakSanitizer can follow; that is the system library's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ensureApp();
    using namespace qm::rich;
    RichContent content;
    std::string error;
    if (!rtf::read(std::string_view(reinterpret_cast<const char*>(data), size), &content, &error))
        return 0;
    // Within a limit, the same bytes read the same or are refused as too
    // large, never for another reason.
    RichContent limited;
    if (!rtf::read(std::string_view(reinterpret_cast<const char*>(data), size), &limited, &error,
                   elementsAtMost(static_cast<std::int64_t>(size % 97)))
        && !isTooLargeError(error))
        std::abort();
    RichDocument doc;
    doc.setContent(content);
    (void)doc.items();
    RichContent again;
    if (!rtf::read(rtf::write(content), &again, &error))
        std::abort();
    return 0;
}
