// Program body. Until the main window exists it brings up the model as the
// window's creation and first showing would, loads the default project,
// reports what it holds and exits.
#include <QCoreApplication>

#include <cstdio>
#include <string>

#include "model/globals.h"
#include "model/project_file.h"
#include "model/settings_files.h"
#include "model/startup_model.h"
#include "platform/gbk.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("qingmu");

    std::string failedFolder;
    if (!startModel(&failedFolder))
        std::fprintf(stderr, "%s\n", qm::gbk::toUtf8(failedFolder + G("文件创建失败！")).c_str());
    const std::string title = readWindowTitle();
    readSettingsFile();

    const std::string defaultProject = ProjectFilesDir + "/Project1.vmp";
    const LoadResult loaded = LoadProjectfile(defaultProject);
    std::printf("%s\n", qm::gbk::toUtf8(title).c_str());
    if (loaded.status == LoadStatus::Failed)
        std::printf("%s: %s\n", defaultProject.c_str(), loaded.message.c_str());
    else if (loaded.status == LoadStatus::NotFound)
        std::printf("no project file at %s yet\n", defaultProject.c_str());
    std::printf("%d screen(s); screen 1 \"%s\" holds %d program(s)\n", ScreenCount,
                qm::gbk::toUtf8(ScreenProps[0].ScreenName).c_str(), ScreenProps[0].ProgramCount);
    return 0;
}
