#include "window/mainform.h"
#include "window/text/table_size_dialog.h"

#include <QDockWidget>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

#include "canvas/border_codes.h"
#include "canvas/border_strips.h"
#include "window/canvas/cellbmp.h"
#include "window/area_renderers.h"
#include "window/clockmedia/clock_area.h"
#include "window/main/editor_renderers.h"
#include "window/text/text_area.h"
#include "model/project_file.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "window/text/text_area_state.h"

namespace {
void arrangeMainWindow(TMAINForm& f);

// A swatch for a colour item: vertical bands of the given colours (one band
// for a plain colour) inside a grey frame.
QImage colourSwatch(const std::vector<qm::TColor>& bands, int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(qRgb(128, 128, 128));
    const int inner = size - 2;
    const int n = static_cast<int>(bands.size());
    for (int x = 0; x < inner; ++x) {
        const QRgb colour = qm::toQRgb(bands[static_cast<std::size_t>(x * n / inner)]);
        for (int y = 0; y < inner; ++y)
            image.setPixel(x + 1, y + 1, colour);
    }
    return image;
}

// The window's image list: placeholder squares, except the icons of the
// colour items (text, clock and border colour menus share the codes), which
// show the colour the LEDs draw for the item; the multi-colour items show
// their cycle.
qm::TImageList windowImages()
{
    using qm::border::ColorItem;
    using qm::border::StripColor;
    constexpr int kCount = 120;
    constexpr int kSize = 16;
    const qm::TImageList placeholders = qm::TImageList::placeholders(kCount, kSize);
    std::map<int, std::vector<qm::TColor>> swatches;
    for (ColorItem item : {ColorItem::Red, ColorItem::Green, ColorItem::Yellow, ColorItem::Blue, ColorItem::Fuchsia,
                           ColorItem::Aqua, ColorItem::White})
        swatches[qm::border::borderColorIcon(item)] = {qm::border::fixedColor(item)};
    const std::pair<ColorItem, StripColor::Kind> cycles[] = {{ColorItem::TriColor, StripColor::Kind::TriColor},
                                                            {ColorItem::Rainbow, StripColor::Kind::Rainbow}};
    for (const auto& [item, kind] : cycles) {
        std::vector<qm::TColor>& bands = swatches[qm::border::borderColorIcon(item)];
        const int n = kind == StripColor::Kind::Rainbow ? 7 : 3;
        for (int k = 1; k <= n; ++k)
            bands.push_back(qm::border::tileColor(StripColor{kind, {}}, k));
    }
    qm::TImageList list(kSize, kSize);
    for (int i = 0; i < kCount; ++i) {
        const auto swatch = swatches.find(i);
        list.add(swatch == swatches.end() ? placeholders.image(i) : colourSwatch(swatch->second, kSize));
    }
    return list;
}
} // namespace

QPointer<TCellBmp> CurCell;
qm::TTreeNode* CurTreeNode = nullptr;

TMAINForm::TMAINForm(QWidget* parent) : QMainWindow(parent), Component("MAINForm")
{
    setObjectName("MAINForm");
    renderers_ = std::make_unique<EditorRenderers>();
    ImageList1 = windowImages();
    createControls();
    createMenus();
    arrangeMainWindow(*this);
    connectHandlers();
    connectCanvasHandlers();
    connectGeometryHandlers();
    connectPlacementHandlers();
    connectBorderHandlers();
    connectBorderMenus();
    connectTreeHandlers();
    connectLinkHandlers();
    connectDeviceDialogs();
    connectHardwareHandlers();
    connectGroupHandlers();
    connectDownloadHandlers();
    connectUsbExport();
    connectPropertyHandlers();
    connectShellHandlers();
    connectPreviewHandlers();
    connectGroupDownload();   // after the shell made Form18
    connectMovieViewerHandlers();
    connectBackgroundHandlers();
    connectMediaAreaHandlers();
    connectRichTextHandlers();
    textarea::attachTextPanel(*this);
    clockarea::attachClockPanels(*this);
}

TMAINForm::~TMAINForm()
{
    // The loader's hooks point into this window.
    projectFileHooks() = {};
    delete Timer1;
    delete Timer2;
    delete Timer3;
}

void TMAINForm::setRenderers(std::unique_ptr<AreaRenderers> renderers)
{
    renderers_ = renderers ? std::move(renderers) : std::make_unique<EditorRenderers>();
}

