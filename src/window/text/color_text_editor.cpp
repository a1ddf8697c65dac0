// The colourful-text editor window. The frames themselves are made without
// a window (color_text_frames, color_text_page); the handlers here gather
// the controls' values, call those and show the result.
#include "window/text/color_text_editor.h"

#include <QFont>
#include <QHBoxLayout>
#include <QPalette>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

#include "canvas/strip_reset.h"
#include "clockmedia/media_area_rules.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/gui/fonts.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/file_refusal.h"
#include "text/color_text_backgrounds.h"
#include "text/color_text_effects.h"
#include "text/color_text_frames.h"
#include "text/color_text_page.h"
#include "text/text_layout.h"
#include "text/text_render.h"

namespace fs = std::filesystem;

namespace {

// Colour codes from here up stand for palette cells: cell = code - 107, so a stored 110 is cell 3.
// On a menu item the image index stays 107 and the cell travels in Tag.
constexpr int kColorTextPaletteCode = 107;
constexpr int kColourPerChar = 78;
constexpr int kRed = 79;
// Stands in AreaFile once the area's own GIF could not be shown, so that closing picks a new name.
constexpr char kNoGifYet[] = "321123.bmp";
// The preview plays the GIF's frames at this pace at the fastest (the
// frames carry a delay of one hundredth of a second).
constexpr int kPreviewMinimumMs = 50;

// CurAreaNo counts from 1 and indexes the record's arrays directly, so the handlers ask this
// before they touch the record. 0 means no area as far as they are concerned.
bool colorAreaInRange()
{
    return CurAreaNo >= 1 && CurAreaNo <= kAreaSlots;
}

// Expects a palette colour already folded to 107: a raw code such as 110 would fall to the default
// and be called red, as 79 does.
std::string captionForCode(int code)
{
    switch (code) {
    case 78: return SColorPerChar;
    case 80: return SYellow;
    case 81: return SGreen;
    case 97: return SRainbow;
    case 98: return SWhite;
    case 100: return SFuchsia;
    case 101: return SAqua;
    case 104: return SBlue;
    case kColorTextPaletteCode: return SAdvancedColor;
    default: return SRed;
    }
}

// Works on a copy of the memo's font and sets it back, so family and size stay as they were.
void setMemoStyle(qm::TMemo* memo, bool bold, bool italic, bool underline)
{
    QFont font = memo->font();
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    memo->setFont(font);
}

// Takes one snapshot of the controls for the renderer. The colour needs two values, the image
// index for the kind and Tag for the palette cell; either alone does not identify a palette
// colour.
qm::textarea::TextPanelValues readPanel(const TForm6& f)
{
    qm::textarea::TextPanelValues v;
    v.colourImageIndex = f.TBXSubmenuItem39->ImageIndex();
    v.colourTag = f.TBXSubmenuItem39->Tag;
    v.fontIndex = f.WB_CB_ZT->ItemIndex();
    v.fontText = f.WB_CB_ZT->Text();
    v.sizeIndex = f.WB_CB_ZTDX->ItemIndex();
    v.sizeText = f.WB_CB_ZTDX->Text();
    v.boldDown = f.WB_JC->isChecked();
    v.italicDown = f.WB_XT->isChecked();
    v.underlineDown = f.WB_XHX->isChecked();
    const QFont memoFont = f.WB_M_WB->font();
    v.memoBold = memoFont.bold();
    v.memoItalic = memoFont.italic();
    v.memoUnderline = memoFont.underline();
    v.memoFontColour = f.WB_M_WB->FontColor();
    v.memoText = f.WB_M_WB->Text();
    v.couplet = false;
    return v;
}

// The image index doubles as the colour code: WB_HSClick reads it back from the clicked item. The
// click handler refers to the form, so the item must not outlive it.
qm::TTBXItem* makeColourItem(TForm6& f, const qm::TImageList* images, const char* name, const char* caption, int code)
{
    auto* item = new qm::TTBXItem(name, G(caption), &f);
    item->setImages(images);
    item->setImageIndex(code);
    item->OnClick = [&f](qm::Sender sender) { f.WB_HSClick(sender); };
    return item;
}

// Pages and page lines count whole areas of the full width.
int pagesOf(int areaWidth, int imageWidth)
{
    // Rounds up, so a part page counts as a page: width 64 and a picture of 130 give (130 + 63) /
    // 64 = 3. A width below 1 would divide by zero and gives one page.
    return areaWidth < 1 ? 1 : (imageWidth + areaWidth - 1) / areaWidth;
}
int pageLinesOf(int areaWidth, int imageWidth)
{
    // Rounds down, unlike pagesOf: the same 130 over 64 gives 2, as the part page at the end does
    // not count.
    return areaWidth < 1 ? 1 : imageWidth / areaWidth;
}

// A generation of effect row `row` on the current area, without its text
// picture.
qm::colortext::FrameRequest requestFor(int row)
{
    const TjiemuProp& j = currentProgram();
    const int a = CurAreaNo;
    qm::colortext::FrameRequest request;
    request.effectRow = row;
    request.areaWidth = j.AreaWidth[a];
    request.areaHeight = j.AreaHeight[a];
    request.border = j.AreaBorderHeight[a];
    request.areaName = j.AreaName[a];
    return request;
}

// False, after telling the operator, when the GIF could not keep the frames
// of effect row `row` on the current area: nothing is generated, and the
// area and its GIF stay as they were.
bool framesFit(int row, const qm::colortext::ColorTextGif& gif)
{
    // Judged from the plan alone, before any frame is made, which is what lets a refusal leave gif
    // untouched. An empty refusal text means the frames fit.
    const qm::colortext::FrameRequest request = requestFor(row);
    const std::string refusal = qm::colortext::refusalOf(request, qm::colortext::planFrames(request), gif);
    if (refusal.empty())
        return true;
    qm::errorBox(qm::gbk::fromUtf8(refusal));
    return false;
}

} // namespace

