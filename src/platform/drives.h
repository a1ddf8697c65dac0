#pragma once
// The drives the USB export can write to: the mounted volumes, each with
// its root folder, a label and its kind (removable, fixed, network, CD-ROM,
// RAM disk). The list the window shows comes through one replaceable
// source, so tests offer temporary folders as volumes.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qm::drives {

enum class DriveKind { Removable, Fixed, Remote, CdRom, Ram, Invalid };

struct Drive {
    std::filesystem::path root;   // the mount point (native)
    std::string label;            // UTF-8; the volume's name, may be empty
    DriveKind kind = DriveKind::Fixed;
};

// The word the drive list shows for a kind ("可移动驱动器", "固定驱动器", ...), UTF-8.
std::string DriveTypeName(DriveKind kind);

// The kind of a file system type and block device as the system reports
// them: removable when the device's "removable" flag is set or the volume
// is mounted under /media or /run/media; network file systems remote;
// iso9660 and udf CD-ROM; tmpfs and ramfs RAM disks.
DriveKind driveKindOf(const std::string& fsType, const std::string& device, const std::filesystem::path& root);

// Every mounted volume that is ready, removable ones first, each group in
// the order of its root path.
std::vector<Drive> mountedDrives();
// Only the removable ones.
std::vector<Drive> removableDrives();

// Replaces the system's volume list (nullptr: the system's again); the list
// given is sorted as mountedDrives sorts.
void setDriveSource(std::function<std::vector<Drive>()> source);

} // namespace qm::drives
