// Program body: the application, the main window, the splash window for the
// splash time, then the message loop until the main window closes.
#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QShowEvent>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "window/main/editor_renderers.h"
#include "window/main/mainform.h"
#include "window/preview/browse_form.h"
#include "window/preview/preview_commands.h"
#include "window/preview/transition_effects.h"
#include "model/folders.h"
#include "model/startup_model.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/dispatch.h"
#include "platform/widgets/image_control.h"
#include "platform/widgets/skins.h"
#include "text/color_text_backgrounds.h"

namespace {

// The splash time in milliseconds: QINGMU_SPLASH_MS, 5000 when unset.
int splashMilliseconds()
{
    const char* text = std::getenv("QINGMU_SPLASH_MS");
    if (!text || !*text)
        return 5000;
    char* end = nullptr;
    const long ms = std::strtol(text, &end, 10);
    if (*end != '\0' || ms < 0)
        return 5000;
    return ms > 60000 ? 60000 : static_cast<int>(ms);
}

// The picture shown when SP1.BMP is missing: the program's name on black.
QImage builtInSplashPicture()
{
    QImage image(435, 315, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(QColor(255, 40, 40));
    QFont font = painter.font();
    font.setPixelSize(40);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, qm::gbk::toQString(G("LED新晴幕")));
    return image;
}

// The splash window: borderless, 435 x 315 on black, one stretched picture.
class Tf_spla : public qm::TForm {
public:
    explicit Tf_spla(int milliseconds) : TForm("f_spla")
    {
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        setFixedSize(435, 315);
        setPalette(QPalette(Qt::black));
        setAutoFillBackground(true);
        picture_ = new qm::TImage("Image1", this);
        picture_->setGeometry(rect());
        picture_->setStretch(true);
        picture_->setPicture(builtInSplashPicture());
        FormCreate();
        timer_.setSingleShot(true);
        timer_.setInterval(milliseconds);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { setModalResult(qm::ModalResult::Ok); });
    }

protected:
    // The splash time runs from the moment the window is on screen.
    void showEvent(QShowEvent* event) override
    {
        TForm::showEvent(event);
        timer_.start();
    }

private:
    void FormCreate()
    {
        const std::filesystem::path file =
            qm::paths::findCaseInsensitive(programFolderFile("SystemFiles\\ExtFile\\SP1.BMP"));
        std::error_code ec;
        if (!std::filesystem::exists(file, ec))
            return;
        std::string error;
        const QImage image = qm::bmp::read(file, &error);
        if (image.isNull()) {
            qm::errorBox(qm::gbk::fromUtf8(file.string() + ": " + error));
            return;
        }
        picture_->setPicture(image);
    }

    qm::TImage* picture_ = nullptr;
    QTimer timer_;
};

} // namespace

int main(int argc, char** argv)
{
    qm::Application app(argc, argv);
    QCoreApplication::setApplicationName("qingmu");
    qm::setApplicationTitle(G("LED新晴幕"));

    // The model's start: folders, tables and the vocabulary.
    startModel();
    // The first skin is in force until a project or the operator chooses another.
    qm::applySkin(0);
    // The colourful-text editor's pictures, drawn by the program when the
    // installation lacks them; without them the editor can still be used,
    // it says so when it needs one.
    std::string missing;
    qm::colortext::installEditorData(&missing);
    // The preview's picture shows draw the 176 transition styles.
    qm::window::installPreviewEffects();
    auto form = std::make_unique<TMAINForm>();
    form->setRenderers(std::make_unique<EditorRenderers>(form->panels));
    form->FormCreate();
    qm::RealDialogs dialogs(form.get());
    qm::ScopedDialogs scopedDialogs(dialogs);

    if (const int ms = splashMilliseconds(); ms > 0) {
        Tf_spla splash(ms);
        splash.showModal();
    }
    form->show();
    // scripts/screenshot.sh pictures the dynamic preview of the opening
    // project's current program: QINGMU_OPEN_PREVIEW_MS after the window shows.
    if (const QByteArray ms = qgetenv("QINGMU_OPEN_PREVIEW_MS"); !ms.isEmpty())
        QTimer::singleShot(ms.toInt(), form.get(), [f = form.get()] {
            // Once the window is up, "预览" builds the program.
            QTimer::singleShot(300, f, [f] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* browse = dynamic_cast<TF_BROWSE*>(w); browse && browse->isVisible())
                        browse->BitBtn1Click(f->self());
            });
            f->panels.preview->TBXItem15Click(f->self());
        });
    return app.exec();
}