void TMAINForm::createControls()
{
    central = new QWidget(this);
    central->setObjectName("central");
    setCentralWidget(central);
    hiddenHost = new QWidget(this);
    hiddenHost->setObjectName("hiddenHost");
    hiddenHost->hide();

    DockablePanel = new QDockWidget(this);
    DockablePanel->setObjectName("DockablePanel");
    DockablePanel->setWindowTitle(qm::gbk::toQString(G("节目管理")));
    TBXDockablePanel4 = new QDockWidget(this);
    TBXDockablePanel4->setObjectName("TBXDockablePanel4");
    TBXDockablePanel4->setWindowTitle(qm::gbk::toQString(G("属性编辑窗体")));
    TBXDockablePanel1 = new QDockWidget(this);
    TBXDockablePanel1->setObjectName("TBXDockablePanel1");
    TBXDockablePanel1->setWindowTitle(qm::gbk::toQString(G("群内显示屏")));
    RzCheckTree1 = new qm::TTreeView("RzCheckTree1", DockablePanel);
    RzCheckTree = new qm::TTreeView("RzCheckTree", TBXDockablePanel1);
    Panel1 = new qm::TPanel("Panel1", TBXDockablePanel4);
    Panel37 = new qm::TPanel("Panel37", TBXDockablePanel4);
    Label93 = new qm::TLabel("Label93", Panel37);
    Label14 = new qm::TLabel("Label14", Panel37);
    Edit11 = new qm::TEdit("Edit11", Panel37);
    Button222 = new qm::TButton("Button222", Panel37);
    Button222->setCaption(G("打开"));
    Button8 = new qm::TButton("Button8", Panel37);
    Button8->setCaption(G("保存"));
    Panel5 = new qm::TPanel("Panel5", central);
    ScrollBox3 = new QScrollArea(central);
    ScrollBox3->setObjectName("ScrollBox3");
    Ping = new qm::TPanel("Ping", ScrollBox3);
    TOPPanel = new qm::TPanel("TOPPanel", Ping);
    BOTTOMPanel = new qm::TPanel("BOTTOMPanel", Ping);
    LEFTPanel = new qm::TPanel("LEFTPanel", Ping);
    RIGHTPanel = new qm::TPanel("RIGHTPanel", Ping);
    MainPanel = new qm::TPanel("MainPanel", Ping);
    topImage = new qm::TImage("topImage", TOPPanel);
    bottomImage = new qm::TImage("bottomImage", BOTTOMPanel);
    leftImage = new qm::TImage("leftImage", LEFTPanel);
    rightImage = new qm::TImage("rightImage", RIGHTPanel);
    mainImage = new qm::TImage("mainImage", MainPanel);
    Panel3 = new qm::TPanel("Panel3", central);
    Panel7 = new qm::TPanel("Panel7", Panel3);
    Image1 = new qm::TImage("Image1", Panel7);
    Label42 = new qm::TLabel("Label42", central);
    Label42->setCaption(G("静态阅览区域"));
    Image2 = new qm::TImage("Image2", hiddenHost);
    lsbk_Image = new qm::TImage("lsbk_Image", hiddenHost);
    lsbk_dd_Image = new qm::TImage("lsbk_dd_Image", hiddenHost);
    lsbk_topImage = new qm::TImage("lsbk_topImage", hiddenHost);
    lsbk_bottomImage = new qm::TImage("lsbk_bottomImage", hiddenHost);
    lsbk_leftImage = new qm::TImage("lsbk_leftImage", hiddenHost);
    lsbk_rightImage = new qm::TImage("lsbk_rightImage", hiddenHost);
    jmbj_Image = new qm::TImage("jmbj_Image", hiddenHost);
    StatusBar1 = new qm::TStatusBar("StatusBar1", this, 8);
    Combo1 = new qm::TComboBox("Combo1", StatusBar1);
    ComboBox1 = new qm::TComboBox("ComboBox1", StatusBar1);
    Memo1 = new qm::TMemo("Memo1", hiddenHost);
    JM_Panel = new qm::TPanel("JM_Panel", Panel1);
    WB_Panel = new qm::TPanel("WB_Panel", Panel1);
    TW_Panel = new qm::TPanel("TW_Panel", Panel1);
    DH_Panel = new qm::TPanel("DH_Panel", Panel1);
    MNSZ_Panel = new qm::TPanel("MNSZ_Panel", Panel1);
    SZSZ_Panel = new qm::TPanel("SZSZ_Panel", Panel1);
    DJS_Panel = new qm::TPanel("DJS_Panel", Panel1);
    TP_Panel = new qm::TPanel("TP_Panel", Panel1);
    FENQU_Panel = new qm::TPanel("FENQU_Panel", Panel1);
    CheckBox5 = new qm::TCheckBox("CheckBox5", JM_Panel);
    CheckBox5->setCaption(G("星期一"));
    CheckBox1 = new qm::TCheckBox("CheckBox1", JM_Panel);
    CheckBox1->setCaption(G("星期二"));
    CheckBox3 = new qm::TCheckBox("CheckBox3", JM_Panel);
    CheckBox3->setCaption(G("星期三"));
    CheckBox4 = new qm::TCheckBox("CheckBox4", JM_Panel);
    CheckBox4->setCaption(G("星期四"));
    CheckBox6 = new qm::TCheckBox("CheckBox6", JM_Panel);
    CheckBox6->setCaption(G("星期五"));
    CheckBox7 = new qm::TCheckBox("CheckBox7", JM_Panel);
    CheckBox7->setCaption(G("星期六"));
    CheckBox8 = new qm::TCheckBox("CheckBox8", JM_Panel);
    CheckBox8->setCaption(G("星期日"));
    disp_startdate = new qm::TDateTimePicker("disp_startdate", JM_Panel, qm::TDateTimePicker::Kind::Date);
    disp_enddate = new qm::TDateTimePicker("disp_enddate", JM_Panel, qm::TDateTimePicker::Kind::Date);
    GroupBox2 = new qm::TGroupBox("GroupBox2", JM_Panel);
    GroupBox2->setCaption(G("播放时间"));
    SpinEdit1 = new qm::TSpinEdit("SpinEdit1", GroupBox2);
    JM_CK_DSBF = new qm::TCheckBox("JM_CK_DSBF", GroupBox2);
    JM_CK_DSBF->setCaption(G("定时播放"));
    JM_BFFS = new qm::TRadioGroup("JM_BFFS", JM_Panel);
    JM_BFFS->setCaption(G("播放方式"));
    JM_BF_DCBF = new qm::TSpinEdit("JM_BF_DCBF", JM_Panel);
    sj1ks = new qm::TDateTimePicker("sj1ks", GroupBox2, qm::TDateTimePicker::Kind::Time);
    sj1js = new qm::TDateTimePicker("sj1js", GroupBox2, qm::TDateTimePicker::Kind::Time);
    sj2ks = new qm::TDateTimePicker("sj2ks", GroupBox2, qm::TDateTimePicker::Kind::Time);
    sj2js = new qm::TDateTimePicker("sj2js", GroupBox2, qm::TDateTimePicker::Kind::Time);
    sj3ks = new qm::TDateTimePicker("sj3ks", GroupBox2, qm::TDateTimePicker::Kind::Time);
    sj3js = new qm::TDateTimePicker("sj3js", GroupBox2, qm::TDateTimePicker::Kind::Time);
    sj4ks = new qm::TDateTimePicker("sj4ks", GroupBox2, qm::TDateTimePicker::Kind::Time);
    sj4js = new qm::TDateTimePicker("sj4js", GroupBox2, qm::TDateTimePicker::Kind::Time);
    sj5ks = new qm::TDateTimePicker("sj5ks", GroupBox2, qm::TDateTimePicker::Kind::Time);
    sj5js = new qm::TDateTimePicker("sj5js", GroupBox2, qm::TDateTimePicker::Kind::Time);
    sound1 = new qm::TComboBox("sound1", GroupBox2);
    sound2 = new qm::TComboBox("sound2", GroupBox2);
    sound3 = new qm::TComboBox("sound3", GroupBox2);
    sound4 = new qm::TComboBox("sound4", GroupBox2);
    sound5 = new qm::TComboBox("sound5", GroupBox2);
    Label16 = new qm::TLabel("Label16", GroupBox2);
    Label16->setCaption(G("起播时间2"));
    Label18 = new qm::TLabel("Label18", GroupBox2);
    Label18->setCaption(G("起播时间3"));
    Label20 = new qm::TLabel("Label20", GroupBox2);
    Label20->setCaption(G("起播时间4"));
    Label22 = new qm::TLabel("Label22", GroupBox2);
    Label22->setCaption(G("起播时间5"));
    Label15 = new qm::TLabel("Label15", GroupBox2);
    Label15->setCaption(G("停播时间"));
    Label17 = new qm::TLabel("Label17", GroupBox2);
    Label17->setCaption(G("停播时间"));
    Label19 = new qm::TLabel("Label19", GroupBox2);
    Label19->setCaption(G("停播时间"));
    Label21 = new qm::TLabel("Label21", GroupBox2);
    Label21->setCaption(G("停播时间"));
    Label26 = new qm::TLabel("Label26", GroupBox2);
    Label26->setCaption(G("音量"));
    Label27 = new qm::TLabel("Label27", GroupBox2);
    Label27->setCaption(G("音量"));
    Label28 = new qm::TLabel("Label28", GroupBox2);
    Label28->setCaption(G("音量"));
    Label29 = new qm::TLabel("Label29", GroupBox2);
    Label29->setCaption(G("音量"));
    Label30 = new qm::TLabel("Label30", GroupBox2);
    Label30->setCaption(G("音量"));
    GroupBox22 = new qm::TGroupBox("GroupBox22", JM_Panel);
    GroupBox22->setCaption(G("节目背景"));
    Edit17 = new qm::TEdit("Edit17", GroupBox22);
    BitBtn2 = new qm::TButton("BitBtn2", GroupBox22);
    BitBtn2->setCaption(G("播放"));
    GroupBox24 = new qm::TGroupBox("GroupBox24", JM_Panel);
    GroupBox24->setCaption(G("节目名称"));
    Edit10 = new qm::TEdit("Edit10", GroupBox24);
    GroupBox23 = new qm::TGroupBox("GroupBox23", JM_Panel);
    GroupBox23->setCaption(G("播放语音"));
    Edit9 = new qm::TEdit("Edit9", GroupBox23);
    CB_Fanshi = new qm::TComboBox("CB_Fanshi", FENQU_Panel);
    CB_Shudu = new qm::TComboBox("CB_Shudu", FENQU_Panel);
    CB_QCFanshi = new qm::TComboBox("CB_QCFanshi", FENQU_Panel);
    CB_QCShudu = new qm::TComboBox("CB_QCShudu", FENQU_Panel);
    SP_Tingliu = new qm::TSpinEdit("SP_Tingliu", FENQU_Panel);
    SpeedButton1 = new qm::TButton("SpeedButton1", WB_Panel);
    SpeedButton1->setCaption(G("打开"));
    SP_X = new qm::TSpinEdit("SP_X", WB_Panel);
    SP_Y = new qm::TSpinEdit("SP_Y", WB_Panel);
    SP_W = new qm::TSpinEdit("SP_W", WB_Panel);
    SP_H = new qm::TSpinEdit("SP_H", WB_Panel);
    WB_M_WB = new qm::TMemo("WB_M_WB", WB_Panel);
    WB_CB_ZT = new qm::TComboBox("WB_CB_ZT", WB_Panel);
    WB_CB_ZTDX = new qm::TComboBox("WB_CB_ZTDX", WB_Panel);
    SpeedButton2 = new qm::TButton("SpeedButton2", WB_Panel);
    SpeedButton2->setCheckable(true);
    SpeedButton2->setCaption(G("左"));
    SpeedButton3 = new qm::TButton("SpeedButton3", WB_Panel);
    SpeedButton3->setCheckable(true);
    SpeedButton3->setCaption(G("中"));
    SpeedButton4 = new qm::TButton("SpeedButton4", WB_Panel);
    SpeedButton4->setCheckable(true);
    SpeedButton4->setCaption(G("右"));
    WB_JC = new qm::TButton("WB_JC", WB_Panel);
    WB_JC->setCheckable(true);
    WB_JC->setCaption(G("B"));
    WB_XT = new qm::TButton("WB_XT", WB_Panel);
    WB_XT->setCheckable(true);
    WB_XT->setCaption(G("I"));
    WB_XHX = new qm::TButton("WB_XHX", WB_Panel);
    WB_XHX->setCheckable(true);
    WB_XHX->setCaption(G("U"));
    WB_CK_DL = new qm::TCheckBox("WB_CK_DL", WB_Panel);
    WB_CK_DL->setCaption(G("对联效果"));
    WB_ZTYS = new qm::TTBXToolbar("WB_ZTYS", WB_Panel);
    cmbFont = new qm::TComboBox("cmbFont", TW_Panel);
    CheckBox2 = new qm::TCheckBox("CheckBox2", TW_Panel);
    CheckBox2->setCaption(G("单行处理"));
    CheckBox9 = new qm::TCheckBox("CheckBox9", TW_Panel);
    CheckBox9->setCaption(G("对联效果"));
    Panel33 = new qm::TPanel("Panel33", TW_Panel);
    BitBtn1 = new qm::TButton("BitBtn1", TW_Panel);
    BitBtn1->setCaption(G("编辑"));
    Button7 = new qm::TButton("Button7", TW_Panel);
    Button7->setCaption(G("高级"));
    SpinEdit3 = new qm::TSpinEdit("SpinEdit3", TW_Panel);
    DH_E_WJM = new qm::TEdit("DH_E_WJM", DH_Panel);
    Edit7 = new qm::TEdit("Edit7", DH_Panel);
    DH_CB_DHSD = new qm::TComboBox("DH_CB_DHSD", DH_Panel);
    Button6 = new qm::TButton("Button6", DH_Panel);
    Button6->setCaption(G("动画编辑"));
    DH_CK_BCYT = new qm::TCheckBox("DH_CK_BCYT", DH_Panel);
    DH_CK_BCYT->setCaption(G("保持原图尺寸"));
    BitBtn3 = new qm::TButton("BitBtn3", DH_Panel);
    BitBtn3->setCaption(G("播放"));
    MNSZ_SP_X = new qm::TSpinEdit("MNSZ_SP_X", MNSZ_Panel);
    MNSZ_SP_Y = new qm::TSpinEdit("MNSZ_SP_Y", MNSZ_Panel);
    MNSZ_SP_W = new qm::TSpinEdit("MNSZ_SP_W", MNSZ_Panel);
    MNSZ_SP_H = new qm::TSpinEdit("MNSZ_SP_H", MNSZ_Panel);
    MNSZ_SP_FDDX = new qm::TSpinEdit("MNSZ_SP_FDDX", MNSZ_Panel);
    MNSZ_SP_ZDDX = new qm::TSpinEdit("MNSZ_SP_ZDDX", MNSZ_Panel);
    MNSZ_SP_369DX = new qm::TSpinEdit("MNSZ_SP_369DX", MNSZ_Panel);
    MNSZ_SP_MZDX = new qm::TSpinEdit("MNSZ_SP_MZDX", MNSZ_Panel);
    MNSZ_SP_FZDX = new qm::TSpinEdit("MNSZ_SP_FZDX", MNSZ_Panel);
    MNSZ_SP_SZDX = new qm::TSpinEdit("MNSZ_SP_SZDX", MNSZ_Panel);
    MNSZ_SP_XS = new qm::TSpinEdit("MNSZ_SP_XS", MNSZ_Panel);
    MNSZ_SP_FZ = new qm::TSpinEdit("MNSZ_SP_FZ", MNSZ_Panel);
    MNSZ_CB_369XZ = new qm::TComboBox("MNSZ_CB_369XZ", MNSZ_Panel);
    MNSZ_CB_ZDXZ = new qm::TComboBox("MNSZ_CB_ZDXZ", MNSZ_Panel);
    MNSZ_CB_FDXZ = new qm::TComboBox("MNSZ_CB_FDXZ", MNSZ_Panel);
    MNSZ_RQ_ZT = new qm::TComboBox("MNSZ_RQ_ZT", MNSZ_Panel);
    MNSZ_CB_ZT = new qm::TComboBox("MNSZ_CB_ZT", MNSZ_Panel);
    MNSZ_CB_ZTDX = new qm::TComboBox("MNSZ_CB_ZTDX", MNSZ_Panel);
    MNSZ_RQ_ZTDX = new qm::TComboBox("MNSZ_RQ_ZTDX", MNSZ_Panel);
    MNSZ_CB_SC = new qm::TComboBox("MNSZ_CB_SC", MNSZ_Panel);
    MNSZ_CB_NYR = new qm::TComboBox("MNSZ_CB_NYR", MNSZ_Panel);
    MNSZ_CB_XQ = new qm::TComboBox("MNSZ_CB_XQ", MNSZ_Panel);
    MNSZ_CB_SFM = new qm::TComboBox("MNSZ_CB_SFM", MNSZ_Panel);
    MNSZ_E_GDWB = new qm::TEdit("MNSZ_E_GDWB", MNSZ_Panel);
    MNSZ_CK_NYR = new qm::TCheckBox("MNSZ_CK_NYR", MNSZ_Panel);
    MNSZ_CK_NYR->setCaption(G("年月日"));
    MNSZ_CK_XQ = new qm::TCheckBox("MNSZ_CK_XQ", MNSZ_Panel);
    MNSZ_CK_XQ->setCaption(G("星期"));
    MNSZ_CK_SFM = new qm::TCheckBox("MNSZ_CK_SFM", MNSZ_Panel);
    MNSZ_CK_SFM->setCaption(G("时分秒"));
    Label54 = new qm::TLabel("Label54", MNSZ_Panel);
    Label54->setCaption(G("分点属性"));
    MNSZ_GDWB_YS = new qm::TTBXToolbar("MNSZ_GDWB_YS", MNSZ_Panel);
    MNSZ_NYR_YS = new qm::TTBXToolbar("MNSZ_NYR_YS", MNSZ_Panel);
    MNSZ_XQ_YS = new qm::TTBXToolbar("MNSZ_XQ_YS", MNSZ_Panel);
    MNSZ_SFM_YS = new qm::TTBXToolbar("MNSZ_SFM_YS", MNSZ_Panel);
    MNSZ_369_YS = new qm::TTBXToolbar("MNSZ_369_YS", MNSZ_Panel);
    MNSZ_ZD_YS = new qm::TTBXToolbar("MNSZ_ZD_YS", MNSZ_Panel);
    MNSZ_FD_YS = new qm::TTBXToolbar("MNSZ_FD_YS", MNSZ_Panel);
    MNSZ_SZ_YS = new qm::TTBXToolbar("MNSZ_SZ_YS", MNSZ_Panel);
    MNSZ_FZ_YS = new qm::TTBXToolbar("MNSZ_FZ_YS", MNSZ_Panel);
    MNSZ_MZ_YS = new qm::TTBXToolbar("MNSZ_MZ_YS", MNSZ_Panel);
    SZSZ_SP_X = new qm::TSpinEdit("SZSZ_SP_X", SZSZ_Panel);
    SZSZ_SP_Y = new qm::TSpinEdit("SZSZ_SP_Y", SZSZ_Panel);
    SZSZ_SP_W = new qm::TSpinEdit("SZSZ_SP_W", SZSZ_Panel);
    SZSZ_SP_H = new qm::TSpinEdit("SZSZ_SP_H", SZSZ_Panel);
    SZSZ_SP_XS = new qm::TSpinEdit("SZSZ_SP_XS", SZSZ_Panel);
    SZSZ_GP_HXZ = new qm::TRadioGroup("SZSZ_GP_HXZ", SZSZ_Panel);
    SZSZ_GP_HXZ->setCaption(G("显示方式"));
    SZSZ_CB_ZT = new qm::TComboBox("SZSZ_CB_ZT", SZSZ_Panel);
    SZSZ_CB_ZTDX = new qm::TComboBox("SZSZ_CB_ZTDX", SZSZ_Panel);
    SZSZ_CB_SC = new qm::TComboBox("SZSZ_CB_SC", SZSZ_Panel);
    SZSZ_CB_FZ = new qm::TComboBox("SZSZ_CB_FZ", SZSZ_Panel);
    SZSZ_CB_NYR = new qm::TComboBox("SZSZ_CB_NYR", SZSZ_Panel);
    SZSZ_CB_SFM = new qm::TComboBox("SZSZ_CB_SFM", SZSZ_Panel);
    SZSZ_E_GDWB = new qm::TEdit("SZSZ_E_GDWB", SZSZ_Panel);
    SZSZ_CK_NYR = new qm::TCheckBox("SZSZ_CK_NYR", SZSZ_Panel);
    SZSZ_CK_NYR->setCaption(G("年月日"));
    SZSZ_CK_SFM = new qm::TCheckBox("SZSZ_CK_SFM", SZSZ_Panel);
    SZSZ_CK_SFM->setCaption(G("时分秒"));
    Panel16 = new qm::TPanel("Panel16", SZSZ_Panel);
    SZSZ_CK_XQ = new qm::TCheckBox("SZSZ_CK_XQ", Panel16);
    SZSZ_CK_XQ->setCaption(G("星期"));
    SZSZ_CB_XQ = new qm::TComboBox("SZSZ_CB_XQ", Panel16);
    SZSZ_GDWB_YS = new qm::TTBXToolbar("SZSZ_GDWB_YS", SZSZ_Panel);
    SZSZ_NYR_YS = new qm::TTBXToolbar("SZSZ_NYR_YS", SZSZ_Panel);
    SZSZ_XQ_YS = new qm::TTBXToolbar("SZSZ_XQ_YS", SZSZ_Panel);
    SZSZ_SFM_YS = new qm::TTBXToolbar("SZSZ_SFM_YS", SZSZ_Panel);
    DJS_SP_X = new qm::TSpinEdit("DJS_SP_X", DJS_Panel);
    DJS_SP_Y = new qm::TSpinEdit("DJS_SP_Y", DJS_Panel);
    DJS_SP_W = new qm::TSpinEdit("DJS_SP_W", DJS_Panel);
    DJS_SP_H = new qm::TSpinEdit("DJS_SP_H", DJS_Panel);
    DJS_CB_ZT = new qm::TComboBox("DJS_CB_ZT", DJS_Panel);
    DJS_CB_ZTDX = new qm::TComboBox("DJS_CB_ZTDX", DJS_Panel);
    DJS_GP_HXZ = new qm::TRadioGroup("DJS_GP_HXZ", DJS_Panel);
    DJS_GP_HXZ->setCaption(G("显示方式"));
    DJS_E_GDWB = new qm::TEdit("DJS_E_GDWB", DJS_Panel);
    E_TS = new qm::TEdit("E_TS", DJS_Panel);
    E_XS = new qm::TEdit("E_XS", DJS_Panel);
    E_FZ = new qm::TEdit("E_FZ", DJS_Panel);
    E_MZ = new qm::TEdit("E_MZ", DJS_Panel);
    DDJS_DP_RQ = new qm::TDateTimePicker("DDJS_DP_RQ", DJS_Panel, qm::TDateTimePicker::Kind::Date);
    DDJS_DP_SJ = new qm::TDateTimePicker("DDJS_DP_SJ", DJS_Panel, qm::TDateTimePicker::Kind::Time);
    DJS_CK_DW = new qm::TCheckBox("DJS_CK_DW", DJS_Panel);
    DJS_CK_DW->setCaption(G("显示计时单位"));
    DJS_CK_T = new qm::TCheckBox("DJS_CK_T", DJS_Panel);
    DJS_CK_T->setCaption(G("天"));
    DJS_CK_X = new qm::TCheckBox("DJS_CK_X", DJS_Panel);
    DJS_CK_X->setCaption(G("时"));
    DSJ_CK_F = new qm::TCheckBox("DSJ_CK_F", DJS_Panel);
    DSJ_CK_F->setCaption(G("分"));
    DJS_CK_M = new qm::TCheckBox("DJS_CK_M", DJS_Panel);
    DJS_CK_M->setCaption(G("秒"));
    DJS_M_GD_YS = new qm::TTBXToolbar("DJS_M_GD_YS", DJS_Panel);
    DJS_M_JS_YS = new qm::TTBXToolbar("DJS_M_JS_YS", DJS_Panel);
    CellBmp1 = new TCellBmp(this, ScrollBox3);
    CellBmp1->setObjectName("CellBmp1");
    CellBmp1->hide();
    createMediaControls();
}

