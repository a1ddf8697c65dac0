#include "platform/gui/ffmpeg_library.h"

#include <atomic>
#include <mutex>

#include <dlfcn.h>

namespace qm::video {
namespace {

FfmpegFunctions functions;
std::atomic<bool> loaded{false};

// The libraries' names carry the major versions compiled against, so a
// library of another (incompatible) major version is never taken.
#define QINGMU_SONAME_STRING(x) #x
#define QINGMU_SONAME(base, major) "lib" base ".so." QINGMU_SONAME_STRING(major)

// Functions bound when first called, as for a library linked in: FFmpeg
// brings some 130 libraries, and binding all their functions at once made
// the first video wait for it. The functions we call are looked up below,
// so a library that lacks one is still refused at once.
void* openLibrary(const char* soname, std::string* error)
{
    void* handle = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        *error = "cannot load the video library " + std::string(soname) + (why ? std::string(": ") + why : "");
    }
    return handle;
}

bool loadOnce(std::string* error)
{
    // Each library before the ones that use it; all stay loaded for the
    // life of the program.
    void* const libraries[] = {
        openLibrary(QINGMU_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR), error),
        openLibrary(QINGMU_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR), error),
        openLibrary(QINGMU_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR), error),
        openLibrary(QINGMU_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR), error),
    };
    for (void* library : libraries)
        if (!library)
            return false;
    const auto find = [&](const char* name) -> void* {
        for (void* library : libraries)
            if (void* symbol = dlsym(library, name))
                return symbol;
        *error = std::string("the video libraries lack the function ") + name;
        return nullptr;
    };
#define QINGMU_FFMPEG_FIND(name)                                                                                  \
    functions.name = reinterpret_cast<decltype(&::name)>(find(#name));                                            \
    if (!functions.name)                                                                                          \
        return false;
    QINGMU_FFMPEG_FUNCTIONS(QINGMU_FFMPEG_FIND)
#undef QINGMU_FFMPEG_FIND
    functions.av_log_set_level(AV_LOG_QUIET);
    return true;
}

} // namespace

bool loadFfmpeg(std::string* error)
{
    static std::once_flag once;
    static std::string failure;
    std::call_once(once, [] { loaded = loadOnce(&failure); });
    if (!loaded && error)
        *error = failure;
    return loaded;
}

bool ffmpegLoaded() { return loaded; }

const FfmpegFunctions& ff() { return functions; }

} // namespace qm::video
