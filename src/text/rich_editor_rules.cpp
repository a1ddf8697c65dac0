#include "text/rich_editor_rules.h"

#include <algorithm>
#include <system_error>

#include "model/globals.h"
#include "model/stored_names.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/file_names.h"
#include "platform/gbk.h"

namespace fs = std::filesystem;

namespace richtext {

const char kDocumentFilter[] = "VmLedInfo Format Files (*.vmf)|*.vmf|Word Format Files(*.rtf)|*.rtf";

bool hasNoDocument(const std::string& areaFileGbk)
{
    return areaFileGbk.empty() || qm::paths::isPlaceholder(areaFileGbk);
}

std::string defaultDocumentName()
{
    const std::string nameGbk = qm::cleanStoredName(CurAreaName) + "-" + std::to_string(CurScreenNo - 1) + "-"
                                + std::to_string(CurProgramNo) + "-" + std::to_string(CurAreaNo) + ".vmf";
    return "Documents/" + nameGbk;
}

fs::path templateDocumentPath()
{
    return qm::paths::findCaseInsensitive(fs::path(DocumentsDir) / "VMUntitled.vmf");
}

bool canHoldDocument(const fs::path& host)
{
    const auto documentName = [](const fs::path& p) {
        std::string ext = p.extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
        return ext == ".vmf" || ext == ".rtf";
    };
    if (host.empty() || !documentName(host))
        return false;
    std::error_code ec;
    const fs::file_status status = fs::status(host, ec);
    if (status.type() == fs::file_type::not_found)
        return documentName(fs::weakly_canonical(host, ec));
    if (ec || !fs::is_regular_file(status))
        return false;
    return documentName(fs::canonical(host, ec)) && !ec;
}

std::string areaSizeText(int areaWidth, int areaHeight)
{
    return SAreaSize + std::to_string(areaHeight) + "*" + std::to_string(areaWidth);
}

std::vector<int> pageLineRows(int imageHeight, int innerHeight)
{
    std::vector<int> rows;
    if (innerHeight < 1) {
        rows.push_back(-1);
        return rows;
    }
    for (int k = 1; k <= imageHeight / innerHeight; ++k)
        rows.push_back(k * innerHeight - 1);
    return rows;
}

int zoomFactor(int item)
{
    static constexpr int kFactors[] = {1, 3, 4, 5};
    return item >= 0 && item < 4 ? kFactors[item] : 0;
}

std::string withFilterExtension(const std::string& path, int filterIndex)
{
    return qm::withDefaultExt(path, filterIndex == 2 ? "rtf" : "vmf");
}

EditorCaptions basicCaptions(int uiLanguage)
{
    if (uiLanguage == 3)
        return {"Edit", "Line", "down"};
    if (uiLanguage == 1)
        return {qm::gbk::fromUtf8("基本图文编辑"), qm::gbk::fromUtf8("行距"), qm::gbk::fromUtf8("下移")};
    return {qm::gbk::fromUtf8("基本圖文編輯"), qm::gbk::fromUtf8("行距"), qm::gbk::fromUtf8("下移")};
}

} // namespace richtext
