#include "image/pn_export.h"

#include <cstdio>
#include <string_view>
#include <system_error>

#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"

namespace qm::image {
namespace {

class SavingDataOut : public PnDataOut {
public:
    explicit SavingDataOut(qm::paths::SavingFile& file) : file_(file) {}
    bool write(std::span<const std::uint8_t> bytes, std::string* why) override
    {
        if (file_.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
            return true;
        *why = qm::gbk::fromUtf8(file_.error());
        return false;
    }

private:
    qm::paths::SavingFile& file_;
};

} // namespace

std::string pnExportStem(std::int32_t cardAddress)
{
    char text[32];
    std::snprintf(text, sizeof text, "PQ%03lld", static_cast<long long>(cardAddress) + 1);
    return text;
}

PnExport PN_transdata_usb(const TxianshipingProp& screen, int screenIndex, const std::filesystem::path& velmoFolder,
                          PictureSource& pictures, PnMediaSource& media, const std::function<void()>& programDone)
{
    PnExport done;
    if (screen.ProgramCount < 1)
        return done;
    std::error_code ec;
    std::filesystem::create_directories(velmoFolder, ec);
    if (ec) {
        done.error = qm::gbk::fromUtf8("无法创建文件夹 " + velmoFolder.string() + ": " + ec.message());
        return done;
    }
    const std::string stem = pnExportStem(screen.CardAddress);
    const std::filesystem::path dataPath = velmoFolder / (stem + ".vm");
    const std::filesystem::path propertyPath = velmoFolder / (stem + ".vmp");

    qm::paths::SavingFile dataFile(dataPath);
    if (!dataFile.ok()) {
        done.error = qm::gbk::fromUtf8(dataFile.error());
        return done;
    }
    SavingDataOut out(dataFile);
    done.image = buildPnImage(screen, screenIndex, pictures, media, out, 1024, programDone);
    if (!done.image.ok()) {
        done.error = done.image.error;
        return done;   // the temporary data file goes with dataFile
    }
    qm::paths::SavingFile propertyFile(propertyPath);
    const auto& bytes = done.image.property.ImageBuf;
    if (!propertyFile.ok() ||
        !propertyFile.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        done.error = qm::gbk::fromUtf8(propertyFile.error());
        return done;
    }
    // The data file first: a property file never names data that is not there.
    if (!dataFile.commit()) {
        done.error = qm::gbk::fromUtf8(dataFile.error());
        return done;
    }
    if (!propertyFile.commit()) {
        done.error = qm::gbk::fromUtf8(propertyFile.error());
        return done;
    }
    done.dataFile = dataPath;
    done.propertyFile = propertyPath;
    return done;
}

std::string pnExportStatusText(const PnExport& done)
{
    if (!done.ok())
        return qm::gbk::fromUtf8("节目信息导入失败：") + done.error;
    if (done.completedWithErrors())
        return qm::gbk::fromUtf8("节目信息导入完成，但有错误：") + done.image.mediaErrors.front();
    return SImportDone;
}

} // namespace qm::image
