/*
 * Writes the programs of a screen as a data file and a property file, and words the outcome for
 * the operator. PN_transdata_usb streams the data to disk through SavingDataOut while the image is
 * being built, then writes the property block from memory. Both files are committed only after
 * every write has succeeded, data first. A failure comes back in the PnExport result, which
 * pnExportStatusText turns into one line of text.
 */
#include "image/pn_export.h"

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "model/vocabulary.h"
#include "platform/content_digest.h"
#include "platform/data_root.h"
#include "platform/gbk.h"

namespace qm::image {
namespace {

// Passes the image builder's output on to a saving file and keeps a running digest of it. It holds
// only a reference, so the file must outlive it.
class SavingDataOut : public PnDataOut {
public:
    explicit SavingDataOut(qm::paths::SavingFile& file) : file_(file) {}
    bool write(std::span<const std::uint8_t> bytes, std::string* why) override
    {
        // Added before the write, so after a failed write the digest covers bytes that may not be
        // on disk. The export reads it only once both files are committed.
        digest_.add(bytes);
        if (file_.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
            return true;
        *why = qm::gbk::fromUtf8(file_.error());
        return false;
    }
    std::uint64_t digest() const { return digest_.result(); }

private:
    qm::paths::SavingFile& file_;
    qm::ContentDigest digest_;
};

} // namespace

std::string diskErrorReason(int error)
{
    // Several error numbers share one text: a full disk, an exceeded quota and a file over the
    // size limit all read as lack of space.
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return G("磁盘空间不足");
    case EROFS:
        return G("磁盘是只读的");
    case EACCES:
    case EPERM:
        return G("没有写入的权限");
    case ENOENT:
    case ENOTDIR:
        return G("找不到文件夹");
    case EIO:
    case ENODEV:
    case ENXIO:
        return G("磁盘无法读写，可能已经拔出");
    case ENAMETOOLONG:
        return G("文件名太长");
    case EISDIR:
        return G("同名的文件夹挡住了文件");
    default:
        // An error without its own text keeps its number in the message.
        return G("写入出错(错误号") + std::to_string(error) + ")";
    }
}

std::string writeFailureText(const std::filesystem::path& file, int error)
{
    return qm::gbk::fromUtf8("无法写入文件 " + file.string() + "：") + diskErrorReason(error);
}

std::string pnExportStem(std::int32_t cardAddress)
{
    char text[32];
    // The number is the card address plus one, padded to three digits: address 0 gives PQ001 and
    // 11 gives PQ012, while 999 gives PQ1000. Widening before the addition keeps the largest
    // address from overflowing.
    std::snprintf(text, sizeof text, "PQ%03lld", static_cast<long long>(cardAddress) + 1);
    return text;
}

PnExport PN_transdata_usb(const TxianshipingProp& screen, int screenIndex, const std::filesystem::path& velmoFolder,
                          PictureSource& pictures, PnMediaSource& media, const PnDataProgress& progress)
{
    PnExport done;
    // Without programs the default result is returned before any folder or file is created.
    if (screen.ProgramCount < 1)
        return done;
    std::error_code ec;
    std::filesystem::create_directories(velmoFolder, ec);
    if (ec) {
        done.error = qm::gbk::fromUtf8("无法创建文件夹 " + velmoFolder.string() + "：") + diskErrorReason(ec.value());
        return done;
    }
    const std::string stem = pnExportStem(screen.CardAddress);
    const std::filesystem::path dataPath = velmoFolder / (stem + ".vm");
    const std::filesystem::path propertyPath = velmoFolder / (stem + ".vmp");
    // A file that could not be written is named in the operator's words.
    const auto failed = [&done](const std::filesystem::path& path, const qm::paths::SavingFile& file) {
        done.failedName = path.filename().string();
        // Falls back to EIO when the file reports no error number, so a failed file never carries
        // error 0.
        done.failedError = file.errorNumber() != 0 ? file.errorNumber() : EIO;
        done.error = writeFailureText(path, done.failedError);
        return done;
    };

    qm::paths::SavingFile dataFile(dataPath);
    if (!dataFile.ok())
        return failed(dataPath, dataFile);
    SavingDataOut out(dataFile);
    done.image = buildPnImage(screen, screenIndex, pictures, media, out, 1024, progress);
    if (!done.image.ok()) {
        // A failed build may come from a failed write. The file's own error is tested first
        // because it names the file and the disk's reason; otherwise the builder's message is
        // used.
        if (dataFile.errorNumber() != 0)
            return failed(dataPath, dataFile);
        done.error = done.image.error;
        return done;   // the temporary data file goes with dataFile
    }
    qm::paths::SavingFile propertyFile(propertyPath);
    const auto& bytes = done.image.property.ImageBuf;
    if (!propertyFile.ok() ||
        !propertyFile.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        return failed(propertyPath, propertyFile);
    // The data file first: a property file never names data that is not there.
    if (!dataFile.commit())
        return failed(dataPath, dataFile);
    if (!propertyFile.commit())
        return failed(propertyPath, propertyFile);
    // The paths and the digest are filled in only after both commits, so a failed export does not
    // carry them.
    done.dataFile = dataPath;
    done.dataDigest = out.digest();
    done.propertyFile = propertyPath;
    return done;
}

std::string pnProgramStepText(const std::string& word, int program)
{
    return word + ":" + std::to_string(program);
}

std::string pnWrittenText(std::int64_t written)
{
    // Whole kilobytes, rounded down: 1536 bytes show as 1KByte and anything below 1024 as 0KByte.
    return std::to_string(written / 1024) + "KByte";
}

// Failure is tested first, then completion with media errors, of which only the first is shown.
std::string pnExportStatusText(const PnExport& done)
{
    if (!done.ok())
        return qm::gbk::fromUtf8("节目信息导入失败：") + done.error;
    if (done.completedWithErrors())
        return qm::gbk::fromUtf8("节目信息导入完成，但有错误：") + done.image.mediaErrors.front();
    return SImportDone;
}

} // namespace qm::image