// The media controls of the animation, picture and program panels.
void TMAINForm::createMediaControls()
{
    const auto readOnly = [](qm::TEdit* edit) {
        edit->setReadOnly(true);
        return edit;
    };
    // Animation panel.
    SpeedButton14 = new qm::TButton("SpeedButton14", DH_Panel);
    SpeedButton14->setCaption(G("..."));
    readOnly(DH_E_WJM);
    Button1 = new qm::TButton("Button1", DH_Panel);
    Button1->setCaption("AVI2GIF");
    ButtonSave = new qm::TButton("ButtonSave", DH_Panel);
    ButtonSave->setCaption("GIF2AVI");
    ButtonSave->setEnabled(false);
    GroupBox16 = new qm::TGroupBox("GroupBox16", DH_Panel);
    GroupBox16->setCaption(G("GIF动画"));
    DH_E_ZZS = readOnly(new qm::TEdit("DH_E_ZZS", GroupBox16));
    SH_SP_TQZS = new qm::TSpinEdit("SH_SP_TQZS", GroupBox16);
    SH_SP_TQZS->setMinValue(1);
    SH_SP_TQZS->setMaxValue(1);
    DH_CB_DHSD->setParent(GroupBox16);
    DH_CK_BCYT->setParent(GroupBox16);
    DH_CK_BCYT->setChecked(true);
    GroupBox19 = new qm::TGroupBox("GroupBox19", DH_Panel);
    GroupBox19->setCaption(G("视频信息"));
    Edit4 = readOnly(new qm::TEdit("Edit4", GroupBox19));
    Edit2 = readOnly(new qm::TEdit("Edit2", GroupBox19));
    Edit6 = readOnly(new qm::TEdit("Edit6", GroupBox19));
    Edit5 = readOnly(new qm::TEdit("Edit5", GroupBox19));
    Edit3 = readOnly(new qm::TEdit("Edit3", GroupBox19));
    Edit7->setParent(GroupBox19);
    readOnly(Edit7);
    Edit8 = readOnly(new qm::TEdit("Edit8", GroupBox19));
    CheckBox10 = new qm::TCheckBox("CheckBox10", GroupBox19);
    CheckBox10->setCaption(G("保持原图尺寸"));
    CheckBox10->setChecked(true);
    TrackBar1 = new qm::TTrackBar("TrackBar1", DH_Panel);
    TrackBar1->setOrientation(Qt::Vertical);
    Panel2 = new qm::TPanel("Panel2", DH_Panel);
    PPanel = new qm::TPanel("PPanel", Panel2);
    PImage = new qm::TImage("PImage", PPanel);
    AviView = new qm::TPanel("ScrollBox3", DH_Panel);
    ImageGIF = new qm::TImage("ImageGIF", AviView);
    AviView->setVisible(false);

    // Picture panel.
    SpeedButton5 = new qm::TButton("SpeedButton5", TP_Panel);
    SpeedButton5->setCaption(G("..."));
    Label76 = new qm::TLabel("Label76", TP_Panel);
    Label76->setCaption(G("选择图片文件"));
    Edit1 = readOnly(new qm::TEdit("Edit1", TP_Panel));
    Panel35 = new qm::TPanel("Panel35", TP_Panel);
    Image5 = new qm::TImage("Image5", Panel35);

    // Program panel: background and sound.
    readOnly(Edit17);
    SpeedButton6 = new qm::TButton("SpeedButton6", GroupBox22);
    SpeedButton6->setCaption(G("..."));
    TrackBar2 = new qm::TTrackBar("TrackBar2", GroupBox22);
    TrackBar2->setOrientation(Qt::Vertical);
    TrackBar2->setVisible(false);
    BitBtn2->setVisible(false);
    GroupBox20 = new qm::TGroupBox("GroupBox20", GroupBox22);
    GroupBox20->setCaption(G("视频信息"));
    GroupBox20->setVisible(false);
    Edit41 = readOnly(new qm::TEdit("Edit41", GroupBox20));
    Edit21 = readOnly(new qm::TEdit("Edit21", GroupBox20));
    Edit61 = readOnly(new qm::TEdit("Edit61", GroupBox20));
    Edit51 = readOnly(new qm::TEdit("Edit51", GroupBox20));
    Edit31 = readOnly(new qm::TEdit("Edit31", GroupBox20));
    Edit71 = readOnly(new qm::TEdit("Edit71", GroupBox20));
    Edit81 = readOnly(new qm::TEdit("Edit81", GroupBox20));
    GroupBox21 = new qm::TGroupBox("GroupBox21", GroupBox22);
    GroupBox21->setCaption(G("GIF动画"));
    GroupBox21->setVisible(false);
    Edit16 = readOnly(new qm::TEdit("Edit16", GroupBox21));
    SpinEdit2 = new qm::TSpinEdit("SpinEdit2", GroupBox21);
    SpinEdit2->setMinValue(1);
    SpinEdit2->setMaxValue(1);
    ComboBox2 = new qm::TComboBox("ComboBox2", GroupBox21);
    CheckBox12 = new qm::TCheckBox("CheckBox12", GroupBox21);
    CheckBox12->setCaption(G("保持原图尺寸"));
    SpeedButton7 = new qm::TButton("SpeedButton7", GroupBox23);
    SpeedButton7->setCaption(G("..."));
    readOnly(Edit9);

    // The static view beside the area view.
    Image3 = new qm::TImage("Image3", central);
    Image3->setFixedSize(130, 36);

    // Menu "节目背景": "无背景" and the "背景" submenu (its palettes are
    // added where their handlers are).
    TBXItem223 = new qm::TTBXItem("TBXItem223", G("无背景"), this);
    TBXSubmenuItem67 = new qm::TTBXSubmenuItem("TBXSubmenuItem67", G("背景"), this);
    TBXItem224 = new qm::TTBXItem("TBXItem224", G("背景文件"), this);
}

