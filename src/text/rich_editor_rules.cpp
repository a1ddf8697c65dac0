/*
 * Names the documents of rich-text areas, copies them when a project needs its own, and answers
 * small questions on paths, captions, page lines and zoom. Stored names stay GBK strings in the
 * area records and become host paths only at the point of disk access. takeOwnDocuments walks the
 * areas, copies files under names from freeDocumentName and rewrites the records. The
 * DocumentCopies it fills is what giveBackOwnDocuments and copiedName work from, so a caller that
 * may have to undo must keep it.
 */
#include "text/rich_editor_rules.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "model/area_kinds.h"
#include "model/globals.h"
#include "model/stored_names.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/file_names.h"
#include "platform/gui/file_bytes.h"
#include "platform/gbk.h"

namespace fs = std::filesystem;

namespace qm::richtext {

// The order of the two filters is relied on by withFilterExtension, where index 2 means RTF.
const char kDocumentFilter[] = "VmLedInfo Format Files (*.vmf)|*.vmf|Word Format Files(*.rtf)|*.rtf";

bool hasNoDocument(const std::string& areaFileGbk)
{
    return areaFileGbk.empty() || qm::paths::isPlaceholder(areaFileGbk);
}

std::string defaultDocumentName()
{
    // Only the screen number is lowered by one: area "A" on screen 1, program 2, area 3 gives
    // "Documents/A-0-2-3.vmf".
    const std::string nameGbk = qm::cleanStoredName(CurAreaName) + "-" + std::to_string(CurScreenNo - 1) + "-"
                                + std::to_string(CurProgramNo) + "-" + std::to_string(CurAreaNo) + ".vmf";
    return freeDocumentName("Documents/" + nameGbk);
}

namespace {

// True when a file (or a link, even a broken one) holds the stored name,
// whatever the letter case, or when that cannot be told.
bool nameTaken(const std::string& storedGbk)
{
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link still counts. On an error the
    // type is none, not not_found, which makes the name taken.
    const fs::file_status status = fs::symlink_status(qm::paths::findCaseInsensitive(qm::paths::fromStored(storedGbk)), ec);
    return status.type() != fs::file_type::not_found;
}

} // namespace

std::string freeDocumentName(const std::string& storedGbk)
{
    if (!nameTaken(storedGbk))
        return storedGbk;
    // Split in UTF-8: a GBK character's second byte may equal a backslash.
    const std::string utf8 = qm::gbk::toUtf8(storedGbk);
    const std::size_t slash = utf8.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = utf8.rfind('.');
    // A dot inside a folder name, or one that begins the file name, starts no extension; the
    // number then goes at the very end. Otherwise "Documents/a.vmf" becomes "Documents/a (2).vmf".
    if (dot == std::string::npos || dot <= nameStart)
        dot = utf8.size();
    const std::string stem = utf8.substr(0, dot);
    const std::string ext = utf8.substr(dot);
    // A folder that cannot be read takes every name: the bound ends the
    // search and the write that follows reports the folder.
    for (int n = 2; n < 100000; ++n) {
        const std::string candidate = qm::gbk::fromUtf8(stem + " (" + std::to_string(n) + ")" + ext);
        if (!nameTaken(candidate))
            return candidate;
    }
    // Getting the same name back can also mean that the search ran out; takeOwnDocuments, which
    // passes the name of an existing file, reads it as failure.
    return storedGbk;
}

namespace {

// The kinds whose area file the window writes: rich-text documents and the
// colour-text GIF.
bool writesOwnFile(const std::string& areaType)
{
    const qm::AreaKindRow* row = qm::areaKindRowOf(areaType);
    return row && (row->richEditor != qm::RichEditor::None || row->media == qm::MediaKind::ColorText);
}

// The area file stored there as it is on disk, when it is a file of the
// documents folder; empty otherwise (files elsewhere are the operator's).
fs::path documentsFolderFile(const std::string& storedGbk)
{
    if (hasNoDocument(storedGbk))
        return {};
    const fs::path file = qm::paths::findCaseInsensitive(qm::paths::fromStored(storedGbk));
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return {};
    // equivalent compares the folders themselves, not their spelling. Only the direct parent is
    // tested, so a file in a subfolder is left alone.
    const bool inFolder = fs::equivalent(file.parent_path(), fs::path(DocumentsDir), ec);
    // The canonical path gives one key for a file that areas spell differently; takeOwnDocuments
    // needs that to make a single copy.
    return inFolder && !ec ? fs::canonical(file, ec) : fs::path();
}

// Calls f(screen, program, area, areaFile) for each area of the live
// screens, programs and areas whose kind writes its own file.
template <typename F>
void forEachOwnFile(std::vector<TxianshipingProp>& screens, int screenCount, F f)
{
    // Counts come from the records, so they are bounded by the real slots before indexing.
    // Programs and areas start at 1, screens at 0.
    const int count = std::min<int>(screenCount, static_cast<int>(screens.size()));
    for (int s = 0; s < count; ++s) {
        TxianshipingProp& screen = screens[static_cast<std::size_t>(s)];
        const int programs = std::clamp(screen.ProgramCount, 0, kProgramSlots);
        for (int p = 1; p <= programs; ++p) {
            TjiemuProp& j = screen.Programs[p];
            const int areas = std::clamp(j.AreaCount, 0, kAreaSlots);
            for (int a = 1; a <= areas; ++a) {
                if (writesOwnFile(j.AreaType[a]))
                    f(s, p, a, j.AreaFile[a]);
            }
        }
    }
}

bool copyFile(const fs::path& from, const fs::path& to, std::string* error)
{
    std::vector<std::uint8_t> data;
    return qm::readFileBytes(from, &data, error)
           && qm::paths::writeFileAtomically(to, {reinterpret_cast<const char*>(data.data()), data.size()}, error);
}

} // namespace

bool takeOwnDocuments(std::vector<TxianshipingProp>& screens, int screenCount, DocumentCopies* copies,
                      std::string* error)
{
    DocumentCopies done;
    std::map<fs::path, std::string> copyOf;   // file on disk -> stored name of its copy
    std::string failure;
    forEachOwnFile(screens, screenCount, [&](int s, int p, int a, std::string& areaFile) {
        // The walk cannot be stopped from here, so after a failure the remaining calls do nothing.
        if (!failure.empty())
            return;
        const fs::path file = documentsFolderFile(areaFile);
        if (file.empty())
            return;
        auto found = copyOf.find(file);
        // If areas 1 and 2 both name "Documents/a.vmf", the first makes "Documents/a (2).vmf" and
        // the second finds it in the map.
        if (found == copyOf.end()) {
            const std::string to = freeDocumentName(areaFile);
            std::string why;
            // The equality test must come first: with no free name left, copying would write the
            // file onto itself.
            if (to == areaFile || !copyFile(file, qm::paths::fromStored(to), &why)) {
                failure = qm::gbk::fromUtf8("文档“") + areaFile + qm::gbk::fromUtf8("”未能复制为“") + to
                          + qm::gbk::fromUtf8("”：") + qm::gbk::fromUtf8(why);
                return;
            }
            // Noted only after a successful copy, so undoing removes no file that this call did
            // not make.
            done.made.push_back(to);
            found = copyOf.emplace(file, to).first;
        }
        // The old name must be recorded before the next line overwrites it through the reference.
        done.areas.push_back({s, p, a, areaFile, found->second});
        areaFile = found->second;
    });
    if (!failure.empty()) {
        // done holds just the areas changed so far, which is enough to restore a half-finished
        // walk.
        giveBackOwnDocuments(screens, done);
        if (error)
            *error = failure;
        return false;
    }
    if (copies)
        *copies = std::move(done);
    return true;
}

void giveBackOwnDocuments(std::vector<TxianshipingProp>& screens, const DocumentCopies& copies)
{
    for (const DocumentCopies::Area& c : copies.areas) {
        if (c.screen < 0 || static_cast<std::size_t>(c.screen) >= screens.size())
            continue;
        std::string& areaFile = screens[static_cast<std::size_t>(c.screen)].Programs[c.program].AreaFile[c.area];
        // An area given another document since the copy keeps it; only one still naming the copy
        // is turned back.
        if (areaFile == c.to)
            areaFile = c.from;
    }
    for (const std::string& made : copies.made) {
        std::error_code ec;
        fs::remove(qm::paths::fromStored(made), ec);
    }
}

std::string copiedName(const std::string& storedGbk, const DocumentCopies& copies)
{
    for (const DocumentCopies::Area& c : copies.areas) {
        if (c.from == storedGbk)
            return c.to;
    }
    return storedGbk;
}

fs::path templateDocumentPath()
{
    return qm::paths::findCaseInsensitive(fs::path(DocumentsDir) / "VMUntitled.vmf");
}

bool canHoldDocument(const fs::path& host)
{
    const auto documentName = [](const fs::path& p) {
        std::string ext = p.extension().string();
        // Folds ASCII letters only, so the result does not depend on the locale.
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
        return ext == ".vmf" || ext == ".rtf";
    };
    if (host.empty() || !documentName(host))
        return false;
    std::error_code ec;
    // status follows links, so a link to a folder is judged as a folder and refused below.
    const fs::file_status status = fs::status(host, ec);
    if (status.type() == fs::file_type::not_found)
        return documentName(fs::weakly_canonical(host, ec));
    if (ec || !fs::is_regular_file(status))
        return false;
    // Tests the target's name too: "a.vmf" linking to "notes.txt" is refused.
    return documentName(fs::canonical(host, ec)) && !ec;
}

std::string areaSizeText(int areaWidth, int areaHeight)
{
    return SAreaSize + std::to_string(areaHeight) + "*" + std::to_string(areaWidth);
}

std::vector<int> pageLineRows(int imageHeight, int innerHeight)
{
    std::vector<int> rows;
    // Leaves before the division below, which a height of 0 would break.
    if (innerHeight < 1) {
        rows.push_back(-1);
        return rows;
    }
    // The division drops a partial last page: 100 rows with pages of 32 give lines at 31, 63 and
    // 95.
    for (int k = 1; k <= imageHeight / innerHeight; ++k)
        rows.push_back(k * innerHeight - 1);
    return rows;
}

int zoomFactor(int item)
{
    // The factor is not the index plus one: item 1 gives 3.
    static constexpr int kFactors[] = {1, 3, 4, 5};
    return item >= 0 && item < 4 ? kFactors[item] : 0;
}

std::string withFilterExtension(const std::string& path, int filterIndex)
{
    // Any index other than 2, including 0, falls back to "vmf".
    return qm::withDefaultExt(path, filterIndex == 2 ? "rtf" : "vmf");
}

EditorCaptions basicCaptions(int uiLanguage)
{
    // Plain ASCII is the same in GBK, so these need no conversion. Languages other than 1 and 3
    // get the traditional Chinese captions at the end.
    if (uiLanguage == 3)
        return {"Edit", "Line", "down"};
    if (uiLanguage == 1)
        return {qm::gbk::fromUtf8("基本图文编辑"), qm::gbk::fromUtf8("行距"), qm::gbk::fromUtf8("下移")};
    return {qm::gbk::fromUtf8("基本圖文編輯"), qm::gbk::fromUtf8("行距"), qm::gbk::fromUtf8("下移")};
}

} // namespace qm::richtext
