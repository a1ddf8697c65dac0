// The file commands New, Open, Save and Save As, and the refresh of the
// window after a project was read.
#include "window/main/mainform.h"
#include "platform/widgets/timers.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/clockmedia/clock_panel_parts.h"
#include "window/dock_parts.h"
#include "window/groups/group_panel.h"
#include "window/groups/group_panel_parts.h"
#include "window/text/word_panel_parts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <vector>

#include "generate/media_areas.h"
#include "window/area_renderers.h"
#include "window/canvas/cellbmp.h"
#include "window/main/tree_rules.h"
#include "window/project_work.h"
#include "model/area_kinds.h"
#include "model/copies.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/main_window_rules.h"
#include "model/project_file.h"
#include "model/settings_files.h"
#include "model/stored_names.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/file_refusal.h"
#include "text/rich_editor_rules.h"

namespace {

const char kProjectFilter[] = "VmLedProject Format Files (*.Vmp)|*.Vmp";
// A name typed without an extension becomes a project file the filter shows.
const char kProjectExt[] = "vmp";

// The tree image of an area by its type word (the image its add command gives).
int areaTreeImage(const std::string& typeWord)
{
    if (const std::optional<qm::AreaKind> kind = qm::areaKindOf(typeWord)) {
        if (const qm::window::AreaAddRow* row = qm::window::areaAddRow(*kind))
            return row->treeImage;
    }
    return qm::window::areaAddRow(qm::AreaKind::MultiLine)->treeImage;
}

qm::TTreeNode* addNode(qm::TTreeModel& tree, qm::TTreeNode* parent, const std::string& text, int image)
{
    qm::TTreeNode* node = tree.addChild(parent, text);
    node->setImageIndex(image);
    node->setSelectedIndex(image);
    node->setStateIndex(0);
    return node;
}

namespace fs = std::filesystem;

// True when the project file holds more than New writes (one screen with
// one program and no area), or cannot be read as a project at all: either
// way it may be an operator's work.
bool holdsWork(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return true;
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return true;
    const SetAsideProject openProject;
    if (!parseProjectInto(bytes).ok())
        return true;
    if (ScreenCount > 1 || ScreenProps.size() > 1)
        return true;
    for (const TxianshipingProp& screen : ScreenProps) {
        if (screen.ProgramCount > 1)
            return true;
        const int programs = std::clamp(screen.ProgramCount, 0, kProgramSlots);
        for (int p = 1; p <= programs; ++p) {
            if (screen.Programs[p].AreaCount > 0)
                return true;
        }
    }
    return false;
}

// Moves the file to the first free name "<name> (2)<ext>", "<name> (3)<ext>",
// ... in its folder (free whatever the letter case); returns the new path.
fs::path moveAside(const fs::path& file)
{
    const std::string stem = file.stem().string();
    const std::string ext = file.extension().string();
    for (int n = 2;; ++n) {
        const fs::path candidate = file.parent_path() / (stem + " (" + std::to_string(n) + ")" + ext);
        std::error_code ec;
        if (fs::exists(qm::paths::findCaseInsensitive(candidate), ec) || ec)
            continue;
        fs::rename(file, candidate, ec);
        if (ec)
            throw std::runtime_error("Cannot rename file " + file.string() + " to " + candidate.string() + ": "
                                     + ec.message());
        return candidate;
    }
}

// Before New writes its empty project to `path`: a file there (whatever the
// letter case) holding work, or any file at the path of a project that
// failed to load, is moved aside and the move is told in the log memo and
// the status bar. Returns the path New writes: the moved file's own name,
// so the start-up project keeps its spelling.
std::string keepProjectBeforeNew(TMAINForm& f, const std::string& path, bool neverRead)
{
    const fs::path existing = qm::paths::findCaseInsensitive(fs::path(path));
    std::error_code ec;
    if (!fs::is_regular_file(existing, ec) || (!neverRead && !holdsWork(existing)))
        return path;
    const fs::path moved = moveAside(existing);
    const std::string note = G("原工程已另存为 ") + qm::gbk::fromUtf8(moved.filename().string());
    std::vector<std::string> lines = f.screenPanel->Memo1->Lines();
    lines.push_back(note);
    f.screenPanel->Memo1->setLines(lines);
    f.docks->StatusBar1->setPanelText(6, note);
    return existing.string();
}

// The file a load or a save of path reaches: the one on disk whatever the
// letter case, else, where the project folder is looked in too, the file of
// that name there.
fs::path projectFileAt(const std::string& path, bool alsoInProjectFolder)
{
    std::error_code ec;
    const fs::path found = qm::paths::findCaseInsensitive(fs::path(path));
    if (fs::is_regular_file(found, ec) || !alsoInProjectFolder)
        return found;
    return qm::paths::findCaseInsensitive(fs::path(ProjectFilesDir) / fs::path(path).filename());
}

// Where a file that failed to load stays, as it was.
std::string keptUnreadNote(const fs::path& file)
{
    return G("工程文件未能读出，已原样保留：") + qm::gbk::fromUtf8(file.string());
}

} // namespace

