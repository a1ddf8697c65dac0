#pragma once
// The screen panel of the main window: the central area, the scroll box
// with Ping, its border panels and MainPanel with their images, the area
// view Panel7 with Image1, and the invisible working images.
// Created by the screen panel (ScreenPanel::build) on the central area and
// the hidden host, which the window makes; the window holds them (its
// parts' screenPanel) and the widgets belong to the window.

#include "platform/widgets/controls.h"
#include "platform/widgets/image_control.h"

class QScrollArea;
class QWidget;
class TCellBmp;

struct ScreenPanelParts {
    QWidget* central = nullptr;   // the central area: toolbar panel, canvas, area view
    QWidget* hiddenHost = nullptr;   // parent of the invisible working images
    TCellBmp* CellBmp1 = nullptr;   // the design cell: never an area

    // on central
    qm::TPanel* Panel5 = nullptr, *Panel3 = nullptr;
    QScrollArea* ScrollBox3 = nullptr;
    qm::TLabel* Label42 = nullptr;

    // on ScrollBox3
    qm::TPanel* Ping = nullptr;

    // on Ping
    qm::TPanel* TOPPanel = nullptr, *BOTTOMPanel = nullptr, *LEFTPanel = nullptr, *RIGHTPanel = nullptr, *MainPanel = nullptr;

    // on TOPPanel
    qm::TImage* topImage = nullptr;

    // on BOTTOMPanel
    qm::TImage* bottomImage = nullptr;

    // on LEFTPanel
    qm::TImage* leftImage = nullptr;

    // on RIGHTPanel
    qm::TImage* rightImage = nullptr;

    // on MainPanel
    qm::TImage* mainImage = nullptr;

    // on Panel3
    qm::TPanel* Panel7 = nullptr;

    // on Panel7
    qm::TImage* Image1 = nullptr;

    // on hidden
    qm::TImage* Image2 = nullptr, *lsbk_Image = nullptr, *lsbk_dd_Image = nullptr, *lsbk_topImage = nullptr, *lsbk_bottomImage = nullptr, *lsbk_leftImage = nullptr;
    qm::TImage* lsbk_rightImage = nullptr, *jmbj_Image = nullptr;
    qm::TMemo* Memo1 = nullptr;

    // The static view beside the area view (animation thumbnails).
    qm::TImage* Image3 = nullptr;
};
