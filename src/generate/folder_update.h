#pragma once
// Files of one save that replace their previous versions in a folder
// together, or not at all: the export files of one "保存" on a USB disk.
//
// The files are first written into a fresh folder beside the target folder
// (on the same disk, with a name no other save uses). Only when every one
// is complete and flushed are they moved in: a target folder that does not
// exist yet is the fresh folder renamed, one step; into an existing folder
// each file moves in after its previous version was moved aside, and a move
// that fails puts back every file moved before it. A save that fails leaves
// the disk as it found it: no new folder, no partial file, the previous
// files in place. Other files of the target folder are never touched.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qm::generate {

class FolderUpdate {
public:
    explicit FolderUpdate(std::filesystem::path folder);
    ~FolderUpdate();   // removes what an update left uncommitted
    FolderUpdate(const FolderUpdate&) = delete;
    FolderUpdate& operator=(const FolderUpdate&) = delete;

    // Creates the fresh folder; false with the failure set.
    bool begin();
    // Where the files of this save are written (by name, no sub-folders).
    const std::filesystem::path& staging() const { return staging_; }
    const std::filesystem::path& folder() const { return folder_; }
    // Writes one file into the fresh folder, flushed; false with the failure set.
    bool write(const std::string& name, std::string_view bytes);
    // Moves every file of the fresh folder in; false with the failure set
    // and the target folder as it was.
    bool commit();
    // The files committed, in the target folder, by name.
    std::vector<std::filesystem::path> committed() const;

    // GBK; empty while nothing failed.
    const std::string& failure() const { return failure_; }
    // Records a failure of a file written by someone else into staging():
    // named as its place in the target folder.
    void fail(const std::string& name, int error);

private:
    void discard();

    std::filesystem::path folder_, staging_;
    std::vector<std::string> names_;   // committed, sorted
    std::string failure_;
    bool begun_ = false;
};

} // namespace qm::generate