bool TMAINForm::saveProjectTo(const std::string& path, std::string* error)
{
    const qm::window::ProjectWork work;   // a box of the save defers a binding
    if (const fs::path target = projectFileAt(path, SaveAsMode == 0); unreadProject_.is(target)) {
        if (error)
            *error = keptUnreadNote(target) + "\r\n" + G("当前工程没有写入该文件，请用“另存为”保存。");
        return false;
    }
    // A subtitle being typed is written with the project (download, export
    // and close save the project first).
    flushWordEdits();
    // An animation's GIF that was missing when the area was last shown and
    // is back is saved with its frames counted.
    for (TxianshipingProp& screen : ScreenProps)
        qm::generate::countFramesOfReturnedGifs(screen);
    ProjectTree = docks->RzCheckTree1->Items().toProgramTree();
    if (docks->bsSkinRadioGroup1 && docks->bsSkinRadioGroup1->ItemIndex() >= 0)
        SkinItemIndex = docks->bsSkinRadioGroup1->ItemIndex();
    const SaveResult saved = SaveProjectfile(path);
    if (!saved.ok && error)
        *error = qm::gbk::fromUtf8(saved.message);   // the message names a native path
    return saved.ok;
}

void TMAINForm::buildNewProjectTree()
{
    qm::TTreeModel& tree = docks->RzCheckTree1->Items();
    tree.clear();
    qm::TTreeNode* root = addNode(tree, nullptr, "1" + SScreenSuffix, 20);
    CurTreeNode = addNode(tree, root, SDefaultProgramName, 21);
}

void TMAINForm::showProjectTree()
{
    qm::TTreeModel& tree = docks->RzCheckTree1->Items();
    tree.assign(ProjectTree);
    if (tree.count() > 0)
        return;
    // A project without a stored tree: its screens, programs and areas.
    const int screens = std::min<int>(ScreenCount, static_cast<int>(ScreenProps.size()));
    for (int s = 1; s <= screens; ++s) {
        const TxianshipingProp& screen = ScreenProps[static_cast<std::size_t>(s - 1)];
        const std::string screenText = screen.ScreenName.empty() ? std::to_string(s) + SScreenSuffix : screen.ScreenName;
        qm::TTreeNode* screenNode = addNode(tree, nullptr, screenText, 20);
        const int programs = std::clamp(screen.ProgramCount, 0, kProgramSlots);
        for (int p = 1; p <= programs; ++p) {
            const TjiemuProp& program = screen.Programs[p];
            const std::string programText =
                program.ProgramName.empty() ? SProgram + std::to_string(p) : program.ProgramName;
            qm::TTreeNode* programNode = addNode(tree, screenNode, programText, 21);
            const int areas = std::clamp(program.AreaCount, 0, kAreaSlots);
            for (int a = 1; a <= areas; ++a)
                addNode(tree, programNode, program.AreaName[a], areaTreeImage(program.AreaType[a]));
        }
    }
}

void TMAINForm::TBItem1Click(qm::Sender)
{
    SaveAsMode = 0;
    AboutClickCount = 0;
    std::string error;
    if (!saveProjectTo(ProjectFileName, &error))
        throw std::runtime_error(error);
}

