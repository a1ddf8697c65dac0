#include "model/startup_model.h"

#include "model/defaults.h"
#include "model/folders.h"
#include "model/globals.h"
#include "model/project_file.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"

bool startModel(std::string* failedFolder)
{
    resetGlobals();
    clearVocabulary();
    ProjectTree = {};
    SkinItemIndex = 0;
    setupFolderGlobals();
    const bool foldersOk = qm::paths::ensureDataFolders(failedFolder);

    // The default project of the window's creation: one screen, one program,
    // named from the still empty vocabulary.
    resizeScreens(1);
    chushihuaxianshiping(1);
    xitongchushihuaxianshiping(1);
    CurScreenNo = 1;
    CurProgramNo = 1;
    CurScreenName = "1";
    CurClockKind = 0;

    // The first showing fills the vocabulary.
    setEffectNames();
    initstring();
    return foldersOk;
}