// The controls must exist before FormCreate, which fills them and renders. Both now and
// templateGif hold defaults that the opener may replace: the template is read in FormShow and the
// clock in FormClose, not here.
TForm6::TForm6(const qm::TImageList* images, QWidget* parent) : TForm("Form6", parent)
{
    now = [] { return qm::LocaleFormats::instance().now(); };
    templateGif = qm::colortext::templateGifFolder() / qm::colortext::kTemplateGifName;
    buildControls(images);
    previewTimer_.setInterval(kPreviewMinimumMs);
    // Wraps round at the end, so three frames play 0, 1, 2, 0. The empty test also keeps the
    // remainder from dividing by zero.
    QObject::connect(&previewTimer_, &QTimer::timeout, this, [this] {
        if (!gif_.empty())
            showPreviewFrame((previewFrame_ + 1) % gif_.frameCount());
    });
    FormCreate();
}

TForm6::~TForm6() = default;

void TForm6::buildControls(const qm::TImageList* images)
{
    setCaption(G("炫彩字编辑"));
    setFont(QFont(qm::ledFamily(G("宋体"))));
    resize(482, 324);

    // The preview.
    ScrollBox2 = new QScrollArea(this);
    ScrollBox2->setObjectName(QStringLiteral("ScrollBox2"));
    Panel4 = new qm::TPanel("Panel4");
    Panel4->setStyleSheet(QStringLiteral("background: white;"));
    Image9 = new qm::TImage("Image9", Panel4);
    Image9->setStretch(true);
    ScrollBox2->setWidget(Panel4);
    ScrollBox2->setWidgetResizable(false);

    // The effect and background menus and "生成炫彩字".
    auto* Panel7 = new qm::TPanel("Panel7", this);
    Panel7->setFixedHeight(27);
    TBXToolbar5 = new qm::TTBXToolbar("TBXToolbar5", Panel7);
    TBXToolbar5->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TBXSubmenuItem1 = new qm::TTBXSubmenuItem("TBXSubmenuItem1", G("显示特技"), this);
    TBXSubmenuItem5 = new qm::TTBXSubmenuItem("TBXSubmenuItem5", G("背景效果"), this);
    // Sized first and then filled by effect index, so the lists below can pick an item by row
    // whatever the order of the effect table.
    effectItems.assign(qm::colortext::kEffectCount, nullptr);
    for (const qm::colortext::ColorTextEffect& effect : qm::colortext::colorTextEffects()) {
        auto* item = new qm::TTBXItem(effect.item, qm::colortext::effectName(effect.index), this);
        // Copied into the handler by value, so each item keeps its own row after the loop has
        // moved on.
        const int row = effect.index;
        item->OnClick = [this, row](qm::Sender) { effectClick(row); };
        effectItems[static_cast<std::size_t>(row)] = item;
    }
    for (const qm::colortext::EffectSubmenu& sub : qm::colortext::effectSubmenus()) {
        auto* menu = new qm::TTBXSubmenuItem(sub.item, sub.caption, this);
        menu->setVisible(sub.visible);
        // Takes items out of effectItems, so the loop above has to have filled it.
        for (int row : sub.rows)
            menu->add(effectItems[static_cast<std::size_t>(row)]);
        TBXSubmenuItem1->add(menu);
        // Kept in table order, since checkEffect finds a submenu by the position that
        // submenuOfEffect returns.
        effectSubmenus.push_back(menu);
    }
    for (const qm::colortext::ColorTextBackgroundItem& bg : qm::colortext::colorTextBackgrounds()) {
        auto* item = new qm::TTBXItem(bg.item, bg.caption, this);
        const int code = bg.code;
        item->OnClick = [this, code](qm::Sender) { backgroundClick(code); };
        TBXSubmenuItem5->add(item);
        if (code == 0)
            TBXSubmenuItem5->addSeparator();
        // Pushed in the order of the background table; checkBackground pairs item and table entry
        // by position, so no entry may be skipped here.
        backgroundItems.push_back(item);
    }
    TBXToolbar5->add(TBXSubmenuItem1);
    TBXToolbar5->add(TBXSubmenuItem5);
    Button12 = new qm::TButton("Button12", Panel7);
    Button12->setCaption(G("生成炫彩字"));
    Button12->setFontColor(qm::rgbColor(255, 0, 0));
    Button12->OnClick = [this](qm::Sender s) { Button12Click(s); };
    auto* menuRow = new QHBoxLayout(Panel7);
    menuRow->setContentsMargins(0, 0, 0, 0);
    menuRow->addWidget(TBXToolbar5);
    menuRow->addStretch(1);
    menuRow->addWidget(Button12);

    // The text panel.
    WB_Panel = new qm::TPanel("WB_Panel", this);
    // A style sheet writes the namespace's "::" as "--". Naming the panel keeps the grey off the
    // controls inside it.
    WB_Panel->setStyleSheet(QStringLiteral("qm--TPanel#WB_Panel { background: #666666; }"));
    WB_CB_ZT = new qm::TComboBox("WB_CB_ZT", WB_Panel);
    WB_CB_ZT->setMaxVisibleItems(20);
    WB_CB_ZTDX = new qm::TComboBox("WB_CB_ZTDX", WB_Panel);
    WB_CB_ZTDX->setMaxVisibleItems(20);
    WB_CB_ZTDX->setItems(WB_CB_ZTDX_items());
    WB_ZTYS = new qm::TTBXToolbar("WB_ZTYS", WB_Panel);
    WB_ZTYS->setImages(images);
    WB_ZTYS->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TBXSubmenuItem39 = new qm::TTBXSubmenuItem("TBXSubmenuItem39", G("颜色"), this);
    TBXSubmenuItem39->setImages(images);
    TBXSubmenuItem70 = new qm::TTBXSubmenuItem("TBXSubmenuItem70", G("高级"), this);
    TBXSubmenuItem70->setImages(images);
    // This index is also the code that sends WB_HSClick to its palette case when the palette
    // handlers pass this item as sender.
    TBXSubmenuItem70->setImageIndex(kColorTextPaletteCode);
    WB_HS = makeColourItem(*this, images, "WB_HS", "红色", 79);
    WB_LS = makeColourItem(*this, images, "WB_LS", "绿色", 81);
    WB_FS = makeColourItem(*this, images, "WB_FS", "黄色", 80);
    WB_YZYS = makeColourItem(*this, images, "WB_YZYS", "一字一色", 78);
    TBXItem262 = makeColourItem(*this, images, "TBXItem262", "蓝色", 104);
    TBXItem263 = makeColourItem(*this, images, "TBXItem263", "紫红色", 100);
    TBXItem264 = makeColourItem(*this, images, "TBXItem264", "水绿色", 101);
    TBXItem265 = makeColourItem(*this, images, "TBXItem265", "白色", 98);
    TBXItem266 = makeColourItem(*this, images, "TBXItem266", "彩虹", 97);
    for (qm::TTBXItem* item : {WB_HS, WB_LS, WB_FS, WB_YZYS}) {
        TBXSubmenuItem39->add(item);
        TBXSubmenuItem39->addSeparator();
    }
    for (qm::TTBXItem* item : {TBXItem262, TBXItem263, TBXItem264, TBXItem265, TBXItem266})
        TBXSubmenuItem39->add(item);
    TBXSubmenuItem39->addSeparator();
    TBXSubmenuItem39->add(TBXSubmenuItem70);
    TBXColorPalette1 = new qm::TColorPalette("TBXColorPalette1", PaletteColors);
    qm::addToMenu(TBXSubmenuItem70->menu(), TBXColorPalette1);
    // The two events carry different things: the click knows the cell number, the change knows
    // just the colour. Both are needed to keep Tag and colour in step.
    TBXColorPalette1->OnCellClick = [this](int column, int row) { TBXColorPalette1CellClick(column, row); };
    TBXColorPalette1->OnChange = [this] { TBXColorPalette1Change(); };
    WB_ZTYS->add(TBXSubmenuItem39);

    const auto styleButton = [this](const char* name, const char* caption, const char* hint, int tag) {
        auto* button = new qm::TButton(name, WB_Panel);
        button->setCheckable(true);
        button->setCaption(G(caption));
        button->setHint(G(hint));
        button->setFixedWidth(28);
        button->Tag = tag;
        return button;
    };
    WB_JC = styleButton("WB_JC", "B", "Bold", 1);
    WB_XT = styleButton("WB_XT", "I", "斜体", 2);
    WB_XHX = styleButton("WB_XHX", "U", "Underline", 3);

    WB_M_WB = new qm::TMemo("WB_M_WB", WB_Panel);
    WB_M_WB->setFixedWidth(360);
    QPalette memoColours = WB_M_WB->palette();
    memoColours.setColor(QPalette::Base, Qt::black);
    WB_M_WB->setPalette(memoColours);
    WB_M_WB->setFontColor(qm::rgbColor(0, 255, 255));
    WB_M_WB->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    WB_M_WB->setPlainText(QString::fromUtf8("你好我的朋友你的初相"));

    auto* tools = new QHBoxLayout;
    tools->addWidget(WB_CB_ZT, 2);
    tools->addWidget(WB_CB_ZTDX, 2);
    tools->addWidget(WB_ZTYS);
    for (qm::TButton* b : {WB_JC, WB_XT, WB_XHX})
        tools->addWidget(b);
    auto* textColumn = new QVBoxLayout(WB_Panel);
    textColumn->setContentsMargins(4, 4, 4, 4);
    textColumn->addLayout(tools);
    textColumn->addWidget(WB_M_WB, 1, Qt::AlignLeft);

    // The text picture lies outside what the window shows.
    Panel1 = new qm::TPanel("Panel1", this);
    Image1 = new qm::TImage("Image1", Panel1);
    Panel1->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(ScrollBox2, 1);
    column->addWidget(Panel7);
    column->addWidget(WB_Panel, 1);

    // Connected after the controls have their first contents. Connected earlier, the sample text
    // set above could start a rendering that stores it in the area's record, before Image1 and
    // Panel1 exist.
    WB_CB_ZT->OnChange = [this](qm::Sender) { WB_CB_ZTChange(); };
    WB_CB_ZTDX->OnChange = [this](qm::Sender) { WB_CB_ZTDXChange(); };
    WB_JC->OnClick = [this](qm::Sender) { WB_JCClick(); };
    WB_XT->OnClick = [this](qm::Sender) { WB_XTClick(); };
    WB_XHX->OnClick = [this](qm::Sender) { WB_XHXClick(); };
    WB_M_WB->OnChange = [this](qm::Sender) { WB_M_WBChange(); };
}