void TMAINForm::TBXItem50Click(qm::Sender)
{
    SaveAsMode = 9;
    // Save As ends in SaveAsMode 0, whether it saved, was cancelled or failed.
    struct ModeReset {
        ~ModeReset() { SaveAsMode = 0; }
    } modeReset;

    qm::FileDialogRequest request;
    request.kind = qm::FileDialogKind::Save;
    request.filter = kProjectFilter;
    request.defaultExt = kProjectExt;
    request.initialDir = ProjectDir;
    request.overwritePrompt = true;
    const std::optional<qm::FileChoice> choice = qm::dialogs().fileDialog(request);
    if (!choice)
        return;
    // The project written to another file takes copies of its documents
    // along: an edit of either project never shows in the other. What was
    // typed last is written first, so both start alike.
    std::error_code sameEc;
    const bool otherFile = !fs::equivalent(projectFileAt(choice->path, false), projectFileAt(ProjectFileName, true), sameEc);
    flushWordEdits();
    qm::richtext::DocumentCopies copies;
    std::string error;
    if (otherFile && !qm::richtext::takeOwnDocuments(ScreenProps, ScreenCount, &copies, &error))
        throw std::runtime_error(error);
    const std::string editedFile = CurFileName;
    CurFileName = qm::richtext::copiedName(CurFileName, copies);
    // Nothing written: the project still belongs to its old file and documents.
    ProjectFileSwitch file(choice->path);
    // A file that failed to load is written when the operator names it here.
    const qm::window::UnreadFile unread = unreadProject_;
    if (unreadProject_.is(projectFileAt(choice->path, false)))
        unreadProject_.forget(projectFileAt(choice->path, false));
    if (!saveProjectTo(choice->path, &error)) {
        unreadProject_ = unread;
        qm::richtext::giveBackOwnDocuments(ScreenProps, copies);
        CurFileName = editedFile;
        throw std::runtime_error(error);
    }
    file.keep();
    qm::confirmationBox(SSaveOk, qm::BoxButtons::Yes);
}

void TMAINForm::saveBeforeSwitching(qm::Sender sender)
{
    if (!unreadProject_.is(projectFileAt(ProjectFileName, true)))
        TBItem1Click(sender);
}

void TMAINForm::TBXItem48Click(qm::Sender sender)
{
    Timer2->setEnabled(false);
    Timer3->setEnabled(false);
    saveBeforeSwitching(sender);
    AboutClickCount = 0;
    EditMode = kProgrammode;

    qm::FileDialogRequest request;
    request.kind = qm::FileDialogKind::Open;
    request.filter = kProjectFilter;
    request.defaultExt = kProjectExt;
    request.initialDir = ProjectFilesDir;
    request.fileMustExist = true;
    // A pipe, device or folder chosen is refused at once, named, before
    // anything changes: opening a pipe waits for a writer.
    const std::optional<qm::FileChoice> choice = qm::dialogs().fileDialog(request);
    if (choice && !qm::refusedAsNoFile(choice->path)) {
        const std::string& file = choice->path;
        wordPanel->SpinEdit3->setValue(0);
        {
            // A load that fails keeps the open project, and with it its file.
            ProjectFileSwitch switched(file);
            Loadfile(file);
            switched.keep();
        }
        groupPanel->Edit11->setText(qm::gbk::fromUtf8(file));
        readSettingsFile();
        const bool lanCommand = isLanWord(currentScreen().CommMode) && sender.isTBXItem();
        if (lanCommand && linkHooks.startUdpListener)
            linkHooks.startUdpListener();
        ShowLinkControls();
        if (lanCommand && linkHooks.startLanSearch)
            linkHooks.startLanSearch();
    }
    yanse_chushihua();
}

void TMAINForm::Loadfile(const std::string& path)
{
    const qm::window::ProjectWork work;   // a box of the load defers a binding
    flushWordEdits();
    AboutClickCount = 0;
    try {
        // The loader keeps the open project when it fails; its file stays too.
        ProjectFileSwitch switched(path);
        const LoadResult loaded = LoadProjectfile(path);
        if (loaded.status == LoadStatus::Failed) {
            // Never written over on the window's own (exit, New, Open, download),
            // whatever file is at its path later.
            const fs::path unread = projectFileAt(path, true);
            unreadProject_.remember(unread);
            throw std::runtime_error(loaded.message + "\r\n" + keptUnreadNote(unread));
        }
        switched.keep();
        // The window holds what the file holds: saves write it again.
        unreadProject_.forget(projectFileAt(path, true));
        if (loaded.ok() || docks->RzCheckTree1->Items().count() == 0)
            showProjectTree();

        qm::TTreeModel& tree = docks->RzCheckTree1->Items();
        CurTreeNode = tree.firstNode();
        showLockState();
        showLanguageTicks();
        showToolbarState();
        tree.fullExpand();
        if (qm::TTreeNode* first = tree.firstNode()) {
            tree.select(first);
            CurScreenName = first->Text();
        }
        CurScreenNo = qiuxianshipingxuhao(CurScreenName);
        CurProgramName = currentScreen().Programs[1].ProgramName;
        CurProgramNo = qiujiemuxuhao(CurProgramName);
        showProgramBorderAndBackground();

        ClearXianshiping();
        xianshifenqu(1);
        // The tree selects the screen: no property panel shows, and no area
        // takes an edit until the operator picks one.
        ShowPanel(99);
        CurCell = nullptr;
        // The cells were made current one after the other: none stays selected.
        screenPanel->CellBmp1->RemoveAllFocus();
        renderers().jmbj_jmbj(*this, 0);

        EditMode = kProgrammode;
        SettingsPassword = currentScreen().Password;
        UserName = SAnonymous;
        CurTreeNode = tree.firstNode();
        ShowLinkControls();
        ShowScreenStatus();
    } catch (...) {
        // The program pictures and border strips are reset whatever happened.
        try {
            ResetStripBitmaps();
        } catch (...) {
        }
        throw;
    }
    ResetStripBitmaps();
}

