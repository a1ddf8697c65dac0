// Runs the download's generation for screen 1 on an arbitrary project file,
// as qingmu-generate runs it: the file is loaded into the records and the
// generation of screen 1 follows for the controller series the file names,
// without a window. A refused file or generation is an ordinary outcome;
// what this looks for is a crash, a sanitizer report, a leak or memory that
// grows without bound.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <QGuiApplication>

#include "generate/generation.h"
#include "model/globals.h"
#include "model/project_file.h"
#include "model/startup_model.h"
#include "platform/data_root.h"

namespace {

namespace fs = std::filesystem;

// The application and the data root, made once and kept for every input.
bool started()
{
    static const bool ok = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        std::string templ = (fs::temp_directory_path() / "qingmu-fuzz-generate-XXXXXX").string();
        if (!mkdtemp(templ.data()))
            std::abort();
        setenv("QINGMU_HOME", templ.c_str(), 1);
        qm::paths::setDataRoot(templ);
        static int argc = 1;
        static char name[] = "fuzz_generate";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
        return startModel();
    }();
    return ok;
}

} // namespace

// Fontconfig keeps the patterns of font queries it has answered without a
// reference LeakSanitizer can follow; that is the system library's, not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!started())
        std::abort();
    const LoadResult loaded = parseProjectInto({data, size});
    if (!loaded.ok() || ScreenProps.empty())
        return 0;
    (void)qm::generate::generateClassicDownload(
        ScreenProps, 0, qm::generate::RenderContext::download(ScreenProps[0].CardFamily));
    return 0;
}
