#pragma once
// Test clips made on first use with ffmpeg's test pattern source, kept in
// one temporary folder for the run of a test binary, and the frame counts
// ffprobe finds in them (the independent count the decoder is checked by).

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <filesystem>
#include <map>
#include <string>

namespace qmtest {

struct ClipRecipe {
    std::string name;      // file name; its extension picks the container
    int seconds = 2;
    int fps = 25;
    std::string size = "320x240";
    std::string codec = "mpeg4";
};

inline std::filesystem::path clipFolder()
{
    static QTemporaryDir dir;
    return dir.path().toStdString();
}

inline bool runQuiet(const QString& program, const QStringList& args, QByteArray* out = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000) || !p.waitForFinished(120000))
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The clip's path; an empty path when ffmpeg could not make it.
inline std::filesystem::path makeClip(const ClipRecipe& recipe)
{
    static std::map<std::string, std::filesystem::path> made;
    if (auto it = made.find(recipe.name); it != made.end())
        return it->second;
    const std::filesystem::path path = clipFolder() / recipe.name;
    const QString source = QString::fromStdString("testsrc=duration=" + std::to_string(recipe.seconds)
                                                  + ":size=" + recipe.size + ":rate=" + std::to_string(recipe.fps));
    const bool ok = runQuiet("ffmpeg", {"-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", source, "-c:v",
                                        QString::fromStdString(recipe.codec), "-g", "10", "-pix_fmt", "yuv420p",
                                        QString::fromStdString(path.string())});
    made[recipe.name] = ok ? path : std::filesystem::path{};
    return made[recipe.name];
}

// Frames ffprobe decodes in the first video stream, -1 when it fails.
inline long probeFrameCount(const std::filesystem::path& path)
{
    QByteArray out;
    if (!runQuiet("ffprobe", {"-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                              "stream=nb_read_frames", "-of", "csv=p=0", QString::fromStdString(path.string())},
                  &out))
        return -1;
    bool ok = false;
    const long n = out.trimmed().toLong(&ok);
    return ok ? n : -1;
}

} // namespace qmtest