void TForm6::FormCreate()
{
    WB_M_WB->setFontColor(qm::rgbColor(255, 0, 0));
    WB_CB_ZT->setItems(qm::screenFontNames());
    ColorTextBackgroundFrame = 0;
    // Starts with no frames; FormShow loads the area's GIF or the template. If the window closes
    // before that, FormClose finds nothing to write.
    gif_.clear();
    CurAreaKind = 8;
    if (!colorAreaInRange())
        return;
    // Before the styles, because setting the memo's text there renders at once with the colour
    // found in the menu item. The other way round, the first picture would be drawn in a colour
    // that is not the record's.
    setColourFromRecord();
    setStylesFromRecord();
    // text_bmp_out draws the text unless EditMode is kProgrammode, so this makes sure the first
    // picture is really made.
    EditMode = kKeymode;
    render();
    EditMode = kKeymode;
}

void TForm6::setColourFromRecord()
{
    const std::int32_t code = currentProgram().AreaColor[CurAreaNo];
    // Codes up to 106 are used directly as image index; those above it are split into the fixed
    // index 107 and a cell.
    if (code > 106) {
        // A palette cell; a code beyond the 40 cells shows the last one's
        // place as red (the renderer draws such a code red).
        const int cell = code - kColorTextPaletteCode;
        const bool known = cell >= 0 && cell < static_cast<int>(PaletteColors.size());
        const qm::TColor colour = known ? PaletteColors[static_cast<std::size_t>(cell)] : qm::rgbColor(255, 0, 0);
        TBXSubmenuItem39->setImageIndex(kColorTextPaletteCode);
        TBXSubmenuItem70->Tag = cell;
        TBXSubmenuItem70->setFontColor(colour);
        // The cell goes into both items: readPanel reads it from this one, and
        // TBXColorPalette1Change copies it from the other.
        TBXSubmenuItem39->Tag = cell;
        TBXSubmenuItem39->setFontColor(colour);
    } else {
        TBXSubmenuItem39->setImageIndex(code);
        // Clears the cell left by an earlier palette colour, so that a plain code does not carry
        // one along.
        TBXSubmenuItem39->Tag = 0;
        TBXSubmenuItem70->Tag = 0;
        TBXSubmenuItem39->setFontColor(0);
        TBXSubmenuItem70->setFontColor(0);
    }
    // Asked with the image index rather than the record's code, so every palette cell gets the one
    // caption for 107.
    TBXSubmenuItem39->setCaption(captionForCode(TBXSubmenuItem39->ImageIndex()));
}

