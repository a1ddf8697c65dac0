// qingmu-vmpdump FILE            loads FILE through the real loader and prints it as JSON
// qingmu-vmpdump --resave OUT FILE   loads FILE and saves it to OUT through the real saver
//
// A diagnosis and cross-check tool: a file the loader refuses gives exit
// status 1 and the loader's message on stderr.

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <iostream>
#include <string>

#include "model/globals.h"
#include "model/project_file.h"
#include "model/startup_model.h"
#include "platform/gbk.h"

namespace {

// The model's strings hold GBK bytes while JSON strings are Unicode, so the builders below pass
// every string field through here.
QString text(const std::string& gbk) { return qm::gbk::toQString(gbk); }

// Model arrays count from 1 and JSON arrays from 0, so values[1] becomes element 0. A caller
// passes count when only the first slots are in use; it must not exceed N, and a count of 0 gives
// an empty array.
template <class T, int N>
QJsonArray ints(const OneBased<T, N>& values, int count = N)
{
    QJsonArray out;
    // The cast gives QJsonValue one exact integer type whatever T is, so a byte-sized element
    // comes out as a number and an unsigned one does not make the call ambiguous.
    for (int i = 1; i <= count; ++i)
        out.append(static_cast<qint64>(values[i]));
    return out;
}

// Takes no count, unlike ints: all N slots are printed, so unused ones show up with whatever text
// they hold.
template <int N>
QJsonArray texts(const OneBased<std::string, N>& values)
{
    QJsonArray out;
    for (int i = 1; i <= N; ++i)
        out.append(text(values[i]));
    return out;
}

// Recurses depth first and keeps the order of the children; a leaf ends the recursion and still
// gets an empty "children" array, so a reader finds the same keys at every level.
QJsonObject node(const qm::TreeNode& n)
{
    QJsonArray children;
    for (const auto& c : n.children)
        children.append(node(c));
    return {{"text", text(n.text)},        {"image", n.imageIndex}, {"selectedImage", n.selectedIndex},
            {"state", n.stateIndex},       {"overlay", n.overlayIndex}, {"data", n.data},
            {"children", children}};
}

// The areas of a program are stored as parallel arrays, one per field, so area a is gathered by
// reading slot a of each. The caller keeps a within 1..AreaCount.
QJsonObject area(const TjiemuProp& p, int a)
{
    QJsonObject o;
// #f turns the member's name into the JSON key: INT_FIELD(AreaX) becomes o["AreaX"] = p.AreaX[a];
// with the semicolon included, which is why the list below has no separators. Renaming a member
// therefore renames its key in the output.
#define INT_FIELD(f) o[#f] = p.f[a];
#define TEXT_FIELD(f) o[#f] = text(p.f[a]);
    // The macro must follow the member's type, not its name: AreaSpeed is a number but
    // AreaBorderSpeed is text. The order of the list does not reach the output, as QJsonObject
    // keeps its keys sorted.
    TEXT_FIELD(AreaType) TEXT_FIELD(AreaName) INT_FIELD(AreaNo) INT_FIELD(AreaPages) INT_FIELD(AreaX)
    INT_FIELD(AreaY) INT_FIELD(AreaWidth) INT_FIELD(AreaHeight) INT_FIELD(AreaStripLength) INT_FIELD(AreaEffect)
    INT_FIELD(AreaSpeed) INT_FIELD(AreaStay) INT_FIELD(AreaClearMode) INT_FIELD(AreaClearSpeed) TEXT_FIELD(AreaText)
    TEXT_FIELD(AreaFontName) INT_FIELD(AreaFontSize) INT_FIELD(AreaBackground) INT_FIELD(AreaColor)
    TEXT_FIELD(AreaFile) INT_FIELD(AreaAlign) INT_FIELD(AreaBold) INT_FIELD(AreaItalic) INT_FIELD(AreaUnderline)
    TEXT_FIELD(AreaBorderName) TEXT_FIELD(AreaBorderAction) INT_FIELD(AreaBorderHeight) INT_FIELD(AreaBorderLength)
    TEXT_FIELD(AreaBorderSpeed) TEXT_FIELD(AreaBorderColor) TEXT_FIELD(AreaDateFont) INT_FIELD(AreaKeepSize)
    INT_FIELD(AreaReserved1) INT_FIELD(AreaDateFormat) INT_FIELD(AreaTimeFormat) INT_FIELD(AreaWeekFormat)
    INT_FIELD(AreaDateColor) INT_FIELD(AreaYearX) INT_FIELD(AreaDateY) INT_FIELD(AreaMonthX) INT_FIELD(AreaDayX)
    INT_FIELD(AreaTimeColor) INT_FIELD(AreaHourX) INT_FIELD(AreaTimeY) INT_FIELD(AreaMinuteX) INT_FIELD(AreaSecondX)
    INT_FIELD(AreaWeekColor) INT_FIELD(AreaWeekX) INT_FIELD(AreaWeekY) INT_FIELD(AreaMultiLine)
    INT_FIELD(AreaHalfWidth) INT_FIELD(AreaOffsetHours) INT_FIELD(AreaOffsetMinutes) INT_FIELD(AreaMark369Shape)
    INT_FIELD(AreaMark369Size) INT_FIELD(AreaMark369Color) INT_FIELD(AreaHourMarkShape) INT_FIELD(AreaHourMarkSize)
    INT_FIELD(AreaHourMarkColor) INT_FIELD(AreaMinuteMarkShape) INT_FIELD(AreaMinuteMarkSize)
    INT_FIELD(AreaMinuteMarkColor) INT_FIELD(AreaMinuteHandColor) INT_FIELD(AreaSecondHandWidth)
    INT_FIELD(AreaSecondHandColor) INT_FIELD(AreaAnimSpeed) TEXT_FIELD(AreaTargetDate) TEXT_FIELD(AreaTargetTime)
    INT_FIELD(AreaShowUnits) INT_FIELD(AreaShowDays) INT_FIELD(AreaShowHours) INT_FIELD(AreaShowMinutes)
    INT_FIELD(AreaShowSeconds) TEXT_FIELD(AreaDayLabel) TEXT_FIELD(AreaHourLabel) TEXT_FIELD(AreaMinuteLabel)
    TEXT_FIELD(AreaSecondLabel)
#undef INT_FIELD
#undef TEXT_FIELD
    o["AreaReserved2"] = QJsonArray{p.AreaReserved2[1][a], p.AreaReserved2[2][a]};
    // Here the slot comes first and the area second, so one area's two values are not a row that
    // ints could walk; they are picked by hand.
    o["AreaReserved3"] = QJsonArray{p.AreaReserved3[1][a], p.AreaReserved3[2][a]};
    return o;
}

QJsonObject program(const TjiemuProp& p)
{
    QJsonObject o;
// The same macro names as in area, without the [a] because these members are single values. The
// #undef after each list is what lets the next function define them anew.
#define INT_FIELD(f) o[#f] = p.f;
#define TEXT_FIELD(f) o[#f] = text(p.f);
    TEXT_FIELD(ScreenName) INT_FIELD(ProgramNo) INT_FIELD(Reserved1) TEXT_FIELD(ProgramName) TEXT_FIELD(DisplayName)
    INT_FIELD(PlaySeconds) INT_FIELD(TimedPlay) INT_FIELD(PeriodCount) TEXT_FIELD(StartDate) TEXT_FIELD(EndDate)
    INT_FIELD(Reserved2) TEXT_FIELD(BorderName) TEXT_FIELD(BorderAction) INT_FIELD(BorderHeight)
    INT_FIELD(BorderLength) TEXT_FIELD(BorderSpeed) TEXT_FIELD(BorderColor) TEXT_FIELD(BackgroundFile)
    TEXT_FIELD(BackgroundStyle) TEXT_FIELD(BackgroundMode) INT_FIELD(Reserved3) INT_FIELD(BackgroundFrames)
    TEXT_FIELD(BackgroundSpeed) TEXT_FIELD(BackgroundColor) INT_FIELD(AreaCount)
#undef INT_FIELD
#undef TEXT_FIELD
    o["Weekdays"] = ints(p.Weekdays);
    // All period slots are printed, not just the first PeriodCount.
    o["PeriodStart"] = texts(p.PeriodStart);
    o["PeriodEnd"] = texts(p.PeriodEnd);
    o["PeriodVolume"] = ints(p.PeriodVolume);
    o["StartYMD"] = ints(p.StartYMD);
    o["EndYMD"] = ints(p.EndYMD);
    QJsonArray areas;
    // Slots past AreaCount are left out, and a program with no areas gets an empty array.
    for (int a = 1; a <= p.AreaCount; ++a)
        areas.append(area(p, a));
    o["Areas"] = areas;
    return o;
}

QJsonObject screen(const TxianshipingProp& s)
{
    QJsonObject o;
#define INT_FIELD(f) o[#f] = s.f;
#define TEXT_FIELD(f) o[#f] = text(s.f);
    TEXT_FIELD(ScreenName) INT_FIELD(ModuleType) INT_FIELD(CardAddress) TEXT_FIELD(UsbImportCode) TEXT_FIELD(CommMode)
    TEXT_FIELD(ComPort) TEXT_FIELD(ColorTypeText) INT_FIELD(BaudRate) INT_FIELD(RefreshRate) INT_FIELD(LumaThreshold)
    INT_FIELD(DataPolarity) INT_FIELD(OePolarity) INT_FIELD(HeightDots) INT_FIELD(WidthDots) INT_FIELD(HeightIndex)
    INT_FIELD(WidthIndex) INT_FIELD(ProgramCount) TEXT_FIELD(Password) TEXT_FIELD(UserNameText)
    INT_FIELD(HwReserved1) INT_FIELD(PowerOnHour) INT_FIELD(PowerOnMinute) INT_FIELD(PowerOffHour)
    INT_FIELD(PowerOffMinute) INT_FIELD(DayStartHour) INT_FIELD(DayStartMinute) INT_FIELD(NightStartHour)
    INT_FIELD(NightStartMinute) INT_FIELD(DayBrightness) INT_FIELD(NightBrightness) INT_FIELD(CardFamily)
    INT_FIELD(CommModeIndex) INT_FIELD(ScanClock) INT_FIELD(GrayLevel) INT_FIELD(HwReserved2) INT_FIELD(MoveStep)
    INT_FIELD(HwReserved3) INT_FIELD(HwReserved4) INT_FIELD(HwReserved6) INT_FIELD(MinOe) INT_FIELD(GammaRed)
    INT_FIELD(GammaGreen) INT_FIELD(GammaBlue) INT_FIELD(HwReserved8) INT_FIELD(HwReserved9) INT_FIELD(HwReserved11)
    INT_FIELD(HwReserved13) INT_FIELD(ReadBack11) INT_FIELD(DataPages) TEXT_FIELD(ScanFile) INT_FIELD(VoiceEnabled)
#undef INT_FIELD
#undef TEXT_FIELD
    o["HwReserved16"] = ints(s.HwReserved16);
    o["ReadBack12"] = ints(s.ReadBack12);
    o["HwReserved12"] = ints(s.HwReserved12);
    o["IpAddr"] = ints(s.IpAddr);
    o["Gateway"] = ints(s.Gateway);
    o["SubnetMask"] = ints(s.SubnetMask);
    o["HwTable"] = ints(s.HwTable);
    // PlayOrder and ProgramFlags are cut to ProgramCount, so with 3 programs each has 3 elements,
    // as "Programs" below has.
    o["PlayOrder"] = ints(s.PlayOrder, s.ProgramCount);
    o["ProgramFlags"] = ints(s.ProgramFlags, s.ProgramCount);
    QJsonArray programs;
    for (int p = 1; p <= s.ProgramCount; ++p)
        programs.append(program(s.Programs[p]));
    o["Programs"] = programs;
    return o;
}

// Returns the status for wrong usage so that main can return the call itself; 2 keeps it apart
// from the 1 of a file that cannot be loaded or saved.
int usage()
{
    std::cerr << "usage: qingmu-vmpdump FILE | qingmu-vmpdump --resave OUT FILE\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Built before the arguments are counted, since Qt takes argc by reference and may remove
    // options it recognises.
    QCoreApplication app(argc, argv);
    std::string file, resaveTo;
    bool resave = false;
    // A single argument is taken as FILE whatever it says, so "--resave" alone is looked up as a
    // file name.
    if (argc == 2) {
        file = argv[1];
    } else if (argc == 4 && std::string(argv[1]) == "--resave") {
        resave = true;
        resaveTo = argv[2];
        file = argv[3];
    } else {
        return usage();
    }
    // An empty name would otherwise read as "no --resave" and print JSON.
    if (file.empty() || (resave && resaveTo.empty())) {
        // FILE is tested first, so when both names are empty the message names FILE.
        std::cerr << "qingmu-vmpdump: " << (file.empty() ? "FILE" : "OUT") << " is empty\n";
        return usage();
    }

    // Must come before the load: the project lives in global state, which the saver and the JSON
    // output below then read.
    startModel();
    const LoadResult loaded = LoadProjectfile(file);
    // Nothing has gone to stdout yet, so a refused file leaves it empty. Only the loader's message
    // is converted from GBK; the detail is added in brackets when there is one.
    if (!loaded.ok()) {
        if (loaded.status == LoadStatus::NotFound)
            std::cerr << "Cannot open file " << file << "\n";
        else
            std::cerr << file << ": " << qm::gbk::toUtf8(loaded.message)
                      << (loaded.detail.empty() ? "" : " (" + loaded.detail + ")") << "\n";
        return 1;
    }

    // The saver works on the model just as the load left it, and this path prints no JSON.
    if (resave) {
        SaveAsMode = 9;   // write exactly where asked
        const SaveResult saved = SaveProjectfile(resaveTo);
        if (!saved.ok) {
            std::cerr << saved.message << "\n";
            return 1;
        }
        return 0;
    }

    // Written piece by piece: a project of thousands of programs never
    // exists twice over as one JSON document.
    auto write = [](const QByteArray& bytes) {
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    };
    // toJson ends its text with a newline; trimming it lets the hand-written commas and brackets
    // follow the value directly. The parameter is generic because both objects and arrays are
    // passed.
    auto json = [](const auto& value) { return QJsonDocument(value).toJson(QJsonDocument::Indented).trimmed(); };
    const QJsonObject header{{"SkinItemIndex", SkinItemIndex},
                             {"LockAreas", LockAreas},
                             {"UILanguage", UILanguage},
                             {"ToolbarShown", ToolbarShown},
                             {"ScreenCount", ScreenCount}};
    // The outer object is written by hand, so its braces, keys and commas must be kept balanced
    // across the writes below.
    write("{\n\"header\": " + json(header) + ",\n\"screens\": [\n");
    for (int s = 1; s <= ScreenCount; ++s) {
        // Screens are numbered from 1 but ScreenProps is indexed from 0: screen 1 is
        // ScreenProps[0].
        write(json(screen(ScreenProps[static_cast<std::size_t>(s - 1)])));
        // JSON allows no trailing comma: with 3 screens, commas follow the first and second only.
        // With none the loop is skipped and the array stays empty.
        write(s < ScreenCount ? ",\n" : "\n");
    }
    QJsonArray tree;
    for (const auto& root : ProjectTree.roots)
        tree.append(node(root));
    // Closes the "screens" array opened with the header, then the outer object.
    write("],\n\"tree\": " + json(tree) + "\n}\n");
    return 0;
}
