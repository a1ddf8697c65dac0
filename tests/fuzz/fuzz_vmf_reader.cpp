// Feeds arbitrary bytes to the native document reader. What it accepts must
// build a document and write back to the same bytes on a second round.
#include "platform/richtext/vmf_format.h"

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
        static char name[] = "fuzz_vmf_reader";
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
    if (!vmf::read(std::string_view(reinterpret_cast<const char*>(data), size), &content, &error))
        return 0;
    const std::string once = vmf::write(content);
    RichContent again;
    if (!vmf::read(once, &again, &error) || vmf::write(again) != once)
        std::abort();
    // The reader counts what elementCount counts: the document is read
    // within exactly its own count and refused as too large one below.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::int64_t n = elementCount(content);
    RichContent limited;
    if (!vmf::read(bytes, &limited, &error, elementsAtMost(n)))
        std::abort();
    if (n > 0 && (vmf::read(bytes, &limited, &error, elementsAtMost(n - 1)) || !isTooLargeError(error)))
        std::abort();
    RichDocument doc;
    doc.setContent(content);
    (void)doc.items();
    return 0;
}