void TForm6::setStylesFromRecord()
{
    const TjiemuProp& j = currentProgram();
    const int a = CurAreaNo;
    // The buttons, the memo's style and the two lists are set ahead of the text, since the
    // rendering that the text starts reads them all.
    WB_JC->setChecked(j.AreaBold[a] >= 1);
    WB_XT->setChecked(j.AreaItalic[a] >= 1);
    WB_XHX->setChecked(j.AreaUnderline[a] >= 1);
    setMemoStyle(WB_M_WB, WB_JC->isChecked(), WB_XT->isChecked(), WB_XHX->isChecked());
    WB_CB_ZTDX->setItemIndex(j.AreaFontSize[a]);
    // The record holds the font's name, not its place in the list, because the list comes from the
    // fonts installed on this machine.
    WB_CB_ZT->setItemIndex(WB_CB_ZT->indexOf(j.AreaFontName[a]));
    // Setting the text renders it (the memo's change event).
    WB_M_WB->setText(j.AreaText[a]);
}

void TForm6::FormShow()
{
    if (!colorAreaInRange())
        return;
    TjiemuProp& j = currentProgram();
    const int a = CurAreaNo;
    // Repeated from FormCreate, so a record changed between construction and showing is still
    // taken up. It also renders the text picture that a later generation uses.
    setStylesFromRecord();

    const int stored = j.AreaBackground[a];
    // A stored code outside 1 to 6 shows as background 0: 9 gives 0, 6 stays 6. The record itself
    // is not altered here.
    checkBackground(stored >= 1 && stored <= 6 ? stored : 0);

    for (const qm::colortext::ColorTextEffect& effect : qm::colortext::colorTextEffects())
        effectItems[static_cast<std::size_t>(effect.index)]->setCaption(qm::colortext::effectName(effect.index));
    const int row = qm::colortext::lookupEffect(&j.AreaTargetTime[a]);
    // A name that matches no effect can leave the menu without a mark; that is no error at this
    // point, as nothing is generated on opening.
    checkEffect(row);

    // The area's GIF, or the template for an area without one (also when
    // its file is missing or cannot be read: closing then makes a new file
    // and never overwrites the unreadable one). A file that is there but
    // cannot be read is named, so the operator knows why the template shows.
    std::string error;
    bool shown = false;
    if (!qm::paths::isPlaceholder(j.AreaFile[a])) {
        const fs::path own = qm::paths::findCaseInsensitive(qm::paths::fromStored(j.AreaFile[a]));
        std::error_code ec;
        // The form with an error code reports false where the other would throw, so an unreachable
        // path is treated like a file that is not there.
        const bool present = fs::is_regular_file(own, ec);
        // The order matters: load is not reached unless a regular file was found, and error is
        // then filled for the box below.
        shown = present && gif_.load(own, &error);
        if (present && !shown)
            qm::errorBox(qm::gbk::fromUtf8(error));
        // A pipe, device or folder in its place is named, never opened.
        else
            qm::refusedAsNoFile(own, j.AreaFile[a]);
        if (!shown)
            j.AreaFile[a] = kNoGifYet;
    }
    // If gif_ still holds no frame after this, showGif blanks the preview and FormClose leaves the
    // area's file alone.
    if (!shown)
        gif_.load(qm::paths::findCaseInsensitive(templateGif), &error);
    showGif();
}