void TMAINForm::createMenus()
{
    PopupMenu1 = new QMenu(this);
    TBXToolbar1 = new qm::TTBXToolbar("TBXToolbar1", this);
    TBXToolbar4 = new qm::TTBXToolbar("TBXToolbar4", this);
    TBXToolbar5 = new qm::TTBXToolbar("TBXToolbar5", this);
    MenuFile = new qm::TTBXSubmenuItem("MenuFile", G("文件"), this);
    TBXItem4 = new qm::TTBXItem("TBXItem4", G("新建"), this);
    TBXItem1 = new qm::TTBXItem("TBXItem1", G("打开"), this);
    TBXItem2 = new qm::TTBXItem("TBXItem2", G("保存"), this);
    TBXItem3 = new qm::TTBXItem("TBXItem3", G("另存为"), this);
    MenuExit = new qm::TTBXItem("MenuExit", G("退出"), this);
    MenuProgram = new qm::TTBXSubmenuItem("MenuProgram", G("节目"), this);
    TBXItem9 = new qm::TTBXItem("TBXItem9", G("添加节目"), this);
    TBXItem56 = new qm::TTBXItem("TBXItem56", G("删除(节目/分区)"), this);
    TBXItem81 = new qm::TTBXItem("TBXItem81", G("锁定所有分区"), this);
    MenuSettings = new qm::TTBXSubmenuItem("MenuSettings", G("设置"), this);
    TBXItem16 = new qm::TTBXItem("TBXItem16", G("硬件配置"), this);
    TBXItem21 = new qm::TTBXItem("TBXItem21", G("亮度设置"), this);
    TBXItem22 = new qm::TTBXItem("TBXItem22", G("定时开关机设置"), this);
    MenuSend = new qm::TTBXSubmenuItem("MenuSend", G("发送"), this);
    TBXItem14 = new qm::TTBXItem("TBXItem14", G("下载节目信息"), this);
    TBXItem70 = new qm::TTBXItem("TBXItem70", G("保存节目信息到U盘"), this);
    TBXItem34 = new qm::TTBXItem("TBXItem34", G("校时定时开关机"), this);
    TBXItem18 = new qm::TTBXItem("TBXItem18", G("单元板检测"), this);
    TBXItem19 = new qm::TTBXItem("TBXItem19", G("结束单元板检测"), this);
    MenuView = new qm::TTBXSubmenuItem("MenuView", G("查看"), this);
    TBXItem129 = new qm::TTBXItem("TBXItem129", G("隐藏工具栏"), this);
    TBXSubmenuItem40 = new qm::TTBXSubmenuItem("TBXSubmenuItem40", G("语言"), this);
    TBXItem87 = new qm::TTBXItem("TBXItem87", G("英文"), this);
    TBXItem88 = new qm::TTBXItem("TBXItem88", G("简体中文"), this);
    TBXItem93 = new qm::TTBXItem("TBXItem93", G("繁体中文"), this);
    TBXItem39 = new qm::TTBXItem("TBXItem39", G("新建"), this);
    TBXItem48 = new qm::TTBXItem("TBXItem48", G("打开"), this);
    TBItem1 = new qm::TTBXItem("TBItem1", G("保存"), this);
    TBXItem50 = new qm::TTBXItem("TBXItem50", G("另存为"), this);
    TBXItem150 = new qm::TTBXItem("TBXItem150", G("添加节目"), this);
    TBXItem52 = new qm::TTBXItem("TBXItem52", G("删除"), this);
    TBXItem7 = new qm::TTBXItem("TBXItem7", G("串口网口下载"), this);
    TBXItem13 = new qm::TTBXItem("TBXItem13", G("U盘导入"), this);
    TBXItem51 = new qm::TTBXItem("TBXItem51", G("网口导入"), this);
    // The settings and repair submenu of the main toolbar.
    RepairMenu = new qm::TTBXSubmenuItem("RepairMenu", G("故障排除"), this);
    TBXItem142 = new qm::TTBXItem("TBXItem142", G("故障排除"), this);
    TBXItem143 = new qm::TTBXItem("TBXItem143", G("显示屏设置"), this);
    ToolbarAreaMenu = new qm::TTBXSubmenuItem("ToolbarAreaMenu", G("添加分区"), this);
    TBXItem187 = new qm::TTBXItem("TBXItem187", G("多行文字"), this);
    TBXItem186 = new qm::TTBXItem("TBXItem186", G("单行文字"), this);
    TBXItem188 = new qm::TTBXItem("TBXItem188", G("字幕"), this);
    TBXItem189 = new qm::TTBXItem("TBXItem189", G("炫彩字"), this);
    TBXItem195 = new qm::TTBXItem("TBXItem195", G("图文"), this);
    TBXItem119 = new qm::TTBXItem("TBXItem119", G("图片"), this);
    TBXItem121 = new qm::TTBXItem("TBXItem121", G("动画"), this);
    TBXItem73 = new qm::TTBXItem("TBXItem73", G("数字时钟"), this);
    TBXItem117 = new qm::TTBXItem("TBXItem117", G("表盘时钟"), this);
    TBXItem118 = new qm::TTBXItem("TBXItem118", G("计时器"), this);
    TBXItem31 = new qm::TTBXItem("TBXItem31", G("添加节目"), this);
    TreeAreaMenu = new qm::TTBXSubmenuItem("TreeAreaMenu", G("分区"), this);
    TBXItem35 = new qm::TTBXItem("TBXItem35", G("多行文本"), this);
    TBXItem36 = new qm::TTBXItem("TBXItem36", G("单行文本"), this);
    TBXItem27 = new qm::TTBXItem("TBXItem27", G("字幕"), this);
    TBXItem68 = new qm::TTBXItem("TBXItem68", G("绚彩字"), this);
    TBXItem67 = new qm::TTBXItem("TBXItem67", G("图文"), this);
    TBXItem64 = new qm::TTBXItem("TBXItem64", G("图片"), this);
    TBXItem29 = new qm::TTBXItem("TBXItem29", G("动画"), this);
    TBXItem20 = new qm::TTBXItem("TBXItem20", G("数字时钟"), this);
    TBXItem86 = new qm::TTBXItem("TBXItem86", G("表盘时钟"), this);
    TBXItem28 = new qm::TTBXItem("TBXItem28", G("计时"), this);
    TBXItem33 = new qm::TTBXItem("TBXItem33", G("图片-文字-表格"), this);
    TBSubmenuItem1 = new qm::TTBXSubmenuItem("TBSubmenuItem1", G("删除节目/分区"), this);
    TBXItem30 = new qm::TTBXItem("TBXItem30", G("删除(节目/分区)"), this);
    N10 = new qm::TTBXItem("N10", G("锁定所有分区"), this);
    N11 = new qm::TTBXItem("N11", G("删除当前分区"), this);
    N22 = new qm::TTBXItem("N22", G("隐藏工具栏"), this);
    TBXSubmenuItem8 = new qm::TTBXSubmenuItem("TBXSubmenuItem8", G("节目流水边框"), this);
    TBXSubmenuItem9 = new qm::TTBXSubmenuItem("TBXSubmenuItem9", G("颜色"), this);
    TBXItem75 = new qm::TTBXItem("TBXItem75", G("红色边框"), this);
    TBXItem76 = new qm::TTBXItem("TBXItem76", G("绿色边框"), this);
    TBXItem77 = new qm::TTBXItem("TBXItem77", G("黄色边框"), this);
    TBXItem78 = new qm::TTBXItem("TBXItem78", G("三色边框"), this);
    TBXItem246 = new qm::TTBXItem("TBXItem246", G("蓝色边框"), this);
    TBXItem245 = new qm::TTBXItem("TBXItem245", G("紫红色边框"), this);
    TBXItem244 = new qm::TTBXItem("TBXItem244", G("水绿色边框"), this);
    TBXItem248 = new qm::TTBXItem("TBXItem248", G("白色边框"), this);
    TBXItem247 = new qm::TTBXItem("TBXItem247", G("彩虹色边框"), this);
    TBXSubmenuItem71 = new qm::TTBXSubmenuItem("TBXSubmenuItem71", G("高级"), this);
    TBXItem102 = new qm::TTBXItem("TBXItem102", G("固定显示"), this);
    TBXItem101 = new qm::TTBXItem("TBXItem101", G("闪烁+顺时针转动"), this);
    TBXItem100 = new qm::TTBXItem("TBXItem100", G("顺时针转动"), this);
    TBXItem156 = new qm::TTBXItem("TBXItem156", G("闪烁+逆时针转动"), this);
    TBXItem95 = new qm::TTBXItem("TBXItem95", G("逆时针转动"), this);
    TBXItem151 = new qm::TTBXItem("TBXItem151", G("正反亮闪"), this);
    TBXItem109 = new qm::TTBXItem("TBXItem109", G("快速炫动"), this);
    TBXItem108 = new qm::TTBXItem("TBXItem108", G("中速炫动"), this);
    TBXItem107 = new qm::TTBXItem("TBXItem107", G("慢速炫动"), this);
    TBXSubmenuItem58 = new qm::TTBXSubmenuItem("TBXSubmenuItem58", G("分区流水边框"), this);
    TBXSubmenuItem64 = new qm::TTBXSubmenuItem("TBXSubmenuItem64", G("颜色"), this);
    TBXItem219 = new qm::TTBXItem("TBXItem219", G("红色边框"), this);
    TBXItem220 = new qm::TTBXItem("TBXItem220", G("绿色边框"), this);
    TBXItem221 = new qm::TTBXItem("TBXItem221", G("黄色边框"), this);
    TBXItem222 = new qm::TTBXItem("TBXItem222", G("三色边框"), this);
    TBXItem250 = new qm::TTBXItem("TBXItem250", G("蓝色边框"), this);
    TBXItem251 = new qm::TTBXItem("TBXItem251", G("紫红色边框"), this);
    TBXItem252 = new qm::TTBXItem("TBXItem252", G("水绿色边框"), this);
    TBXItem253 = new qm::TTBXItem("TBXItem253", G("白色边框"), this);
    TBXItem254 = new qm::TTBXItem("TBXItem254", G("彩虹色边框"), this);
    TBXSubmenuItem68 = new qm::TTBXSubmenuItem("TBXSubmenuItem68", G("高级"), this);
    TBXItem197 = new qm::TTBXItem("TBXItem197", G("固定显示"), this);
    TBXItem198 = new qm::TTBXItem("TBXItem198", G("闪烁+顺时针转动"), this);
    TBXItem202 = new qm::TTBXItem("TBXItem202", G("顺时针转动"), this);
    TBXItem201 = new qm::TTBXItem("TBXItem201", G("闪烁+逆时针转动"), this);
    TBXItem204 = new qm::TTBXItem("TBXItem204", G("逆时针转动"), this);
    TBXItem209 = new qm::TTBXItem("TBXItem209", G("正反亮闪"), this);
    TBXItem211 = new qm::TTBXItem("TBXItem211", G("快速炫动"), this);
    TBXItem217 = new qm::TTBXItem("TBXItem217", G("中速炫动"), this);
    TBXItem218 = new qm::TTBXItem("TBXItem218", G("慢速炫动"), this);
    TBXSubmenuItem65 = new qm::TTBXSubmenuItem("TBXSubmenuItem65", G("节目背景"), this);
    TBXItem238 = new qm::TTBXItem("TBXItem238", G("随机"), this);
    TBXItem225 = new qm::TTBXItem("TBXItem225", G("固定显示"), this);
    TBXItem226 = new qm::TTBXItem("TBXItem226", G("闪烁"), this);
    TBXItem227 = new qm::TTBXItem("TBXItem227", G("上移动"), this);
    TBXItem228 = new qm::TTBXItem("TBXItem228", G("下移动"), this);
    TBXItem229 = new qm::TTBXItem("TBXItem229", G("左移动"), this);
    TBXItem230 = new qm::TTBXItem("TBXItem230", G("右移动"), this);
    TBXItem234 = new qm::TTBXItem("TBXItem234", G("左右移动"), this);
    TBXItem237 = new qm::TTBXItem("TBXItem237", G("缩小"), this);
    TBXItem236 = new qm::TTBXItem("TBXItem236", G("放大"), this);
    TBXItem235 = new qm::TTBXItem("TBXItem235", G("脉动"), this);
    TBXItem239 = new qm::TTBXItem("TBXItem239", G("音效"), this);
    TBXItem231 = new qm::TTBXItem("TBXItem231", G("快速炫动"), this);
    TBXItem232 = new qm::TTBXItem("TBXItem232", G("中速炫动"), this);
    TBXItem233 = new qm::TTBXItem("TBXItem233", G("慢速炫动"), this);
    TBXSubmenuItem69 = new qm::TTBXSubmenuItem("TBXSubmenuItem69", G("颜色"), this);
    TBXItem240 = new qm::TTBXItem("TBXItem240", G("红色"), this);
    TBXItem241 = new qm::TTBXItem("TBXItem241", G("绿色"), this);
    TBXItem242 = new qm::TTBXItem("TBXItem242", G("黄色"), this);
    TBXItem243 = new qm::TTBXItem("TBXItem243", G("红黄绿色"), this);
    TBXItem256 = new qm::TTBXItem("TBXItem256", G("蓝色"), this);
    TBXItem257 = new qm::TTBXItem("TBXItem257", G("紫红色"), this);
    TBXItem258 = new qm::TTBXItem("TBXItem258", G("水绿色"), this);
    TBXItem259 = new qm::TTBXItem("TBXItem259", G("白色"), this);
    TBXItem260 = new qm::TTBXItem("TBXItem260", G("彩虹色"), this);
    TBXSubmenuItem66 = new qm::TTBXSubmenuItem("TBXSubmenuItem66", G("高级"), this);
    TBXSubmenuItem39 = new qm::TTBXSubmenuItem("TBXSubmenuItem39", G("颜色"), this);
    TBXSubmenuItem15 = new qm::TTBXSubmenuItem("TBXSubmenuItem15", G("颜色"), this);
    TBXSubmenuItem11 = new qm::TTBXSubmenuItem("TBXSubmenuItem11", G("颜色"), this);
    TBXSubmenuItem16 = new qm::TTBXSubmenuItem("TBXSubmenuItem16", G("颜色"), this);
    TBXSubmenuItem18 = new qm::TTBXSubmenuItem("TBXSubmenuItem18", G("颜色"), this);
    TBXSubmenuItem26 = new qm::TTBXSubmenuItem("TBXSubmenuItem26", G("颜色"), this);
    TBXSubmenuItem20 = new qm::TTBXSubmenuItem("TBXSubmenuItem20", G("颜色"), this);
    TBXSubmenuItem22 = new qm::TTBXSubmenuItem("TBXSubmenuItem22", G("颜色"), this);
    TBXSubmenuItem24 = new qm::TTBXSubmenuItem("TBXSubmenuItem24", G("颜色"), this);
    TBXSubmenuItem28 = new qm::TTBXSubmenuItem("TBXSubmenuItem28", G("颜色"), this);
    TBXSubmenuItem30 = new qm::TTBXSubmenuItem("TBXSubmenuItem30", G("颜色"), this);
    TBXSubmenuItem32 = new qm::TTBXSubmenuItem("TBXSubmenuItem32", G("颜色"), this);
    TBXSubmenuItem34 = new qm::TTBXSubmenuItem("TBXSubmenuItem34", G("颜色"), this);
    TBXSubmenuItem36 = new qm::TTBXSubmenuItem("TBXSubmenuItem36", G("颜色"), this);
    TBXSubmenuItem38 = new qm::TTBXSubmenuItem("TBXSubmenuItem38", G("颜色"), this);
    TBXSubmenuItem47 = new qm::TTBXSubmenuItem("TBXSubmenuItem47", G("颜色"), this);
    TBXSubmenuItem49 = new qm::TTBXSubmenuItem("TBXSubmenuItem49", G("颜色"), this);
    TBXSubmenuItem70 = new qm::TTBXSubmenuItem("TBXSubmenuItem70", G("高级"), this);
    Timer1 = new qm::TTimer("Timer1");
    Timer2 = new qm::TTimer("Timer2");
    Timer3 = new qm::TTimer("Timer3");
}

