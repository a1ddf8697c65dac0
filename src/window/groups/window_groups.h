#pragma once
// What the main window holds of the screen groups: the labels of the group
// information panel and the group dialogs that live as long as the window.

#include <QObject>
#include <QPointer>

#include <cstdint>

#include "window/mainform.h"

class TForm14;
class TForm16;

// A child of the window, so it goes when the window goes.
struct TMAINForm::GroupParts : public QObject {
    explicit GroupParts(QObject* parent) : QObject(parent) {}

    // On Panel37: the screen's size, colour and unit board; the screens of
    // the group and those checked.
    qm::TLabel* xspdx = nullptr, *xspys = nullptr, *dyblx = nullptr;
    qm::TLabel* qnxspsl = nullptr, *fsxspsl = nullptr;

    std::int32_t GroupSendMode = 2;   // "duojijieshou" of the current group
    std::int32_t ChosenGroupNo = 0;   // the chooser's last answer

    TForm16* groupScreensForm = nullptr;   // "群内显示屏", created at start, never shown by a command
    QPointer<TForm14> wizardChooser;       // the chooser "上一步" opened, not modal
};
