/*
 * Picks the installed font for LED text and measures whether a family fits the layout. ledFont
 * takes its family from ledFamily; passesMetricTest is given a family directly but sets the same
 * kerning, antialiasing and hinting options, so its result applies to ledFont's regular style.
 * screenFontNames builds the list of GBK names to choose from.
 */
#include "platform/gui/fonts.h"

#include "platform/gbk.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

#include <set>

namespace qm {
namespace {

const QString kMing = QStringLiteral("AR PL UMing CN");
const QString kKai = QStringLiteral("AR PL UKai CN");
// Of the WenQuanYi families only the monospaced one advances a digit by half
// the pixel size; the proportional ones give about 0.6.
const QString kHei = QStringLiteral("WenQuanYi Zen Hei Mono");

} // namespace

QString ledFamily(std::string_view gbkName)
{
    // The literals below are compared as UTF-8, so the GBK bytes are converted first.
    const std::string utf8 = gbk::toUtf8(gbkName);
    if (utf8 == "楷体")
        return kKai;
    if (utf8 == "黑体")
        return kHei;
    return kMing; // "宋体" and every name we do not know
}

QFont ledFont(std::string_view gbkName, int pixelSize, bool bold, bool italic, bool underline)
{
    QFont font(ledFamily(gbkName));
    // Qt refuses a pixel size of 0 or less, hence the floor of 1.
    font.setPixelSize(pixelSize < 1 ? 1 : pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setKerning(false);
    font.setStyleStrategy(QFont::NoAntialias);
    // Unhinted advances are the design widths scaled, so they stay exact.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

bool passesMetricTest(const QString& family, int pixelSize, std::string* why)
{
    QFont font(family);
    font.setPixelSize(pixelSize < 1 ? 1 : pixelSize);
    font.setKerning(false);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Qt silently substitutes another font for a missing family; QFontInfo tells which one was
    // really matched.
    const QString resolved = QFontInfo(font).family();
    if (resolved.compare(family, Qt::CaseInsensitive) != 0) {
        if (why)
            *why = family.toStdString() + " is not installed (resolved to " + resolved.toStdString() + ")";
        return false;
    }
    const QFontMetrics metrics(font);
    const int digit = metrics.horizontalAdvance(QStringLiteral("9"));
    const int han = metrics.horizontalAdvance(QString::fromUtf8("年"));
    // Doubling the digit avoids a rounded half: 16 px needs 8 and 16, while 15 px fails with 7
    // (14) as with 8 (16).
    if (digit * 2 != pixelSize || han != pixelSize) {
        if (why)
            *why = family.toStdString() + " at " + std::to_string(pixelSize) + " px: \"9\" advances "
                 + std::to_string(digit) + ", \"年\" advances " + std::to_string(han);
        return false;
    }
    return true;
}

} // namespace qm

namespace qm {

std::vector<std::string> screenFontNames()
{
    std::vector<std::string> names = {gbk::fromUtf8("宋体"), gbk::fromUtf8("楷体"), gbk::fromUtf8("黑体")};
    // Seeded with the three fixed names, so an installed family of the same name is not listed
    // twice.
    std::set<std::string> seen(names.begin(), names.end());
    for (const QString& family : QFontDatabase::families()) {
        if (family.contains(QLatin1Char('@')))
            continue;
        std::string name = gbk::fromQString(family);
        // insert copies the name into the set, so moving it into the list afterwards leaves the
        // set intact.
        if (seen.insert(name).second)
            names.push_back(std::move(name));
    }
    return names;
}

} // namespace qm