// ---- arrangement: menus, toolbars, docks, the canvas and the status bar ----

namespace {

QString u8(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Rows of a property panel: a short label, then the row's controls side by side.
// A holder as large as the one child whose size the code sets (the frame
// view, sized to the frames it shows). In a layout the child would take the
// holder's hint instead, and a view without a hint shrinks to a strip.
class HolderFollowsChild : public QObject {
public:
    HolderFollowsChild(QWidget* holder, QWidget* child) : QObject(child), holder_(holder), child_(child)
    {
        child->move(0, 0);
        child->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == child_ && event->type() == QEvent::Resize)
            follow();
        return false;
    }

private:
    void follow() { holder_->setMinimumSize(child_->size()); }

    QWidget* holder_;
    QWidget* child_;
};

class Rows {
public:
    explicit Rows(QWidget* panel) : grid_(new QGridLayout(panel))
    {
        grid_->setContentsMargins(6, 6, 6, 6);
        grid_->setHorizontalSpacing(6);
        grid_->setVerticalSpacing(4);
        grid_->setColumnStretch(1, 1);
    }
    ~Rows() { grid_->setRowStretch(next_, 1); }
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;

    Rows& row(const char* caption, std::initializer_list<QWidget*> widgets)
    {
        return row(caption ? new QLabel(u8(caption)) : nullptr, widgets);
    }
    Rows& row(QWidget* caption, std::initializer_list<QWidget*> widgets)
    {
        auto* line = new QHBoxLayout;
        line->setSpacing(4);
        bool grows = false;
        for (QWidget* w : widgets) {
            line->addWidget(w);
            grows = grows || w->maximumWidth() == QWIDGETSIZE_MAX;
        }
        // A row of narrow controls keeps them at the left.
        if (!grows)
            line->addStretch(1);
        if (caption) {
            grid_->addWidget(caption, next_, 0);
            grid_->addLayout(line, next_, 1);
        } else {
            grid_->addLayout(line, next_, 0, 1, 2);
        }
        ++next_;
        return *this;
    }
    Rows& span(QWidget* w)
    {
        grid_->addWidget(w, next_++, 0, 1, 2);
        return *this;
    }

private:
    QGridLayout* grid_;
    int next_ = 0;
};

// Keeps the scroll box's content as large as the screen panel (which the
// operator drags by coordinates), the screen panel's inside laid out when it
// is resized, and the area view as large as the work image Image1.
class CanvasAligner : public QObject {
public:
    CanvasAligner(TMAINForm& f, QWidget* canvasHost) : QObject(&f), f_(f), host_(canvasHost)
    {
        for (QWidget* w : {static_cast<QWidget*>(f.Ping), static_cast<QWidget*>(f.Image1),
                           static_cast<QWidget*>(f.Panel7)})
            w->installEventFilter(this);
    }

