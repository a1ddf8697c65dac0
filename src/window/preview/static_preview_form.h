#pragma once
// The static preview "分区静态预览" (TForm9): the picture of the area last
// rendered in the main window, shown in a scroll box with the zoom commands
// of the area view. Created by its command, shown modally, freed on close.

#include <QScrollArea>

#include "platform/widgets/controls.h"
#include "platform/widgets/image_control.h"
#include "platform/widgets/menus.h"

class TForm9 : public qm::TForm {
public:
    explicit TForm9(QWidget* parent = nullptr);

    // Opening: Panel7 the size of the main window's frame + 4 each way,
    // Image1 the size and picture of the main window's image.
    void showPicture(const QImage& picture, QSize imageSize, QSize frameSize);

    // The zooms: ZoomBaseWidth x ZoomBaseHeight enlarged or reduced.
    void TBXItem170Click(qm::Sender sender);   // x 5
    void TBXItem184Click(qm::Sender sender);   // x 4
    void TBXItem172Click(qm::Sender sender);   // x 3
    void TBXItem185Click(qm::Sender sender);   // x 2
    void TBXItem171Click(qm::Sender sender);   // the base (enlarge toolbar)
    void TBXItem190Click(qm::Sender sender);   // / 5
    void TBXItem191Click(qm::Sender sender);   // / 4
    void TBXItem192Click(qm::Sender sender);   // / 3
    void TBXItem193Click(qm::Sender sender);   // / 2
    void TBXItem194Click(qm::Sender sender);   // the base (reduce toolbar)
    void BitBtn2Click(qm::Sender sender);      // 关闭

    qm::TPanel* Panel1 = nullptr, *Panel11 = nullptr, *Panel12 = nullptr, *Panel13 = nullptr, *Panel7 = nullptr;
    QScrollArea* ScrollBox2 = nullptr;
    qm::TImage* Image1 = nullptr;
    qm::TButton* BitBtn2 = nullptr;
    qm::TTBXToolbar* ZoomInBar = nullptr, *ZoomOutBar = nullptr, *BorderColourBar = nullptr, *ModeBar = nullptr,
                    *ViewBar = nullptr;
    qm::TTBXItem* TBXItem170 = nullptr, *TBXItem184 = nullptr, *TBXItem172 = nullptr, *TBXItem185 = nullptr,
                *TBXItem171 = nullptr;
    qm::TTBXItem* TBXItem190 = nullptr, *TBXItem191 = nullptr, *TBXItem192 = nullptr, *TBXItem193 = nullptr,
                *TBXItem194 = nullptr;

private:
    void zoom(int factor, bool enlarge);
};
