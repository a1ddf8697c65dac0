// Runs the download's generation for screen 1 on an arbitrary project file,
// as qingmu-generate runs it: the file is opened in a main window (which
// shows its first program) and the generation of screen 1 follows for the
// controller series the file names. A refused file or generation is an
// ordinary outcome; what this looks for is a crash, a sanitizer report, a
// leak or memory that grows without bound.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <QDialog>

#include "mainwindow/editor_renderers.h"
#include "mainwindow/mainform.h"
#include "model/globals.h"
#include "model/startup_model.h"
#include "platform/data_root.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/dispatch.h"

namespace {

namespace fs = std::filesystem;

// Nobody answers: every box takes its first button, unseen.
class SilentDialogs : public qm::DialogService {
public:
    qm::ModalResult messageBox(const qm::MessageBoxRequest& request) override
    {
        return qm::buttonsOf(request.buttons).front();
    }
    std::optional<qm::FileChoice> fileDialog(const qm::FileDialogRequest&) override { return std::nullopt; }
    qm::ModalResult showModal(QDialog&) override { return qm::ModalResult::Cancel; }
};

struct Session {
    fs::path root;
    fs::path project;
    TMAINForm* form = nullptr;
};

// The application, the data root and the window, made once and kept for
// every input (the window costs far more than one generation).
Session& session()
{
    static Session* s = [] {
        auto* out = new Session;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        std::string templ = (fs::temp_directory_path() / "qingmu-fuzz-generate-XXXXXX").string();
        if (!mkdtemp(templ.data()))
            std::abort();
        out->root = templ;
        setenv("QINGMU_HOME", out->root.c_str(), 1);
        qm::paths::setDataRoot(out->root);
        static int argc = 1;
        static char name[] = "fuzz_generate";
        static char* argv[] = {name, nullptr};
        new qm::Application(argc, argv);
        static SilentDialogs dialogs;
        qm::setDialogs(&dialogs);
        if (!startModel())
            std::abort();
        out->form = new TMAINForm();
        // Nothing here may reach the network: no listener, no LAN search.
        out->form->linkHooks = {};
        out->form->FormCreate();
        out->form->setRenderers(std::make_unique<EditorRenderers>());
        out->form->FormShow();
        out->form->Timer1->setEnabled(false);
        out->project = out->root / "ProjectFiles" / "fuzz.vmp";
        return out;
    }();
    return *s;
}

} // namespace

// Fontconfig keeps the patterns of font queries it has answered without a
// reference LeakSanitizer can follow; that is the system library's, not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Session& s = session();
    {
        std::ofstream out(s.project, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    TMAINForm& f = *s.form;
    // The download clears its log before it generates; so does every input.
    f.Memo1->setText("");
    try {
        f.Loadfile(s.project.string());
        if (ScreenProps.empty())
            return 0;
        CardSeries = ScreenProps[0].CardFamily;
        CurScreenNo = 1;
        CurScreenName = ScreenProps[0].ScreenName;
        f.generateDownload(0);
    } catch (...) {
        // A file the loader refuses ends here, as it does in qingmu-generate.
    }
    f.generated = TMAINForm::GeneratedDownload{};
    return 0;
}