void TForm6::checkEffect(int row)
{
    // Everything is unmarked first, since the items do not exclude each other by themselves and
    // the effect may move to another submenu.
    for (qm::TTBXItem* item : effectItems)
        item->setChecked(false);
    for (qm::TTBXSubmenuItem* menu : effectSubmenus)
        menu->setChecked(false);
    const auto& effects = qm::colortext::colorTextEffects();
    // A row outside the table leaves no mark and keeps the previous frame budget.
    if (row < 0 || row >= static_cast<int>(effects.size()))
        return;
    effectItems[static_cast<std::size_t>(row)]->setChecked(true);
    effectSubmenus[static_cast<std::size_t>(qm::colortext::submenuOfEffect(row))]->setChecked(true);
    const TjiemuProp& j = currentProgram();
    // The budget depends on the area's size as well as on the effect, so it is worked out again at
    // each check, including the one Button12Click makes.
    ColorTextFrameBudget =
        qm::colortext::frameBudget(effects[static_cast<std::size_t>(row)], j.AreaWidth[CurAreaNo], j.AreaHeight[CurAreaNo]);
}

void TForm6::checkBackground(int code)
{
    // As with the effects, the old mark has to be taken away by hand. A code missing from the
    // table would leave no mark but still be kept below, so callers pass codes they have limited
    // to the table's.
    for (qm::TTBXItem* item : backgroundItems)
        item->setChecked(false);
    const auto& all = qm::colortext::colorTextBackgrounds();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].code == code)
            backgroundItems[i]->setChecked(true);
    // Button12Click picks the background files from this member, not from the record, so both must
    // be set when a background is chosen.
    backgroundCode_ = code;
    ColorTextBackground = qm::colortext::backgroundValue(code);
}

void TForm6::effectClick(int row)
{
    if (!colorAreaInRange() || row < 0 || row >= qm::colortext::kEffectCount)
        return;
    // An effect whose frames the GIF could not keep is not taken.
    if (!framesFit(row, gif_))
        return;
    // From here on the pick is accepted. A refused one has returned above with the old mark,
    // record and GIF in place.
    checkEffect(row);
    // Written before generating, because Button12Click looks the effect up from this name and
    // takes no row from its caller.
    currentProgram().AreaTargetTime[CurAreaNo] = qm::colortext::effectName(row);
    Button12Click(qm::Sender::of(static_cast<qm::Component&>(*effectItems[static_cast<std::size_t>(row)])));
}

void TForm6::backgroundClick(int code)
{
    if (!colorAreaInRange())
        return;
    // Nor a background for an effect whose frames the GIF could not keep.
    std::string effect = currentProgram().AreaTargetTime[CurAreaNo];
    // The lookup gets a copy of the name, so nothing it might write reaches the record before the
    // frames are known to fit.
    if (!framesFit(qm::colortext::lookupEffect(&effect), gif_))
        return;
    currentProgram().AreaBackground[CurAreaNo] = code;
    // Must come before the generation, which would otherwise use the files of the previous
    // background.
    checkBackground(code);
    Button12Click(qm::Sender{});
}

