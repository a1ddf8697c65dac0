// qingmu-generate PROJECT OUT
//
// Loads PROJECT (a .vmp project file) and runs, for screen 1 and its own
// controller series (0 or 1), the generation the download runs, without
// sending anything. OUT is the data root, so the work bitmaps stay there.
// Writes:
//   OUT/image.bin    the data pages (DataPages x 4096 bytes) as the data-page frames carry them
//   OUT/table.bin    the program-table payloads (256 bytes per table frame)
//   OUT/frames.hex   every frame the download would send, in order, one per
//                    line as 530 upper-case hexadecimal digits
// Exit status: 0 when generated, 1 when the generation was refused or a
// file could not be read or written (the reason on stderr), 2 for wrong usage.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "mainwindow/editor_renderers.h"
#include "mainwindow/mainform.h"
#include "model/globals.h"
#include "model/startup_model.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/dispatch.h"

namespace {

namespace fs = std::filesystem;

// Nobody answers here: a box takes its first button and, unless quiet, goes
// to stderr.
class StderrDialogs : public qm::DialogService {
public:
    qm::ModalResult messageBox(const qm::MessageBoxRequest& request) override
    {
        if (!quiet)
            std::cerr << qm::gbk::toUtf8(request.text) << '\n';
        return qm::buttonsOf(request.buttons).front();
    }
    std::optional<qm::FileChoice> fileDialog(const qm::FileDialogRequest&) override { return std::nullopt; }
    qm::ModalResult showModal(QDialog&) override { return qm::ModalResult::Cancel; }
    bool quiet = false;
};

bool writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

bool writeFramesHex(const fs::path& path, const std::vector<std::uint8_t>& frames, std::size_t frameBytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(frames.size() * 2 + frames.size() / frameBytes + 1);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        text += kDigits[frames[i] >> 4];
        text += kDigits[frames[i] & 0x0F];
        if ((i + 1) % frameBytes == 0)
            text += '\n';
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

int fail(const std::string& utf8)
{
    std::cerr << "qingmu-generate: " << utf8 << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: qingmu-generate PROJECT OUT\n";
        return 2;
    }
    std::error_code ec;
    const fs::path project = fs::absolute(argv[1], ec);
    const fs::path out = fs::absolute(argv[2], ec);
    if (ec || !fs::is_regular_file(project))
        return fail(std::string("no project file ") + argv[1]);
    fs::create_directories(out, ec);
    if (ec)
        return fail("cannot create " + out.string() + ": " + ec.message());

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    setenv("QINGMU_HOME", out.c_str(), 1);
    qm::paths::setDataRoot(out);
    qm::Application app(argc, argv);
    StderrDialogs dialogs;
    const qm::ScopedDialogs scoped(dialogs);

    std::string failedFolder;
    if (!startModel(&failedFolder))
        return fail("cannot create the data folder " + failedFolder);

    try {
        auto form = std::make_unique<TMAINForm>();
        // Nothing here may reach the network: no listener, no LAN search.
        form->linkHooks = {};
        form->FormCreate();
        form->setRenderers(std::make_unique<EditorRenderers>());
        // The first showing fills the property panels the renderers read; the
        // fresh data root has no default project, which it would report.
        dialogs.quiet = true;
        form->FormShow();
        dialogs.quiet = false;
        form->Timer1->setEnabled(false);
        form->Loadfile(project.string());
        if (ScreenProps.empty())
            return fail("the project holds no screen");
        CardSeries = ScreenProps[0].CardFamily;
        CurScreenNo = 1;
        CurScreenName = ScreenProps[0].ScreenName;

        if (!form->generateDownload(0))
            return fail(qm::gbk::toUtf8(form->generated.refusal));
        const TMAINForm::GeneratedDownload& g = form->generated;
        if (!writeBytes(out / "image.bin", g.image) || !writeBytes(out / "table.bin", g.table) ||
            !writeFramesHex(out / "frames.hex", g.frames, 265))
            return fail("cannot write the outputs in " + out.string());
    } catch (...) {
        return fail(qm::gbk::toUtf8(qm::exceptionMessage(std::current_exception())));
    }
    return 0;
}