void TMAINForm::TBXItem39Click(qm::Sender sender)
{
    saveBeforeSwitching(sender);
    const KeptScreenSettings kept = KeptScreenSettings::of(currentScreen());
    CardSeries = kept.CardFamily;
    AboutClickCount = 0;
    blankAreaView();
    SettingsPassword = "735";
    UserName = SAnonymous;
    ToolbarShown = 1;
    screenPanel->Panel5->show();

    const NewProjectFile file =
        newProjectFileFor(kept.CommMode, MultiScreenMode, docks->RzCheckTree->Items().count() > 0, CurGroupName);
    ProjectFileName = file.projectFileName;
    GroupFileName = ProjectFileName;
    if (file.setDir)
        ProjectDir = file.projectDir;
    if (!file.keepGroupName)
        CurGroupName.clear();
    if (file.groupFile) {
        panels.groups->showGroupFileControls(true);
        GroupPanel::writeGroupFile(CurGroupName, GroupFileName);
    }
    groupPanel->Edit11->setText(qm::gbk::fromUtf8(GroupFileName));

    // One fresh screen with one program.
    ScreenCount = 1;
    FoundCardCount = 0;
    ScreenProps.clear();
    resizeScreens(1);
    applyInitstring();
    xitongchushihuaxianshiping(1);
    CurScreenName = "1" + SScreenSuffix;
    CurScreenNo = 1;
    CurProgramName = SDefaultProgramName;
    CurProgramNo = 1;

    ProgBorderWidth = currentProgram().BorderHeight;
    tiaozhengxianshipingkongzhimianban();
    CurClockKind = 0;
    clockPanels->DDJS_DP_RQ->setDate(countdownPickerDate());
    ShowPanel(99);
    resetTextEditorLists();

    buildNewProjectTree();
    for (int panel : {0, 1, 2, 3, 4, 6})
        docks->StatusBar1->setPanelText(panel, {});
    qm::TTreeModel& tree = docks->RzCheckTree1->Items();
    tree.fullExpand();
    qm::TTreeNode* root = tree.firstNode();
    tree.select(root);
    CurScreenName = root->Text();
    CurScreenNo = qiuxianshipingxuhao(CurScreenName);
    CurProgramName = SDefaultProgramName;
    CurProgramNo = qiujiemuxuhao(CurProgramName);
    ClearXianshiping();

    TxianshipingProp& screen = currentScreen();
    screen.ProgramCount = 1;
    kept.applyTo(screen);
    CardSeries = screen.CardFamily;
    // The canvas was sized for the fresh screen: it shows the kept size.
    tiaozhengxianshipingkongzhimianban();
    yanse_chushihua();
    root->setText(CurGroupName.empty() ? SDefaultScreenName : CurGroupName);

    // The file may hold the operator's work (the start-up project is the
    // same file whatever the letter case): it is moved aside, never replaced.
    // The new project stands in for no unread file: it takes that path.
    const bool neverRead = unreadProject_.is(projectFileAt(ProjectFileName, true));
    const std::string target = keepProjectBeforeNew(*this, ProjectFileName, neverRead);
    if (neverRead)
        unreadProject_.forget(projectFileAt(target, true));
    std::string error;
    if (!saveProjectTo(target, &error))
        throw std::runtime_error(error);
    if (GroupFileName != ProjectFileName) {
        GroupFileName = ProjectFileName;
        groupPanel->Edit11->setText(qm::gbk::fromUtf8(GroupFileName));
    }
}