void TForm6::Button12Click(qm::Sender)
{
    if (!colorAreaInRange())
        return;
    TjiemuProp& j = currentProgram();
    const int a = CurAreaNo;
    // Works from the effect stored in the record, not from the marked menu item, so the button, an
    // effect pick and a background pick all lead to the same frames.
    const int row = qm::colortext::lookupEffect(&j.AreaTargetTime[a]);
    checkEffect(row);
    // Checked again although the menu handlers have done so: the button can be pressed on its own,
    // with an effect and area size that no pick has tested.
    if (!framesFit(row, gif_))
        return;

    qm::colortext::FrameRequest request = requestFor(row);
    // The picture without page lines; the lines are drawn on a separate copy for display and would
    // otherwise appear in the frames.
    request.page = textPicture_;
    const qm::colortext::BackgroundFrames backgrounds =
        qm::colortext::backgroundFiles(fs::path(SystemFilesDir) / "SystemFile", backgroundCode_);

    // The timer shows frames out of gif_, so it rests while generateFrames changes them; showGif
    // starts it again.
    previewTimer_.stop();
    // The background counter goes in by address, so the next generation carries on with the
    // background frame where this one stopped.
    const qm::colortext::FrameOutcome outcome =
        qm::colortext::generateFrames(request, backgrounds, &ColorTextBackgroundFrame, &gif_);
    if (!outcome.ok) {
        // The frames made before the failure stay in the GIF.
        qm::errorBox(qm::gbk::fromUtf8(outcome.error));
        return;
    }
    showGif();
}

void TForm6::showGif()
{
    // Begins again from the first frame, since the old index may lie beyond the end of the new
    // GIF.
    previewTimer_.stop();
    previewFrame_ = 0;
    if (gif_.empty()) {
        Image9->setPicture(QImage());
        return;
    }
    const QSize size = gif_.screen();
    Image9->setBounds(0, 0, size.width(), size.height());
    Panel4->resize(Image9->size());
    showPreviewFrame(0);
    if (gif_.frameCount() > 1) {
        // The first frame's delay sets the pace for the whole preview. Hundredths of a second
        // times 10 give milliseconds: a delay of 1 gives 10 and is raised to 50, a delay of 12
        // gives 120. A single frame needs no timer.
        const int delayMs = gif_.frames().front().delayCs * 10;
        previewTimer_.setInterval(std::max(delayMs, kPreviewMinimumMs));
        previewTimer_.start();
    }
}

void TForm6::showPreviewFrame(int index)
{
    // An index outside the GIF changes nothing, which also covers frame 0 of an empty GIF.
    if (index < 0 || index >= gif_.frameCount())
        return;
    previewFrame_ = index;
    // The conversion makes a new picture for display; the frame inside gif_, which is what gets
    // saved, keeps its format.
    Image9->setPicture(gif_.frames()[static_cast<std::size_t>(index)].image.convertToFormat(QImage::Format_RGB32));
}

bool TForm6::FormClose()
{
    previewTimer_.stop();
    if (!colorAreaInRange() || gif_.empty()) {
        // Nothing to write: the area keeps its file and its name.
        closed_ = true;
        return true;
    }
    TjiemuProp& j = currentProgram();
    const int a = CurAreaNo;
    // An area with a GIF of its own keeps the name and the file is written over; just one without
    // gets a name built from the folder, the type word and the clock.
    if (qm::colortext::needsNewGifName(j.AreaFile[a])) {
        const fs::path name = qm::colortext::newGifName(fs::path(DocumentsDir), STypeColorText, now());
        // Stored relative to the data root, as "Documents/<name>".
        j.AreaFile[a] = "Documents/" + qm::gbk::fromUtf8(name.filename().string());
        j.AreaBackground[a] = 0;
    }
    std::string error;
    if (!gif_.save(qm::paths::fromStored(j.AreaFile[a]), &error)) {
        qm::errorBox(qm::gbk::fromUtf8(error));
        // The window stays open after a failed save, so the preview stopped at the top is set
        // going again. One frame has nothing to play.
        if (gif_.frameCount() > 1)
            previewTimer_.start();
        return false;
    }
    // Reached after a successful save. A failure leaves it false, so the next attempt to close
    // tries to save again.
    closed_ = true;
    return true;
}

void TForm6::done(int result)
{
    // A failed save opens a box, and the box runs the event loop. A second request to close that
    // arrives meanwhile is ignored here instead of starting another save inside the first.
    if (closing_)
        return;
    if (!closed_) {
        closing_ = true;
        const bool ok = FormClose();
        closing_ = false;
        // Leaving without the base call is what keeps the window open after a failed save.
        if (!ok)
            return;
    }
    TForm::done(result);
}

// ---- the text panel ----