    void alignAll()
    {
        f_.layoutScreenPanel();
        fitHost();
        fitAreaView();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Resize && event->type() != QEvent::Move)
            return false;
        if (busy_)
            return false;
        busy_ = true;
        if (watched == f_.Ping) {
            if (event->type() == QEvent::Resize)
                f_.layoutScreenPanel();
            fitHost();
        } else {
            fitAreaView();
        }
        busy_ = false;
        return false;
    }

private:
    void fitHost() { host_->setMinimumSize(f_.Ping->x() + f_.Ping->width(), f_.Ping->y() + f_.Ping->height()); }

    void fitAreaView()
    {
        const QRect image = f_.Image1->geometry();
        f_.Panel7->resize(image.x() + image.width() + 2, image.y() + image.height() + 2);
        f_.Panel3->setMinimumSize(f_.Panel7->x() + f_.Panel7->width() + 8, f_.Panel7->y() + f_.Panel7->height() + 8);
    }

    TMAINForm& f_;
    QWidget* host_;
    bool busy_ = false;
};

void arrangeMenus(TMAINForm& f)
{
    const qm::TImageList* images = &f.ImageList1;
    QMenuBar* bar = f.menuBar();
    for (qm::TTBXSubmenuItem* menu :
         {f.MenuFile, f.MenuProgram, f.MenuSettings, f.MenuSend, f.MenuView, f.TBXSubmenuItem40}) {
        menu->setImages(images);
        bar->addAction(menu);
    }
    for (qm::TTBXItem* item : {f.TBXItem4, f.TBXItem1, f.TBXItem2, f.TBXItem3})
        f.MenuFile->add(item);
    f.MenuFile->addSeparator();
    f.MenuFile->add(f.MenuExit);
    f.MenuProgram->add(f.TBXItem9);
    f.MenuProgram->add(f.TBXItem56);
    f.MenuProgram->addSeparator();
    f.MenuProgram->add(f.TBXItem81);
    f.MenuSettings->add(f.TBXItem16);
    f.MenuSettings->add(f.TBXItem21);
    f.MenuSettings->add(f.TBXItem22);
    for (qm::TTBXItem* item : {f.TBXItem14, f.TBXItem70, f.TBXItem34})
        f.MenuSend->add(item);
    f.MenuSend->addSeparator();
    f.MenuSend->add(f.TBXItem18);
    f.MenuSend->add(f.TBXItem19);
    f.MenuView->add(f.TBXItem129);
    for (qm::TTBXItem* item : {f.TBXItem87, f.TBXItem88, f.TBXItem93})
        f.TBXSubmenuItem40->add(item);

    // Main toolbar.
    f.TBXItem39->setHint(G("新建一个显示工程"));
    f.TBXItem48->setHint(G("打开一个显示工程"));
    f.TBItem1->setHint(G("保存一个显示工程"));
    f.TBXItem50->setHint(G("另存为一个显示工程"));
    f.TBXToolbar1->setImages(images);
    f.TBXToolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    f.TBXToolbar1->setMovable(false);
    int image = 0;
    for (qm::TTBXItem* item : {f.TBXItem39, f.TBXItem48, f.TBItem1, f.TBXItem50}) {
        item->setImageIndex(image++);
        f.TBXToolbar1->add(item);
    }
    f.TBXToolbar1->addSeparator();
    f.ToolbarAreaMenu->setImages(images);
    for (qm::TTBXItem* item : {f.TBXItem187, f.TBXItem186, f.TBXItem188, f.TBXItem189, f.TBXItem195, f.TBXItem119,
                               f.TBXItem121, f.TBXItem73, f.TBXItem117, f.TBXItem118})
        f.ToolbarAreaMenu->add(item);
    for (qm::TTBXItem* item : {static_cast<qm::TTBXItem*>(f.TBXItem150), static_cast<qm::TTBXItem*>(f.ToolbarAreaMenu),
                               static_cast<qm::TTBXItem*>(f.TBXItem52)}) {
        item->setImageIndex(image++);
        f.TBXToolbar1->add(item);
    }
    f.TBXToolbar1->addSeparator();
    f.RepairMenu->add(f.TBXItem142);
    f.RepairMenu->add(f.TBXItem143);
    for (qm::TTBXItem* item : {static_cast<qm::TTBXItem*>(f.TBXItem7), static_cast<qm::TTBXItem*>(f.TBXItem13),
                               static_cast<qm::TTBXItem*>(f.TBXItem51), static_cast<qm::TTBXItem*>(f.RepairMenu)}) {
        item->setImageIndex(image++);
        f.TBXToolbar1->add(item);
    }
    f.addToolBar(Qt::TopToolBarArea, f.TBXToolbar1);

    // Program tree toolbar.
    f.TBXToolbar4->setImages(images);
    f.TBXToolbar4->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (qm::TTBXItem* item : {f.TBXItem35, f.TBXItem36, f.TBXItem27, f.TBXItem68, f.TBXItem67, f.TBXItem64,
                               f.TBXItem29, f.TBXItem20, f.TBXItem86, f.TBXItem28, f.TBXItem33})
        f.TreeAreaMenu->add(item);
    f.TBSubmenuItem1->add(f.TBXItem30);
    f.TBXToolbar4->add(f.TBXItem31);
    f.TBXToolbar4->add(f.TreeAreaMenu);
    f.TBXToolbar4->add(f.TBSubmenuItem1);

    // Border toolbar: program border, area border, program background.
    f.TBXSubmenuItem71->setImageIndex(107);
    f.TBXSubmenuItem68->setImageIndex(107);
    f.TBXSubmenuItem66->setImageIndex(107);
    f.TBXSubmenuItem70->setImageIndex(107);
    for (qm::TTBXSubmenuItem* menu : {f.TBXSubmenuItem9, f.TBXSubmenuItem64, f.TBXSubmenuItem69, f.TBXSubmenuItem39})
        menu->setImages(images);
    for (qm::TTBXItem* item : {f.TBXItem75, f.TBXItem76, f.TBXItem77, f.TBXItem78})
        f.TBXSubmenuItem9->add(item);
    f.TBXSubmenuItem9->addSeparator();
    for (qm::TTBXItem* item : {f.TBXItem246, f.TBXItem245, f.TBXItem244, f.TBXItem248, f.TBXItem247})
        f.TBXSubmenuItem9->add(item);
    f.TBXSubmenuItem9->addSeparator();
    f.TBXSubmenuItem9->add(f.TBXSubmenuItem71);
    f.TBXSubmenuItem8->add(f.TBXSubmenuItem9);
    f.TBXSubmenuItem8->addSeparator();
    for (qm::TTBXItem* item : {f.TBXItem102, f.TBXItem101, f.TBXItem100, f.TBXItem156, f.TBXItem95, f.TBXItem151})
        f.TBXSubmenuItem8->add(item);
    f.TBXSubmenuItem8->addSeparator();
    for (qm::TTBXItem* item : {f.TBXItem109, f.TBXItem108, f.TBXItem107})
        f.TBXSubmenuItem8->add(item);

    for (qm::TTBXItem* item : {f.TBXItem219, f.TBXItem220, f.TBXItem221, f.TBXItem222})
        f.TBXSubmenuItem64->add(item);
    f.TBXSubmenuItem64->addSeparator();
    for (qm::TTBXItem* item : {f.TBXItem250, f.TBXItem251, f.TBXItem252, f.TBXItem253, f.TBXItem254})
        f.TBXSubmenuItem64->add(item);
    f.TBXSubmenuItem64->addSeparator();
    f.TBXSubmenuItem64->add(f.TBXSubmenuItem68);
    f.TBXSubmenuItem58->add(f.TBXSubmenuItem64);
    f.TBXSubmenuItem58->addSeparator();
    for (qm::TTBXItem* item : {f.TBXItem197, f.TBXItem198, f.TBXItem202, f.TBXItem201, f.TBXItem204, f.TBXItem209})
        f.TBXSubmenuItem58->add(item);
    f.TBXSubmenuItem58->addSeparator();
    for (qm::TTBXItem* item : {f.TBXItem211, f.TBXItem217, f.TBXItem218})
        f.TBXSubmenuItem58->add(item);

    f.TBXSubmenuItem65->add(f.TBXItem223);
    f.TBXSubmenuItem67->add(f.TBXItem224);
    f.TBXSubmenuItem65->add(f.TBXSubmenuItem67);
    f.TBXSubmenuItem65->addSeparator();
    for (qm::TTBXItem* item : {f.TBXItem238, f.TBXItem225, f.TBXItem226, f.TBXItem227, f.TBXItem228, f.TBXItem229,
                               f.TBXItem230, f.TBXItem234, f.TBXItem237, f.TBXItem236, f.TBXItem235, f.TBXItem239})
        f.TBXSubmenuItem65->add(item);
    f.TBXSubmenuItem65->addSeparator();
    for (qm::TTBXItem* item : {f.TBXItem231, f.TBXItem232, f.TBXItem233})
        f.TBXSubmenuItem65->add(item);
    f.TBXSubmenuItem65->addSeparator();
    for (qm::TTBXItem* item : {f.TBXItem240, f.TBXItem241, f.TBXItem242, f.TBXItem243})
        f.TBXSubmenuItem69->add(item);
    f.TBXSubmenuItem69->addSeparator();
    for (qm::TTBXItem* item : {f.TBXItem256, f.TBXItem257, f.TBXItem258, f.TBXItem259, f.TBXItem260})
        f.TBXSubmenuItem69->add(item);
    f.TBXSubmenuItem69->addSeparator();
    f.TBXSubmenuItem69->add(f.TBXSubmenuItem66);
    f.TBXSubmenuItem65->add(f.TBXSubmenuItem69);

    f.TBXToolbar5->setToolButtonStyle(Qt::ToolButtonTextOnly);
    f.TBXToolbar5->add(f.TBXSubmenuItem8);
    f.TBXToolbar5->add(f.TBXSubmenuItem58);
    f.TBXToolbar5->add(f.TBXSubmenuItem65);

    // The colour buttons of the property panels.
    f.TBXSubmenuItem39->add(f.TBXSubmenuItem70);
    const std::pair<qm::TTBXToolbar*, qm::TTBXSubmenuItem*> colourButtons[] = {
        {f.WB_ZTYS, f.TBXSubmenuItem39},      {f.SZSZ_GDWB_YS, f.TBXSubmenuItem15}, {f.SZSZ_NYR_YS, f.TBXSubmenuItem11},
        {f.SZSZ_XQ_YS, f.TBXSubmenuItem16},   {f.SZSZ_SFM_YS, f.TBXSubmenuItem18},  {f.MNSZ_GDWB_YS, f.TBXSubmenuItem26},
        {f.MNSZ_NYR_YS, f.TBXSubmenuItem20},  {f.MNSZ_XQ_YS, f.TBXSubmenuItem22},   {f.MNSZ_SFM_YS, f.TBXSubmenuItem24},
        {f.MNSZ_369_YS, f.TBXSubmenuItem28},  {f.MNSZ_ZD_YS, f.TBXSubmenuItem30},   {f.MNSZ_FD_YS, f.TBXSubmenuItem32},
        {f.MNSZ_SZ_YS, f.TBXSubmenuItem34},   {f.MNSZ_FZ_YS, f.TBXSubmenuItem36},   {f.MNSZ_MZ_YS, f.TBXSubmenuItem38},
        {f.DJS_M_GD_YS, f.TBXSubmenuItem47},  {f.DJS_M_JS_YS, f.TBXSubmenuItem49},
    };
    for (const auto& [toolbar, button] : colourButtons) {
        toolbar->setImages(images);
        toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        toolbar->setIconSize(QSize(12, 12));
        button->setImages(images);
        toolbar->add(button);
    }

    // The cell's pop-up menu.
    f.PopupMenu1->addAction(f.N10);
    f.PopupMenu1->addAction(f.N11);
    f.PopupMenu1->addSeparator();
    f.PopupMenu1->addAction(f.N22);
}

