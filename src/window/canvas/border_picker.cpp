/*
 * Builds a dialog for choosing a border pattern and turns clicks into its result. The constructor
 * fills one list per pattern family, lays out the controls and connects them; the radio index then
 * decides which list is visible. A click on an item passes its row through that list's handler to
 * choose(), which stores the item's text at once. The buttons only set the modal result, so a name
 * clicked before a cancel stays stored and callers must go by the result.
 */
#include "window/canvas/border_picker.h"

#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include "canvas/border_codes.h"
#include "canvas/border_choices.h"
#include "model/globals.h"
#include "platform/gbk.h"
#include "platform/widgets/dispatch.h"

namespace {

constexpr QSize kPictureSize(32, 16);

// A list of the family's names, item i with picture i of the family.
QListWidget* patternList(qm::border::Family family, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setIconSize(kPictureSize);
    const std::vector<std::string> names = qm::border::pickerNames(family);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const QImage picture = qm::border::patternImage(family, static_cast<int>(i));
        auto* item = new QListWidgetItem(QString::fromStdString(names[i]), list);
        // A pattern without a picture still gets its item, only without an icon, so rows and
        // pattern indices stay in step.
        if (!picture.isNull())
            item->setIcon(QPixmap::fromImage(picture.scaled(kPictureSize, Qt::IgnoreAspectRatio,
                                                            Qt::FastTransformation)));
    }
    return list;
}

} // namespace

TFLSBK::TFLSBK(QWidget* parent) : qm::TForm("FLSBK", parent)
{
    using qm::border::Family;
    setCaption(G("流水边框"));
    RadioGroup1 = new qm::TRadioGroup("RadioGroup1", this);
    RadioGroup1->setItems({G("小边框"), G("中边框"), G("大边框")});
    lsst1 = patternList(Family::Small, this);
    lsst4 = patternList(Family::Medium, this);
    lsst8 = patternList(Family::Large, this);
    Button1 = new qm::TButton("Button1", this);
    Button1->setCaption(G("取消"));
    Button2 = new qm::TButton("Button2", this);
    Button2->setCaption(G("确认"));

    auto* lists = new QHBoxLayout;
    for (QListWidget* list : {lsst1, lsst4, lsst8})
        lists->addWidget(list);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup1);
    layout->addLayout(lists);
    layout->addLayout(buttons);

    RadioGroup1->OnClick = [this](qm::Sender s) { RadioGroup1Click(s); };
    connect(lsst1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { qm::guardedDispatch([&] { lsst1Click(lsst1->row(item)); }); });
    connect(lsst4, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { qm::guardedDispatch([&] { lsst4Click(lsst4->row(item)); }); });
    connect(lsst8, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { qm::guardedDispatch([&] { lsst8Click(lsst8->row(item)); }); });
    Button1->OnClick = [this](qm::Sender) { setModalResult(qm::ModalResult::Cancel); };
    Button2->OnClick = [this](qm::Sender) { setModalResult(qm::ModalResult::Ok); };

    // The medium list is the one shown at opening.
    lsst1->hide();
    lsst8->hide();
    // Index 1 matches the visibility set by hand just above, so the form opens the same way
    // whether or not setting the index raises OnClick.
    RadioGroup1->setItemIndex(1);
}

void TFLSBK::RadioGroup1Click(qm::Sender)
{
    const int index = RadioGroup1->ItemIndex();
    // Going on with an index such as -1 would hide all three lists.
    if (index < 0 || index > 2)
        return;
    lsst1->setVisible(index == 0);
    lsst4->setVisible(index == 1);
    lsst8->setVisible(index == 2);
}

void TFLSBK::choose(QListWidget* list, int row)
{
    // item() gives null for a row outside the list, and the chosen name then stays as it was.
    if (QListWidgetItem* item = list->item(row))
        ChosenBorderName = item->text().toStdString();
}

void TFLSBK::lsst1Click(int row) { choose(lsst1, row); }
void TFLSBK::lsst4Click(int row) { choose(lsst4, row); }
void TFLSBK::lsst8Click(int row) { choose(lsst8, row); }