void TForm6::boldItalicRule()
{
    // Bold and italic together rule out one colour per character. With both buttons down, code 78
    // turns into 79, red; with just one of them down, 78 stays. Callers run this before render,
    // because readPanel takes the colour from this item.
    if (WB_JC->isChecked() && WB_XT->isChecked() && TBXSubmenuItem39->ImageIndex() == kColourPerChar) {
        TBXSubmenuItem39->setImageIndex(kRed);
        TBXSubmenuItem39->setCaption(SRed.empty() ? G("红色") : SRed);
    }
}

void TForm6::WB_CB_ZTChange()
{
    // Makes certain that the rendering below draws with the new font rather than just counting
    // pages.
    EditMode = kKeymode;
    QFont font = WB_M_WB->font();
    font.setFamily(qm::ledFamily(WB_CB_ZT->Text()));
    WB_M_WB->setFont(font);
    render();
    // The operator's next edit is drawn too.
    EditMode = kKeymode;
    WB_M_WB->setFocus();
}

void TForm6::WB_CB_ZTDXChange()
{
    // The memo's own size is not set here: text_bmp_out gives it the point size worked out from
    // the list.
    render();
    WB_M_WB->setFocus();
}

void TForm6::WB_JCClick()
{
    if (!colorAreaInRange())
        return;
    // The button is checkable and has switched by the time of the click, so this is the new state.
    const bool down = WB_JC->isChecked();
    QFont font = WB_M_WB->font();
    font.setBold(down);
    WB_M_WB->setFont(font);
    // Stored as 1 or 0, while setStylesFromRecord takes any value from 1 up as bold.
    currentProgram().AreaBold[CurAreaNo] = down ? 1 : 0;
    boldItalicRule();
    render();
    EditMode = kKeymode;
}

void TForm6::WB_XTClick()
{
    if (!colorAreaInRange())
        return;
    const bool down = WB_XT->isChecked();
    QFont font = WB_M_WB->font();
    font.setItalic(down);
    WB_M_WB->setFont(font);
    // May come before or after the record is written, since it looks at the buttons, but must come
    // before the rendering.
    boldItalicRule();
    currentProgram().AreaItalic[CurAreaNo] = down ? 1 : 0;
    render();
    EditMode = kKeymode;
}

void TForm6::WB_XHXClick()
{
    if (!colorAreaInRange())
        return;
    const bool down = WB_XHX->isChecked();
    QFont font = WB_M_WB->font();
    font.setUnderline(down);
    WB_M_WB->setFont(font);
    // Underline plays no part in the bold and italic rule, so it goes with one colour per
    // character.
    currentProgram().AreaUnderline[CurAreaNo] = down ? 1 : 0;
    boldItalicRule();
    render();
}

void TForm6::WB_M_WBChange()
{
    // Runs for each change of the text, typed or set by setStylesFromRecord, so the record follows
    // the memo without a separate confirmation.
    render();
}

void TForm6::WB_HSClick(qm::Sender sender)
{
    // The sender is a fixed colour item or, from the two palette handlers, TBXSubmenuItem70.
    // Anything that is not such an item is ignored.
    auto* item = sender.as<qm::TTBXItem>();
    if (!item)
        return;
    // This image index is the colour choice itself: readPanel passes it on to the renderer, so it
    // has to be set before render below.
    TBXSubmenuItem39->setImageIndex(item->ImageIndex());
    TBXSubmenuItem39->setCaption(item->Caption());
    switch (item->ImageIndex()) {
    case 79: WB_M_WB->setFontColor(qm::rgbColor(255, 0, 0)); break;
    case 80: WB_M_WB->setFontColor(qm::rgbColor(255, 255, 0)); break;
    case 81: WB_M_WB->setFontColor(qm::rgbColor(0, 128, 0)); break;
    case 98: WB_M_WB->setFontColor(qm::rgbColor(255, 255, 255)); break;
    case 100: WB_M_WB->setFontColor(qm::rgbColor(255, 0, 255)); break;
    case 101: WB_M_WB->setFontColor(qm::rgbColor(0, 255, 255)); break;
    case 104: WB_M_WB->setFontColor(qm::rgbColor(0, 0, 255)); break;
    // Takes the colour from the palette's item, so the palette handlers must have set it there
    // before they call this.
    case kColorTextPaletteCode: WB_M_WB->setFontColor(TBXSubmenuItem70->FontColor()); break;
    default: break; // colours per character keep the memo's colour
    }
    // Covers the case where one colour per character is picked while bold and italic are both
    // down: the pick is turned into red before it is drawn.
    boldItalicRule();
    render();
}

void TForm6::TBXColorPalette1Change()
{
    const qm::TColor colour = TBXColorPalette1->Color();
    TBXSubmenuItem70->setFontColor(colour);
    TBXSubmenuItem39->setImageIndex(TBXSubmenuItem70->ImageIndex());
    WB_HSClick(qm::Sender::of(static_cast<qm::Component&>(*TBXSubmenuItem70)));
    // A colour change brings no cell number, so the cell comes from where the last click, or the
    // record on opening, left it.
    TBXSubmenuItem39->Tag = TBXSubmenuItem70->Tag;
    TBXSubmenuItem39->setFontColor(colour);
}

