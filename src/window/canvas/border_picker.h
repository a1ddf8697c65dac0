#pragma once
// The border picker "流水边框": three lists of running-border patterns
// (small, medium, large), each item the pattern's name with its picture, and
// a radio group that shows one list. A click on an item copies its name into
// ChosenBorderName; the caller sets ChosenBorderName before it shows the
// picker and reads it back when the picker closes with OK ("确认").

#include <QListWidget>

#include "platform/widgets/controls.h"

class TFLSBK : public qm::TForm {
public:
    explicit TFLSBK(QWidget* parent = nullptr);

    // 0 shows lsst1, 1 lsst4, 2 lsst8; any other index changes nothing.
    void RadioGroup1Click(qm::Sender sender);
    // A click on item `row` of a list: its name becomes ChosenBorderName.
    void lsst1Click(int row);
    void lsst4Click(int row);
    void lsst8Click(int row);

    qm::TRadioGroup* RadioGroup1 = nullptr;
    QListWidget* lsst1 = nullptr;   // "Y1-01" .. "Y1-04"
    QListWidget* lsst4 = nullptr;   // "Y4-3-01" .. "Y4-3-31", "Y4-4-01" .. "Y4-4-37"
    QListWidget* lsst8 = nullptr;   // "Y8-01" .. "Y8-44"
    qm::TButton* Button1 = nullptr; // "取消"
    qm::TButton* Button2 = nullptr; // "确认"

private:
    void choose(QListWidget* list, int row);
};
