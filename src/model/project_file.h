#pragma once
// The project file (".vmp"): the skin choice, four header numbers, the
// program tree and every saved field of every screen, program and area, in a
// fixed order with no signature, version or checksum.
//
// Loading reads into fresh records and swaps them in only when the whole file
// was read: a damaged file never replaces the open project, so the next save
// cannot overwrite a good file with half of one. What a file makes the loader
// build is bounded by its bytes: at most kScreenSlots screens, program
// records only for the programs it holds, texts no longer than the bytes
// left or than any area uses (kMaxStoredTextBytes); a file ends with its last
// item. The file is read piece by piece as it is judged, never whole, so a
// file no project can be is refused after its first bytes. Saving writes the file beside the target (through a link, beside the
// linked file) and renames it over the target once flushed.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <span>
#include <string>
#include <vector>

#include "model/records.h"
#include "platform/program_tree.h"

// The program tree's content (the window's tree shows it).
extern qm::ProgramTree ProjectTree;
// The chosen item of the skin radio group.
extern std::int32_t SkinItemIndex;

enum class LoadStatus { Loaded, NotFound, Failed };

struct LoadResult {
    LoadStatus status = LoadStatus::Failed;
    std::string message;   // the class library's text: "Stream read error", "Invalid stream format", ...
    std::string detail;    // what exactly was wrong, for diagnosis
    bool ok() const { return status == LoadStatus::Loaded; }
};

struct SaveResult {
    bool ok = false;
    std::string message;   // "Cannot create file <path>" and the reason
};

// Hooks the window sets so a load can update its controls (skin, lock menu
// item, serial port list). They run only after a load succeeded.
struct ProjectFileHooks {
    std::function<void(std::int32_t itemIndex)> skinLoaded;
    std::function<void(std::int32_t lockAreas)> lockAreasLoaded;
    // The closing step: select the saved serial port of screen 1 (only when
    // screen 1 is not a LAN screen).
    std::function<void(const std::string& comPort)> selectSavedPort;
};
ProjectFileHooks& projectFileHooks();

// The open project's file (ProjectFileName, and ProjectDir its folder) set
// to path while a project is loaded or saved under it; put back as it was
// when the scope ends without keep(), so a load or save that fails leaves
// the project with the file it had.
class ProjectFileSwitch {
public:
    explicit ProjectFileSwitch(const std::string& path);
    ~ProjectFileSwitch();
    ProjectFileSwitch(const ProjectFileSwitch&) = delete;
    ProjectFileSwitch& operator=(const ProjectFileSwitch&) = delete;
    void keep() { kept_ = true; }

private:
    std::string previousName_, previousDir_;
    bool kept_ = false;
};

// The globals a load replaces (screens, program tree, skin, lock, language,
// toolbar, card series, current screen and program), taken out of the
// program when made, so the globals start empty, and put back when the
// scope ends unless keepNew() was called: a read into the globals that
// fails, or one that was only a look at a file, leaves the open project
// as it was.
class SetAsideProject {
public:
    SetAsideProject();
    ~SetAsideProject();
    SetAsideProject(const SetAsideProject&) = delete;
    SetAsideProject& operator=(const SetAsideProject&) = delete;
    // What the globals hold now stays; the set-aside project is dropped.
    void keepNew() { keepNew_ = true; }
    // The screens set aside, for a load that keeps the new project to take
    // their records.
    std::vector<TxianshipingProp>& replacedScreens() { return screens_; }

private:
    std::vector<TxianshipingProp> screens_;
    qm::ProgramTree tree_;
    std::int32_t screenCount_, skinItemIndex_, lockAreas_, uiLanguage_, toolbarShown_, cardSeries_, curScreenNo_,
        curProgramNo_;
    bool keepNew_ = false;
};

// Writes the whole project to path (see SaveAsMode for where it lands).
SaveResult SaveProjectfile(const std::string& path);
// While one lives, SaveProjectfile makes the file's bytes from the globals
// as before but leaves writing them (aside, flushed, renamed) to a thread of
// its own and reports success at once; finish() waits for the writing and
// tells how it went. A command that saves and then works on for a while
// (the download generates the card's data) overlaps the disk's wait with its
// work; it must call finish() before it relies on the file, and still
// refuses to go on when the save failed. The destructor waits too, so no
// write outlives the scope.
class BackgroundProjectSave {
public:
    BackgroundProjectSave();
    ~BackgroundProjectSave();
    BackgroundProjectSave(const BackgroundProjectSave&) = delete;
    BackgroundProjectSave& operator=(const BackgroundProjectSave&) = delete;

    // The outcome of the saves made in the scope so far (the first that
    // failed; success when none was made).
    SaveResult finish();
    // Starts writing `bytes` to `target`, after any write started before.
    void start(std::filesystem::path target, std::string bytes);

private:
    BackgroundProjectSave* previous_;
    std::future<SaveResult> pending_;
    SaveResult failed_{true, {}};
};

// Replaces the project by the file's content; on failure nothing changes.
LoadResult LoadProjectfile(const std::string& path);

// The pure halves, for tools and tests. serializeProject writes the current
// globals' project; parseProjectInto reads bytes into the globals, keeping
// the previous project when it fails.
std::string serializeProject();
// Area a (1-based, within the slots) of a program as the project file
// stores it: every stored field of the area, for comparing two states.
std::string storedAreaBytes(const TjiemuProp& program, int a);
// The longest text a project file may hold (GBK bytes). No area uses more:
// a text, clock or colourful-text area shows its text in a strip or pages
// of at most 1,048,576 dots on the card, a character takes at least one of
// them and at most two bytes; names, fonts, dates and file names are far
// shorter. A longer one is refused as the file is read, before it is kept.
inline constexpr std::size_t kMaxStoredTextBytes = std::size_t{2} << 20;
// A lower bound on the bytes of one screen block (refuses impossible counts).
extern const std::size_t kMinScreenBlockBytes;
LoadResult parseProjectInto(std::span<const std::uint8_t> bytes);

// Where a load takes a project file's bytes from, a piece at a time (the
// file itself; in tests, a source that can tell what the load asked of it).
class ProjectByteSource {
public:
    virtual ~ProjectByteSource() = default;
    // The bytes the source holds in all.
    virtual std::uint64_t size() const = 0;
    // Up to n bytes into `to`: how many came, 0 at the end, negative when
    // the read failed.
    virtual std::ptrdiff_t read(std::uint8_t* to, std::size_t n) = 0;
};
// As parseProjectInto, reading the bytes as it goes: what the load holds
// follows what it has read and made, and a file is refused at the first
// item no project holds, however large the file.
LoadResult parseProjectFrom(ProjectByteSource& source);