void arrangePropertyPanels(TMAINForm& f)
{
    // Numbers need little room; the format buttons are small squares.
    for (QSpinBox* spin : f.Panel1->findChildren<QSpinBox*>())
        spin->setMaximumWidth(90);
    for (qm::TButton* button : {f.SpeedButton2, f.SpeedButton3, f.SpeedButton4, f.WB_JC, f.WB_XT, f.WB_XHX})
        button->setFixedWidth(32);

    // Program panel.
    auto* week = new QWidget;
    auto* weekGrid = new QGridLayout(week);
    weekGrid->setContentsMargins(0, 0, 0, 0);
    int day = 0;
    for (qm::TCheckBox* box : {f.CheckBox5, f.CheckBox1, f.CheckBox3, f.CheckBox4, f.CheckBox6, f.CheckBox7, f.CheckBox8}) {
        weekGrid->addWidget(box, day / 4, day % 4);
        ++day;
    }
    f.JM_BFFS->setItems(JM_BFFS_items());
    f.SpinEdit1->setMinValue(1);
    f.SpinEdit1->setMaxValue(5);
    auto* periods = new QGridLayout(f.GroupBox2);
    periods->setContentsMargins(6, 6, 6, 6);
    periods->addWidget(f.JM_CK_DSBF, 0, 0, 1, 2);
    periods->addWidget(new QLabel(u8("时段数")), 0, 2);
    periods->addWidget(f.SpinEdit1, 0, 3);
    struct Period {
        QWidget* startLabel;
        QWidget* start;
        QWidget* endLabel;
        QWidget* end;
        QWidget* volumeLabel;
        QWidget* volume;
    };
    const Period rows[] = {
        {new QLabel(u8("起播时间1")), f.sj1ks, new QLabel(u8("停播时间")), f.sj1js, f.Label26, f.sound1},
        {f.Label16, f.sj2ks, f.Label15, f.sj2js, f.Label27, f.sound2},
        {f.Label18, f.sj3ks, f.Label17, f.sj3js, f.Label28, f.sound3},
        {f.Label20, f.sj4ks, f.Label19, f.sj4js, f.Label29, f.sound4},
        {f.Label22, f.sj5ks, f.Label21, f.sj5js, f.Label30, f.sound5},
    };
    int r = 1;
    for (const Period& p : rows) {
        int c = 0;
        for (QWidget* w : {p.startLabel, p.start, p.endLabel, p.end, p.volumeLabel, p.volume})
            periods->addWidget(w, r, c++);
        ++r;
    }
    Rows(f.GroupBox20)
        .row("影片播放时间总长", {f.Edit41})
        .row("总帧数", {f.Edit21})
        .row("视频文件大小", {f.Edit61})
        .row("当前帧位置", {f.Edit51})
        .row("当前帧", {f.Edit31})
        .row("帧/秒", {f.Edit71})
        .row("影片实际尺寸", {f.Edit81});
    Rows(f.GroupBox21)
        .row("总帧数", {f.Edit16})
        .row("查看帧", {f.SpinEdit2})
        .row("动画速度", {f.ComboBox2})
        .row(static_cast<QWidget*>(nullptr), {f.CheckBox12});
    Rows(f.GroupBox22)
        .row(static_cast<QWidget*>(nullptr), {f.Edit17, f.SpeedButton6})
        .row(static_cast<QWidget*>(nullptr), {f.TrackBar2, f.BitBtn2})
        .span(f.GroupBox20)
        .span(f.GroupBox21);
    (new QHBoxLayout(f.GroupBox24))->addWidget(f.Edit10);
    auto* sound = new QHBoxLayout(f.GroupBox23);
    sound->addWidget(f.Edit9);
    sound->addWidget(f.SpeedButton7);
    Rows(f.JM_Panel)
        .row("播放日期", {f.disp_startdate, new QLabel(u8("至")), f.disp_enddate})
        .row("播放星期", {week})
        .row(static_cast<QWidget*>(nullptr), {f.JM_BFFS, f.JM_BF_DCBF})
        .span(f.GroupBox2)
        .span(f.GroupBox22)
        .span(f.GroupBox24)
        .span(f.GroupBox23);

    // Effects shared by text and picture areas.
    Rows(f.FENQU_Panel)
        .row("显示特效", {f.CB_Fanshi})
        .row("特效速度", {f.CB_Shudu})
        .row("停留时间", {f.SP_Tingliu})
        .row("清场方式", {f.CB_QCFanshi})
        .row("清场速度", {f.CB_QCShudu});

    // Plain text.
    Rows(f.WB_Panel)
        .row("位置", {f.SP_X, f.SP_Y})
        .row("大小", {f.SP_W, f.SP_H})
        .row("字体", {f.WB_CB_ZT})
        .row("字号", {f.WB_CB_ZTDX})
        .row("格式", {f.SpeedButton2, f.SpeedButton3, f.SpeedButton4, f.WB_JC, f.WB_XT, f.WB_XHX})
        .row("颜色", {f.WB_ZTYS, f.WB_CK_DL})
        .row("文本", {f.SpeedButton1})
        .span(f.WB_M_WB);

    // Rich text.
    f.Panel33->setFrameShape(QFrame::NoFrame);
    // The subtitle editor's controls are laid out inside Panel33 with it.
    Rows(f.TW_Panel)
        .span(f.Panel33)
        .row(static_cast<QWidget*>(nullptr), {f.BitBtn1, f.Button7});

    // Animation and colourful text.
    Rows(f.GroupBox16)
        .row("总帧数", {f.DH_E_ZZS})
        .row("查看帧", {f.SH_SP_TQZS})
        .row("动画速度", {f.DH_CB_DHSD})
        .row(static_cast<QWidget*>(nullptr), {f.DH_CK_BCYT});
    Rows(f.GroupBox19)
        .row("影片播放时间总长", {f.Edit4})
        .row("总帧数", {f.Edit2})
        .row("视频文件大小", {f.Edit6})
        .row("当前帧位置", {f.Edit5})
        .row("当前帧", {f.Edit3})
        .row("帧/秒", {f.Edit7})
        .row("影片实际尺寸", {f.Edit8})
        .row(static_cast<QWidget*>(nullptr), {f.CheckBox10});
    new HolderFollowsChild(f.Panel2, f.PPanel);
    Rows(f.DH_Panel)
        .row("文件", {f.DH_E_WJM, f.SpeedButton14})
        .row(static_cast<QWidget*>(nullptr), {f.Button6, f.Button1, f.ButtonSave})
        .span(f.GroupBox16)
        .span(f.GroupBox19)
        .row(static_cast<QWidget*>(nullptr), {f.TrackBar1, f.BitBtn3})
        .span(f.Panel2)
        .span(f.AviView);

    // Picture.
    auto* picture = new QHBoxLayout(f.Panel35);
    picture->setContentsMargins(0, 0, 0, 0);
    picture->addWidget(f.Image5);
    picture->addStretch(1);
    Rows(f.TP_Panel)
        .row(f.Label76, {f.Edit1, f.SpeedButton5})
        .span(f.Panel35);

    // Dial clock.
    Rows(f.MNSZ_Panel)
        .row("位置", {f.MNSZ_SP_X, f.MNSZ_SP_Y})
        .row("大小", {f.MNSZ_SP_W, f.MNSZ_SP_H})
        .row("固定文字", {f.MNSZ_E_GDWB, f.MNSZ_GDWB_YS})
        .row("字体", {f.MNSZ_CB_ZT, f.MNSZ_CB_ZTDX})
        .row("日期字体", {f.MNSZ_RQ_ZT, f.MNSZ_RQ_ZTDX})
        .row(static_cast<QWidget*>(nullptr), {f.MNSZ_CK_NYR, f.MNSZ_CB_NYR, f.MNSZ_NYR_YS})
        .row(static_cast<QWidget*>(nullptr), {f.MNSZ_CK_XQ, f.MNSZ_CB_XQ, f.MNSZ_XQ_YS})
        .row(static_cast<QWidget*>(nullptr), {f.MNSZ_CK_SFM, f.MNSZ_CB_SFM, f.MNSZ_SFM_YS})
        .row("时差", {f.MNSZ_CB_SC, f.MNSZ_SP_XS, f.MNSZ_SP_FZ})
        .row("3/6/9/12点", {f.MNSZ_CB_369XZ, f.MNSZ_SP_369DX, f.MNSZ_369_YS})
        .row("时点属性", {f.MNSZ_CB_ZDXZ, f.MNSZ_SP_ZDDX, f.MNSZ_ZD_YS})
        .row(f.Label54, {f.MNSZ_CB_FDXZ, f.MNSZ_SP_FDDX, f.MNSZ_FD_YS})
        .row("时针", {f.MNSZ_SP_SZDX, f.MNSZ_SZ_YS})
        .row("分针", {f.MNSZ_SP_FZDX, f.MNSZ_FZ_YS})
        .row("秒针", {f.MNSZ_SP_MZDX, f.MNSZ_MZ_YS});

    // Digital clock.
    f.Panel16->setFrameShape(QFrame::NoFrame);
    auto* weekday = new QHBoxLayout(f.Panel16);
    weekday->setContentsMargins(0, 0, 0, 0);
    weekday->addWidget(f.SZSZ_CK_XQ);
    weekday->addWidget(f.SZSZ_CB_XQ);
    Rows(f.SZSZ_Panel)
        .row("位置", {f.SZSZ_SP_X, f.SZSZ_SP_Y})
        .row("大小", {f.SZSZ_SP_W, f.SZSZ_SP_H})
        .row("固定文字", {f.SZSZ_E_GDWB, f.SZSZ_GDWB_YS})
        .row("字体", {f.SZSZ_CB_ZT, f.SZSZ_CB_ZTDX})
        .span(f.SZSZ_GP_HXZ)
        .row(static_cast<QWidget*>(nullptr), {f.SZSZ_CK_NYR, f.SZSZ_CB_NYR, f.SZSZ_NYR_YS})
        .row(static_cast<QWidget*>(nullptr), {f.Panel16, f.SZSZ_XQ_YS})
        .row(static_cast<QWidget*>(nullptr), {f.SZSZ_CK_SFM, f.SZSZ_CB_SFM, f.SZSZ_SFM_YS})
        .row("时差", {f.SZSZ_CB_SC, f.SZSZ_SP_XS, f.SZSZ_CB_FZ});

    // Countdown.
    Rows(f.DJS_Panel)
        .row("位置", {f.DJS_SP_X, f.DJS_SP_Y})
        .row("大小", {f.DJS_SP_W, f.DJS_SP_H})
        .row("固定文字", {f.DJS_E_GDWB, f.DJS_M_GD_YS})
        .row("字体", {f.DJS_CB_ZT, f.DJS_CB_ZTDX})
        .row("目标日期", {f.DDJS_DP_RQ})
        .row("目标时间", {f.DDJS_DP_SJ})
        .span(f.DJS_GP_HXZ)
        .row(static_cast<QWidget*>(nullptr), {f.DJS_CK_DW, f.DJS_M_JS_YS})
        .row(static_cast<QWidget*>(nullptr), {f.DJS_CK_T, f.E_TS})
        .row(static_cast<QWidget*>(nullptr), {f.DJS_CK_X, f.E_XS})
        .row(static_cast<QWidget*>(nullptr), {f.DSJ_CK_F, f.E_FZ})
        .row(static_cast<QWidget*>(nullptr), {f.DJS_CK_M, f.E_MZ});

    // Panel1 holds the panels (one shown at a time) and the shared effects below.
    f.Panel1->setFrameShape(QFrame::NoFrame);
    auto* stack = new QVBoxLayout(f.Panel1);
    stack->setContentsMargins(0, 0, 0, 0);
    for (qm::TPanel* panel : {f.JM_Panel, f.WB_Panel, f.TW_Panel, f.DH_Panel, f.MNSZ_Panel, f.SZSZ_Panel, f.DJS_Panel,
                              f.TP_Panel, f.FENQU_Panel}) {
        stack->addWidget(panel);
        panel->hide();
    }
    stack->addStretch(1);

    // The group's project file.
    f.Label14->setCaption(G("工程文件"));
    Rows(f.Panel37)
        .span(f.Label93)
        .row(f.Label14, {f.Edit11})
        .row(static_cast<QWidget*>(nullptr), {f.Button222, f.Button8});

    auto* props = new QWidget;
    auto* column = new QVBoxLayout(props);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(f.Panel1);
    column->addWidget(f.Panel37);
    column->addStretch(1);
    f.Panel37->hide();
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(props);
    f.TBXDockablePanel4->setWidget(scroll);
    f.TBXDockablePanel4->setMinimumWidth(380);
}

