/*
 * Lists the volumes a user can pick from and sorts each into a kind. mountedDrives takes its list
 * from the function held in source(), or from systemDrives when none is set, and puts it in order;
 * removableDrives filters that ordered list. systemDrives asks driveKindOf for each kind, while a
 * replacement source fills in the kinds itself.
 */
#include "platform/drives.h"

#include <QStorageInfo>

#include <algorithm>
#include <fstream>

namespace qm::drives {
namespace {

std::function<std::vector<Drive>()>& source()
{
    static std::function<std::vector<Drive>()> s;
    return s;
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    // A text shorter than the prefix compares unequal, so "/dev" against "/dev/" gives false
    // without a length check.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The block device's "removable" flag, for a partition its disk's.
bool removableDevice(const std::string& device)
{
    if (!startsWith(device, "/dev/"))
        return false;
    const std::filesystem::path name = std::filesystem::path(device).filename();
    std::error_code ec;
    // The class entry is a link; resolved, a partition's folder lies inside its disk's, as in
    // .../block/sdb/sdb1, which lets the loop below climb from one to the other.
    std::filesystem::path sys = std::filesystem::canonical("/sys/class/block" / name, ec);
    if (ec)
        return false;
    // A whole disk answers in the first round. For sdb1, which has no flag of its own, the second
    // round reads sdb/removable.
    for (int up = 0; up < 2 && !sys.empty(); ++up, sys = sys.parent_path()) {
        std::ifstream flag(sys / "removable");
        char c = '0';
        if (flag >> c)
            return c == '1';
    }
    return false;
}

std::vector<Drive> systemDrives()
{
    std::vector<Drive> out;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady())
            continue;
        Drive d;
        d.root = v.rootPath().toStdString();
        d.label = v.name().toStdString();
        d.kind = driveKindOf(v.fileSystemType().toStdString(), v.device().toStdString(), d.root);
        out.push_back(std::move(d));
    }
    return out;
}

} // namespace

std::string DriveTypeName(DriveKind kind)
{
    switch (kind) {
    case DriveKind::Removable:
        return "可移动驱动器";
    case DriveKind::Fixed:
        return "固定驱动器";
    case DriveKind::Remote:
        return "网络驱动器";
    case DriveKind::CdRom:
        return "CD-ROM驱动器";
    case DriveKind::Ram:
        return "虚拟驱动器";
    case DriveKind::Invalid:
        break;
    }
    return "驱动器无效";
}

DriveKind driveKindOf(const std::string& fsType, const std::string& device, const std::filesystem::path& root)
{
    static const char* const remote[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "9p", "afs"};
    // The type is tested before the mount point, so an iso9660 disc under /media is CdRom, not
    // Removable, and removableDrives leaves it out.
    if (std::find(std::begin(remote), std::end(remote), fsType) != std::end(remote))
        return DriveKind::Remote;
    if (fsType == "iso9660" || fsType == "udf")
        return DriveKind::CdRom;
    if (fsType == "tmpfs" || fsType == "ramfs")
        return DriveKind::Ram;
    const std::string r = root.string();
    if (startsWith(r, "/media/") || startsWith(r, "/run/media/") || removableDevice(device))
        return DriveKind::Removable;
    return DriveKind::Fixed;
}

std::vector<Drive> mountedDrives()
{
    std::vector<Drive> all = source() ? source()() : systemDrives();
    // Fixed "/", removable "/media/b" and "/media/a" come out as "/media/a", "/media/b", "/".
    // Entries equal in kind and root keep the source's order.
    std::stable_sort(all.begin(), all.end(), [](const Drive& a, const Drive& b) {
        const bool ra = a.kind == DriveKind::Removable, rb = b.kind == DriveKind::Removable;
        if (ra != rb)
            return ra;
        return a.root < b.root;
    });
    return all;
}

std::vector<Drive> removableDrives()
{
    std::vector<Drive> all = mountedDrives();
    std::erase_if(all, [](const Drive& d) { return d.kind != DriveKind::Removable; });
    return all;
}

void setDriveSource(std::function<std::vector<Drive>()> source_)
{
    source() = std::move(source_);
}

} // namespace qm::drives