void TForm6::TBXColorPalette1CellClick(int column, int row)
{
    if (column < 0 || column >= qm::TColorPalette::kColumns || row < 0 || row >= qm::TColorPalette::kRows)
        return;
    // Cells count along the rows from 0: column 3 of row 0 is cell 3, the one setColourFromRecord
    // finds for a stored 110. The check above keeps a click outside the grid from giving a cell of
    // another row.
    const int cell = row * qm::TColorPalette::kColumns + column;
    // The clicked cell's colour at once: the palette takes it only after
    // this event.
    const qm::TColor colour = TBXColorPalette1->cellColor(cell);
    TBXSubmenuItem70->setFontColor(colour);
    TBXSubmenuItem39->setImageIndex(TBXSubmenuItem70->ImageIndex());
    WB_HSClick(qm::Sender::of(static_cast<qm::Component&>(*TBXSubmenuItem70)));
    // Kept on both items: the first is what the renderer gets, the second is what
    // TBXColorPalette1Change copies back.
    TBXSubmenuItem39->Tag = cell;
    TBXSubmenuItem70->Tag = cell;
    TBXSubmenuItem39->setFontColor(colour);
}

// ---- the text picture ----

void TForm6::text_bmp_out(int)
{
    // Without an area in range there is no record to draw from or write to, so the last picture
    // stays on show.
    if (!colorAreaInRange())
        return;
    TjiemuProp& j = currentProgram();
    const int a = CurAreaNo;
    AboutClickCount = 0;
    BlockOffsetX = 0;
    // kProgrammode marks a rendering under way. A call that arrives then draws no text and just
    // brings the page count up to date.
    if (EditMode != kProgrammode) {
        // Control changes made while drawing must not start another rendering.
        EditMode = kProgrammode;
        // Read in one go before the memo's colour and font are changed below, so the drawing rests
        // on the operator's settings.
        const qm::textarea::TextPanelValues panel = readPanel(*this);
        const qm::colortext::ColorTextPageInput in = qm::colortext::pageInputFromPanel(panel, j, a, TextOffsetY);
        // Choices that do not resolve to one colour leave the memo's colour as it is.
        if (qm::textarea::resolveTextColour(panel.colourImageIndex, panel.colourTag).setsColour)
            WB_M_WB->setFontColor(in.style.colour);
        QFont memoFont = WB_M_WB->font();
        memoFont.setFamily(qm::ledFamily(in.style.fontName));
        // Qt accepts point sizes above zero, so a size of 0 is raised to 1.
        memoFont.setPointSize(std::max(in.style.points, 1));
        WB_M_WB->setFont(memoFont);

        const qm::colortext::ColorTextPage out = qm::colortext::renderColorTextPage(in);
        textPicture_ = out.rendered.picture;
        // Spaces the page lines drawn further down, so it is kept from reaching zero.
        textInnerWidth_ = std::max(out.innerWidth, 1);
        LineStarts = out.lineStarts;
        // Comes after the rendering, so if that throws, the area's text settings have not been
        // overwritten.
        qm::colortext::storeColorTextPage(j, a, in, out);
    } else if (!textPicture_.isNull()) {
        // Nothing drawn: the page count of the picture in hand.
        j.AreaPages[a] = pagesOf(j.AreaWidth[a], textPicture_.width());
    }

    if (!textPicture_.isNull()) {
        // The text picture is kept as a scratch file per area number.
        std::string error;
        // Area 5 writes "5-1.bmp", so each area has its own scratch file, replaced at every
        // rendering.
        const fs::path scratch = fs::path(DocumentsDir) / (std::to_string(a) + "-1.bmp");
        if (!qm::saveWorkBitmap(scratch, textPicture_, &error))
            throw std::runtime_error("Cannot create file " + qm::gbk::fromUtf8(scratch.string()) + (error.empty() ? "" : ": " + error));
    }
    // QImage shares its data until one copy is drawn on. The page lines therefore land on this
    // copy, and textPicture_ stays free of them for Button12Click.
    QImage shown = textPicture_;
    if (!shown.isNull())
        qm::textarea::drawPageLines(shown, textInnerWidth_, pageLinesOf(j.AreaWidth[a], shown.width()));
    Image1->setPicture(shown);
    Image1->setBounds(0, 0, shown.width(), shown.height());
    Panel1->resize(Image1->size());
    // Drawing is over, so the next change made by the operator is rendered again.
    EditMode = kKeymode;
}

namespace qm::window {

void showColourTextEditor(const qm::TImageList* images, QWidget* parent, const fs::path& templateGifPath)
{
    TForm6 form(images, parent);
    // Has to stand between construction, which sets a default path, and FormShow, which loads the
    // template from it.
    form.templateGif = templateGifPath;
    form.FormShow();
    // Returns once the window has closed. The form lives on the stack, so its GIF and pictures go
    // when this function ends, which is why saving must be done by then.
    form.showModal();
    // A form shown by a script may come back without having been closed.
    if (!form.closed())
        form.FormClose();
}

} // namespace qm::window
