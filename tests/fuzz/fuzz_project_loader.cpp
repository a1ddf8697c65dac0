// Feeds arbitrary bytes to the project loader. A file it accepts must save
// and load again and hold no more screens than the program does; a file it
// refuses must leave the open project unchanged. Every load reuses the
// program records of the project it replaced.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <QCoreApplication>

#include "model/globals.h"
#include "model/project_file.h"
#include "model/reused_records.h"
#include "model/startup_model.h"
#include "platform/data_root.h"

namespace {

void setUpOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const auto root = std::filesystem::temp_directory_path() / "qingmu-fuzz-loader";
    std::filesystem::create_directories(root);
    qm::paths::setDataRoot(root);
    startModel();
    // Each load fills the records of the project it replaces, as a build
    // without the checks does, so that the checks watch that reuse.
    reuseReplacedProgramsWhenChecked(true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    setUpOnce();
    const std::string before = serializeProject();
    const LoadResult first = parseProjectInto({data, size});
    if (!first.ok()) {
        if (serializeProject() != before)
            std::abort();   // a refused file changed the open project
        return 0;
    }
    if (ScreenCount < 1 || ScreenCount > kScreenSlots)
        std::abort();   // a screen count the records must never take
    const std::string saved = serializeProject();
    const LoadResult again =
        parseProjectInto({reinterpret_cast<const std::uint8_t*>(saved.data()), saved.size()});
    if (!again.ok() || serializeProject() != saved)
        std::abort();
    return 0;
}
