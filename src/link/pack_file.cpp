/*
 * Saves a generated download as a pack file and reads such a file back into datagrams. The layout
 * is path length, path, a zero, program count, one start record, page count, data-page records and
 * table records, with each integer stored as four bytes, low byte first. recordPack() lets the
 * ordinary senders run while the session points at a memory stream, then writes the result to
 * disk; readPackFile() loads a file and parsePack() takes it apart. Both directions hold the byte
 * count against packSize(), so a layout change must be made there, in the writer and in the parser
 * together.
 */
#include "link/pack_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "link/classic_senders.h"
#include "link/download_frames.h"
#include "link/link_session.h"
#include "model/stored_names.h"
#include "platform/data_root.h"
#include "platform/gbk.h"

namespace qm::link {
namespace {

// Shifting makes the byte order independent of the machine: 300 becomes 2C 01 00 00.
void putInt32(std::vector<std::uint8_t>& out, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

// Reads forward through the file's bytes and never past their end.
class PackReader {
public:
    // Only a view is kept, so the bytes must outlive the reader.
    explicit PackReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t left() const { return bytes_.size() - at_; }

    // With fewer than four bytes left it returns false and leaves both v and the position
    // untouched.
    bool int32(std::int32_t& v)
    {
        if (left() < 4)
            return false;
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<std::uint32_t>(bytes_[at_ + static_cast<std::size_t>(i)]) << (8 * i);
        at_ += 4;
        v = static_cast<std::int32_t>(u);
        return true;
    }

    // Precondition: n is at most left(). The callers test that first, because subspan() does not.
    std::span<const std::uint8_t> take(std::size_t n)
    {
        const std::span<const std::uint8_t> s = bytes_.subspan(at_, n);
        at_ += n;
        return s;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

PackReadResult refuse(std::string why)
{
    PackReadResult r;
    r.error = std::move(why);
    return r;
}

// Reads `count` records, each its length (278) and the datagram.
bool readRecords(PackReader& in, int count, std::vector<std::uint8_t>& out, std::string& why, const char* what)
{
    // Only the datagrams are appended, without their length fields, so `out` stays an array of
    // equal blocks that datagram() can index by multiplication. A failure may leave earlier
    // records in `out`; parsePack() then drops the whole pack.
    for (int i = 0; i < count; ++i) {
        std::int32_t length = 0;
        if (!in.int32(length)) {
            why = std::string("the file ends inside the ") + what;
            return false;
        }
        if (length != kPackRecordLength) {
            why = std::string("a record of the ") + what + " has length " + std::to_string(length) + ", not 278";
            return false;
        }
        if (in.left() < kClassicLanDatagramSize) {
            why = std::string("the file ends inside the ") + what;
            return false;
        }
        const auto d = in.take(kClassicLanDatagramSize);
        out.insert(out.end(), d.begin(), d.end());
    }
    return true;
}

} // namespace

// An index outside the stored records yields a datagram of zeros, not an error.
ClassicLanDatagram PackContents::datagram(int index) const
{
    ClassicLanDatagram d{};
    const std::size_t from = static_cast<std::size_t>(std::max(index, 0)) * kClassicLanDatagramSize;
    if (index >= 0 && from + kClassicLanDatagramSize <= datagrams.size())
        std::copy_n(datagrams.begin() + static_cast<std::ptrdiff_t>(from), kClassicLanDatagramSize, d.begin());
    return d;
}

std::uint64_t packSize(std::size_t pathBytes, std::int32_t programCount, std::int32_t dataPages)
{
    // One start record, the records of the pages, and one table record for two programs, rounded
    // up: 3 programs take (3 + 1) / 2 = 2 records. Negative counts are taken as 0.
    const std::uint64_t records = 1 + std::uint64_t(std::max(dataPages, 0)) * kPackRecordsPerPage +
                                  std::uint64_t((std::max(programCount, 0) + 1) / 2);
    // The 16 bytes are the four integers outside the records: path length, zero, program count and
    // page count.
    return 16 + std::uint64_t(pathBytes) + records * kPackRecordBytes;
}

PackReadResult parsePack(std::span<const std::uint8_t> bytes)
{
    PackReader in(bytes);
    std::int32_t pathLength = 0;
    if (!in.int32(pathLength))
        return refuse("the file is too short for a pack");
    // The sign must be tested before the cast to size_t below, where a negative length would
    // become huge.
    if (pathLength < 0 || pathLength > kPackMaxPathBytes)
        return refuse("project path length " + std::to_string(pathLength) + " outside 0..4096");
    if (in.left() < static_cast<std::size_t>(pathLength))
        return refuse("the file ends inside the project path");
    PackContents pack;
    const auto path = in.take(static_cast<std::size_t>(pathLength));
    pack.projectPath.assign(path.begin(), path.end());
    // Read only to step over the field; its value is not checked.
    std::int32_t reserved = 0;
    if (!in.int32(reserved) || !in.int32(pack.programCount))
        return refuse("the file ends before the program count");
    if (pack.programCount < 0 || pack.programCount > kPackMaxPrograms)
        return refuse("program count " + std::to_string(pack.programCount) + " outside 0..128");

    std::string why;
    // The start record has to be read before the page count, which stands behind it in the file.
    pack.datagrams.reserve(kClassicLanDatagramSize);
    if (!readRecords(in, 1, pack.datagrams, why, "download-start record"))
        return refuse(why);
    if (!in.int32(pack.dataPages))
        return refuse("the file ends before the page count");
    if (pack.dataPages < 0 || pack.dataPages > kPackMaxDataPages)
        return refuse("page count " + std::to_string(pack.dataPages) + " outside 0..1152");
    // The counts fix the size: a file of another size was cut short or
    // holds something else, and none of it is used.
    const std::uint64_t expected = packSize(static_cast<std::size_t>(pathLength), pack.programCount, pack.dataPages);
    if (expected != bytes.size())
        return refuse("the file has " + std::to_string(bytes.size()) + " bytes where its counts give " +
                      std::to_string(expected));
    // Reserving waits until the counts have been matched with the real size, so a false count
    // cannot ask for memory.
    pack.datagrams.reserve(static_cast<std::size_t>(pack.recordCount()) * kClassicLanDatagramSize);
    if (!readRecords(in, pack.dataRecords(), pack.datagrams, why, "data pages") ||
        !readRecords(in, pack.tableRecords(), pack.datagrams, why, "program table"))
        return refuse(why);
    PackReadResult r;
    r.pack = std::move(pack);
    return r;
}

PackReadResult readPackFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return refuse("cannot open " + path.string());
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    const std::uint64_t largest = packSize(kPackMaxPathBytes, kPackMaxPrograms, kPackMaxDataPages);
    // tellg() gives -1 on failure, which must be caught before the value is cast to unsigned.
    if (size < 0)
        return refuse("cannot read " + path.string());
    if (static_cast<std::uint64_t>(size) > largest)
        return refuse("the file is larger than any pack (" + std::to_string(size) + " bytes)");
    in.seekg(0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // An empty file skips the read and is refused by parsePack() as too short.
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        return refuse("cannot read " + path.string());
    return parsePack(bytes);
}

std::vector<std::uint8_t> packHeader(const std::string& projectPath, std::int32_t programCount)
{
    std::vector<std::uint8_t> out;
    // Three integers of four bytes plus the path. The page count is not part of the header;
    // recordPack() writes it after the start record.
    out.reserve(12 + projectPath.size());
    putInt32(out, static_cast<std::int32_t>(projectPath.size()));
    out.insert(out.end(), projectPath.begin(), projectPath.end());
    putInt32(out, 0);
    putInt32(out, programCount);
    return out;
}

std::filesystem::path packFilePath(const std::string& groupName)
{
    std::string name = qm::cleanFileName(groupName);
    // This replacement comes before the comparison below, so it counts as a change and gets a
    // suffix: ".x" becomes "_x~2E", while a group really named "_x" keeps its plain name.
    if (!name.empty() && name.front() == '.')
        name.front() = '_';
    // The cleaning puts "_" in place of a byte, byte for byte: a name it
    // changed could be another group's (".x" and "_x"). Such a name takes
    // the bytes that stand where it now has "_", in hexadecimal, after a
    // "~", from which the group's own name can be told again.
    if (name != groupName && name.size() == groupName.size()) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        std::string replaced;
        // An underscore that was already in the name is listed too, as 5F, so the pairs match the
        // underscores one to one: ".a_b" gives "_a_b~2E5F". Equal lengths are required because
        // both names are read at the same position.
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (name[i] != '_')
                continue;
            const auto byte = static_cast<unsigned char>(groupName[i]);
            replaced += kHex[byte >> 4];
            replaced += kHex[byte & 0x0F];
        }
        name += '~' + replaced;
    }
    return qm::paths::packDir() / (qm::gbk::toUtf8(name) + ".VMDATA");
}

// Returns an empty string on success and otherwise the reason. The checks up to the table count
// run before the session is touched, and the file is written only once the whole pack is complete
// in memory.
std::string recordPack(LinkSession& session, const std::filesystem::path& path, const std::string& projectPath,
                       const TxianshipingProp& screen, const GeneratedDownload& generated)
{
    if (!generated.ok())
        return "the download was not generated";
    if (session.busy())
        return "the link is busy";
    if (projectPath.size() > static_cast<std::size_t>(kPackMaxPathBytes))
        return "the project path is longer than 4096 bytes";
    const ClassicDownloadFrames frames = downloadFrames(generated);
    const std::int32_t pages = frames.dataFrames / kFramesPerPage;
    const std::int32_t programs = screen.ProgramCount;
    if (programs < 0 || programs > kPackMaxPrograms || pages > kPackMaxDataPages)
        return "the download does not fit a pack";
    // The same rounding as in packSize(): 5 programs need 3 table frames.
    if (frames.tableFrames != (programs + 1) / 2)
        return "the program table does not match the program count";

    // The records are gathered in memory (at most 5 MB) and written aside.
    std::ostringstream records;
    struct Diversion {
        LinkSession& s;
        Diversion(LinkSession& session, std::ostream& out) : s(session)
        {
            s.PackMode = 9;
            s.PackStream = &out;
        }
        // Restoring in the destructor covers each early return below; otherwise the session would
        // stay diverted and keep a pointer to a stream that no longer exists.
        ~Diversion()
        {
            s.PackMode = 0;
            s.PackStream = nullptr;
        }
    };
    const auto header = packHeader(projectPath, programs);
    records.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    {
        // The inner block ends the diversion before the stream's contents are moved out.
        Diversion divert(session, records);
        ClassicFrame start{};
        // The first generated frame is the download-start frame, sent by itself because the page
        // count must follow it.
        std::copy_n(frames.frames.begin(), kClassicFrameSize, start.begin());
        const LinkResult r =
            sendClassicFrame(session, start, screen, roadOptions(session.timings(), RoadKind::Command));
        if (!r.ok())
            return "the download-start record was not written";
        // Written straight to the stream, as it is a bare integer and not a record with a length.
        std::vector<std::uint8_t> count;
        putInt32(count, pages);
        records.write(reinterpret_cast<const char*>(count.data()), 4);
        if (sendDownloadDataFrames(session, screen, frames, {}) != frames.dataFrames)
            return "the data-page records were not all written";
        // The table sender reports every frame of the table as written.
        if (frames.tableFrames > 0 && !sendDownloadTable(session, screen, frames, {}))
            return "the program-table records were not all written";
    }
    const std::string bytes = std::move(records).str();
    // The stream state and the exact size reveal a short write that the senders did not report,
    // such as one in the table.
    if (!records || bytes.size() != packSize(projectPath.size(), programs, pages))
        return "the pack was not complete";
    std::error_code ec;
    // The error code is not looked at: if the folder could not be made, the write below fails and
    // gives the reason.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::string why;
    if (!qm::paths::writeFileAtomically(path, bytes, &why))
        return "cannot write " + path.string() + ": " + why;
    return {};
}

} // namespace qm::link
