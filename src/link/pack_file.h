#pragma once
// The pack file of a screen group ("<group>.VMDATA" in the DATA folder): the
// datagrams of one whole download, recorded once and replayed to every
// target of the group. All integers are 32-bit little-endian:
//
//   L, the project path (L bytes), a reserved 0, the program count,
//   the download-start record, D (data pages), D x 16 data-page records,
//   (program count + 1) div 2 program-table records,
//
// where a record is its length (278) and one ClassicLanDatagram as the
// sender would have sent it. The reader checks every value against the
// limits a recording can produce and the file's size before anything is
// used, and reports why it refused a file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/classic_frames.h"
#include "link/generated_download.h"
#include "model/records.h"

namespace qm::link {

class LinkSession;

inline constexpr std::int32_t kPackRecordLength = 278;
inline constexpr std::size_t kPackRecordBytes = 4 + kClassicLanDatagramSize;   // 282
inline constexpr std::int32_t kPackMaxPathBytes = 4096;
inline constexpr std::int32_t kPackMaxPrograms = 128;
inline constexpr std::int32_t kPackMaxDataPages = 1152;   // the whole flash image
inline constexpr int kPackRecordsPerPage = 16;

struct PackContents {
    std::string projectPath;   // the bytes as stored (GBK)
    std::int32_t programCount = 0;
    std::int32_t dataPages = 0;
    // Every datagram in file order, 278 bytes each: the download start,
    // the data pages, the program table.
    std::vector<std::uint8_t> datagrams;

    int dataRecords() const { return dataPages * kPackRecordsPerPage; }
    int tableRecords() const { return (programCount + 1) / 2; }
    int recordCount() const { return 1 + dataRecords() + tableRecords(); }
    ClassicLanDatagram datagram(int index) const;   // 0: the download start
};

struct PackReadResult {
    std::optional<PackContents> pack;
    std::string error;   // why the file was refused (ASCII)
};

// Reads a pack from memory, every value checked before use.
PackReadResult parsePack(std::span<const std::uint8_t> bytes);
// Reads a pack file (at most the size the largest pack can have).
PackReadResult readPackFile(const std::filesystem::path& path);

// The bytes before the first record: L, the path, the reserved 0 and the
// program count.
std::vector<std::uint8_t> packHeader(const std::string& projectPath, std::int32_t programCount);
// A pack's exact size for the given path length, program count and pages.
std::uint64_t packSize(std::size_t pathBytes, std::int32_t programCount, std::int32_t dataPages);

// The pack file of a group: "<name>.VMDATA" in the data root's DATA folder.
// The name (GBK) is made safe for a file name first, and a leading "." of it
// becomes "_", so no group's pack is a hidden file. A name that changed
// keeps the bytes that stand where it now has "_", in hexadecimal after "~"
// (".x": "_x~2E.VMDATA", "a<TAB>_": "a__~095F.VMDATA"), so it does not take the
// pack of the name it became ("_x"). Only a name typed as such a file's
// ("_x~2E") can still meet one: see groupPackFiles.
std::filesystem::path packFilePath(const std::string& groupName);

// Records the generated download of `screen` into a pack at `path` through
// the session's pack diversion: the senders build every datagram as for the
// LAN road and append it to the pack instead of sending it (nothing goes on
// any line, whatever the screen's road and whether cards were found). The
// file is written aside and takes its name only when complete. Returns the
// failure (ASCII), empty when the pack is written.
std::string recordPack(LinkSession& session, const std::filesystem::path& path, const std::string& projectPath,
                       const TxianshipingProp& screen, const GeneratedDownload& generated);

} // namespace qm::link
