// The drive list of the USB export: kinds from what the system reports,
// removable volumes first, and a source tests replace.

#include <gtest/gtest.h>

#include "platform/drives.h"

namespace {

using qm::drives::Drive;
using qm::drives::DriveKind;

// The file system type outranks the mount point: cifs under /media is Remote, while vfat under
// /media is Removable.
TEST(Drives, KindFromFileSystemAndMountPoint)
{
    struct Case {
        const char* fs;
        const char* device;
        const char* root;
        DriveKind kind;
    } cases[] = {
        {"vfat", "/dev/nonexistent1", "/media/操作员/U盘", DriveKind::Removable},
        {"exfat", "/dev/nonexistent1", "/run/media/op/KINGSTON", DriveKind::Removable},
        {"ext4", "/dev/nonexistent2", "/", DriveKind::Fixed},
        {"nfs4", "server:/share", "/mnt/共享", DriveKind::Remote},
        {"cifs", "//server/share", "/media/share", DriveKind::Remote},
        {"iso9660", "/dev/sr0", "/media/cdrom", DriveKind::CdRom},
        {"tmpfs", "tmpfs", "/tmp", DriveKind::Ram},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qm::drives::driveKindOf(c.fs, c.device, c.root), c.kind) << c.root;
    EXPECT_EQ(qm::drives::DriveTypeName(DriveKind::Removable), "可移动驱动器");
    EXPECT_EQ(qm::drives::DriveTypeName(DriveKind::Invalid), "驱动器无效");
}

TEST(Drives, RemovableVolumesComeFirst)
{
    // The source puts the fixed root first, so the expected lists can only come from grouping done
    // by mountedDrives and removableDrives. Within a group the source's order is expected: 乙盘
    // before 甲盘, and "/" before "/mnt/网络".
    qm::drives::setDriveSource([] {
        return std::vector<Drive>{{"/", "", DriveKind::Fixed},
                                  {"/media/乙盘", "乙", DriveKind::Removable},
                                  {"/mnt/网络", "", DriveKind::Remote},
                                  {"/media/甲盘", "甲", DriveKind::Removable}};
    });
    // The roots are copied out as strings while the replaced source is in place, so the
    // comparisons can wait until it is gone.
    std::vector<std::string> all, removable;
    for (const Drive& d : qm::drives::mountedDrives())
        all.push_back(d.root.string());
    for (const Drive& d : qm::drives::removableDrives())
        removable.push_back(d.root.string());
    // The source is shared by the whole process. Passing nullptr brings back the system's own
    // list, which the last check needs and later tests would otherwise not see.
    qm::drives::setDriveSource(nullptr);
    EXPECT_EQ(all, (std::vector<std::string>{"/media/乙盘", "/media/甲盘", "/", "/mnt/网络"}));
    EXPECT_EQ(removable, (std::vector<std::string>{"/media/乙盘", "/media/甲盘"}));
    // The system's own list holds at least the root volume.
    EXPECT_FALSE(qm::drives::mountedDrives().empty());
}

} // namespace