void arrangeCanvas(TMAINForm& f)
{
    // The toolbar panel with the border toolbar.
    f.Panel5->setFrameShape(QFrame::NoFrame);
    auto* tools = new QHBoxLayout(f.Panel5);
    tools->setContentsMargins(2, 2, 2, 2);
    tools->addWidget(f.TBXToolbar5);
    tools->addStretch(1);

    // The screen panel inside the scroll box; it is placed by coordinates
    // (the operator drags it), so its host only grows to hold it.
    auto* host = new QWidget;
    host->setObjectName("ScrollBox3Host");
    f.ScrollBox3->setWidget(host);
    f.ScrollBox3->setWidgetResizable(true);
    f.Ping->setParent(host);
    f.Ping->setFrameStyle(QFrame::Panel | QFrame::Raised);
    f.Ping->setLineWidth(3);
    f.Ping->setGeometry(0, 0, 276, 84);
    f.Ping->show();
    for (qm::TPanel* panel : {f.TOPPanel, f.BOTTOMPanel, f.LEFTPanel, f.RIGHTPanel, f.MainPanel}) {
        panel->setFrameShape(QFrame::NoFrame);
        panel->setAutoFillBackground(true);
        QPalette black = panel->palette();
        black.setColor(QPalette::Window, Qt::black);
        panel->setPalette(black);
    }
    f.TOPPanel->setHeight(0);
    f.BOTTOMPanel->setHeight(0);
    f.LEFTPanel->setWidth(0);
    f.RIGHTPanel->setWidth(0);

    // The area view: the work image Image1 framed by Panel7 on Panel3.
    f.Panel7->setParent(f.Panel3);
    f.Panel7->move(8, 8);
    f.Image1->setGeometry(2, 2, 128, 32);
    auto* view = new QScrollArea;
    view->setObjectName("Panel3Scroll");
    view->setWidget(f.Panel3);
    view->setWidgetResizable(true);
    view->setFixedHeight(150);

    auto* column = new QVBoxLayout(f.central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(f.Panel5);
    column->addWidget(f.ScrollBox3, 1);
    column->addWidget(f.Label42);
    auto* views = new QHBoxLayout;
    views->addWidget(view, 1);
    views->addWidget(f.Image3);
    column->addLayout(views);

    (new CanvasAligner(f, host))->alignAll();
}

void arrangeDocksAndStatus(TMAINForm& f)
{
    const auto fixedDock = QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable;

    auto* tree = new QWidget;
    auto* treeColumn = new QVBoxLayout(tree);
    treeColumn->setContentsMargins(0, 0, 0, 0);
    treeColumn->setSpacing(0);
    treeColumn->addWidget(f.TBXToolbar4);
    treeColumn->addWidget(f.RzCheckTree1, 1);
    f.RzCheckTree1->setImages(&f.ImageList1);
    f.RzCheckTree1->setHeaderHidden(true);
    f.DockablePanel->setWidget(tree);
    f.DockablePanel->setFeatures(fixedDock);
    f.DockablePanel->setMinimumWidth(200);
    f.addDockWidget(Qt::LeftDockWidgetArea, f.DockablePanel);

    f.RzCheckTree->setImages(&f.ImageList1);
    f.RzCheckTree->setHeaderHidden(true);
    f.TBXDockablePanel1->setWidget(f.RzCheckTree);
    f.TBXDockablePanel1->setFeatures(fixedDock);
    f.addDockWidget(Qt::LeftDockWidgetArea, f.TBXDockablePanel1);
    f.TBXDockablePanel1->hide();

    f.TBXDockablePanel4->setFeatures(fixedDock);
    f.addDockWidget(Qt::RightDockWidgetArea, f.TBXDockablePanel4);

    // Status bar: size, colour, unit board, mode, port / found cards,
    // serial ports, project file, drag mode.
    f.setStatusBar(f.StatusBar1);
    const int widths[] = {150, 140, 130, 50, 0, 60, 320, 110};
    for (int i = 0; i < f.StatusBar1->panelCount() && i < 8; ++i)
        f.StatusBar1->setPanelWidth(i, widths[i]);
    const std::pair<int, qm::TComboBox*> lists[] = {{4, f.ComboBox1}, {5, f.Combo1}};
    for (const auto& [panel, list] : lists) {
        if (QLabel* label = f.StatusBar1->panelLabel(panel)) {
            auto* line = new QHBoxLayout(label);
            line->setContentsMargins(0, 0, 0, 0);
            line->addWidget(list);
        }
    }
    f.ComboBox1->hide();
}

void arrangeMainWindow(TMAINForm& f)
{
    arrangeMenus(f);
    arrangePropertyPanels(f);
    arrangeCanvas(f);
    arrangeDocksAndStatus(f);
    f.Timer1->setEnabled(false);
    f.Timer2->setEnabled(false);
    f.Timer3->setEnabled(false);
    f.resize(1200, 780);
}

} // namespace
