/*
 * Builds the inputs of the clock renderers straight from a program record and writes the results
 * back. Stored values first pass the rules of the controls that would show them: lists fall back
 * to an item or to no choice, spin values are clamped, texts are shortened and codes become
 * colours. renderClockAreaFromRecord joins the parts: it reads the inputs, makes the stores due
 * before the picture, calls the renderer for the kind and chain, then stores positions and
 * settings. Several record fields mean different things for different clock kinds, so neither the
 * kind nor the order of stores may be mixed up.
 */
#include "clockmedia/clock_inputs.h"

#include <QString>

#include <algorithm>
#include <tuple>
#include <vector>

#include "canvas/canvas_rules.h"
#include "clockmedia/clock_colors.h"
#include "clockmedia/clock_formats.h"
#include "clockmedia/clock_positions.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"

namespace qm::clockarea {

// renderClockAreaFromRecord does not reach for this object itself but works on the names its
// caller hands in.
WeekdayNames PnWeekdayNames;

namespace {

using qm::canvas::listIndexOr;

int countOf(const std::vector<std::string>& items)
{
    return static_cast<int>(items.size());
}

std::string itemAt(const std::vector<std::string>& items, int index)
{
    // An index of -1, a list with nothing chosen, reads as an empty text.
    return index >= 0 && index < countOf(items) ? items[static_cast<std::size_t>(index)] : std::string();
}

// A list shown by listIndexOr, read back as its index.
int listIndex(std::int32_t value, const std::vector<std::string>& items, int fallback)
{
    return listIndexOr(value, countOf(items), fallback);
}

// A spin edit of the range lo..hi after its value was set.
int spinValue(std::int32_t value, int lo, int hi)
{
    return std::clamp<std::int32_t>(value, lo, hi);
}

// A clock font list after the stored font word was shown in it.
int fontIndexOf(const std::string& word)
{
    const std::vector<std::string>& items = clockFontItems();
    // A font word that is not in the list leaves it without a choice (-1), unlike the size lists,
    // which fall back to index 1.
    return listIndexOr(qm::canvas::fontWordIndex(word, items), countOf(items), -1);
}

// The layout radio group after the stored layout was shown in it.
bool secondLayoutOf(std::int32_t multiLine)
{
    // A stored value outside the list counts as the second layout, because the fallback is 1 as
    // well.
    return listIndex(multiLine, SZSZ_GP_HXZ_items(), 1) == 1;
}

// A "show" check box with its format list after the stored format was shown:
// ticked from format 1; the list's choice is format - 1 (its first item when
// that is outside the list), or the fresh window's choice when the format
// leaves the list alone.
struct FormatPart {
    bool shown = false;
    std::string text;   // the list's text
    int index = 0;      // the list's index
};

FormatPart formatPart(std::int32_t format, const std::vector<std::string>& items, int freshIndex)
{
    const qm::canvas::FormatShow rule = qm::canvas::formatRule(format);
    // For the date list, format 3 gives index 2. A format of 20 lies outside its 16 items and
    // shows index 0.
    const int index = rule.listIndex ? listIndexOr(*rule.listIndex, countOf(items), 0) : freshIndex;
    return FormatPart{rule.checked, itemAt(items, index), index};
}

// The fields both clock faces take the same way.
template <class Input>
void takeLines(Input& in, const TjiemuProp& j, int a, int freshTimeIndex)
{
    // The two faces differ here only in the time format a fresh window shows, which is why that
    // index is a parameter.
    const FormatPart date = formatPart(j.AreaDateFormat[a], dateFormatItems(), kFreshDateIndex);
    const FormatPart week = formatPart(j.AreaWeekFormat[a], weekFormatItems(), kFreshWeekIndex);
    const FormatPart time = formatPart(j.AreaTimeFormat[a], timeFormatItems(), freshTimeIndex);
    in.showDate = date.shown;
    in.dateText = date.text;
    in.showWeek = week.shown;
    in.weekText = week.text;
    in.weekIndex = week.index;
    in.showTime = time.shown;
    in.timeText = time.text;
    // The stored numbers go along unchanged beside the texts of the lists. For a number outside a
    // table the two disagree: the text is that of the first item, the number stays what it was.
    in.dateFormat = j.AreaDateFormat[a];
    in.weekFormat = j.AreaWeekFormat[a];
    in.timeFormat = j.AreaTimeFormat[a];
}

} // namespace

std::string editText(const std::string& gbk)
{
    QString text = qm::gbk::toQString(gbk);
    // The length is counted in QString characters, not in GBK bytes, so a Chinese character counts
    // once and is not cut in half.
    if (text.size() > kEditMaxLength)
        text.truncate(kEditMaxLength);
    return qm::gbk::fromQString(text);
}

qm::CivilDate pickerDate(qm::CivilDate date)
{
    constexpr qm::CivilDate kFirst{1752, 9, 14};
    constexpr qm::CivilDate kLast{9999, 12, 31};
    // Comparing year, then month, then day is the same as comparing the dates in time.
    const auto key = [](const qm::CivilDate& d) { return std::tuple(d.year, d.month, d.day); };
    if (key(date) < key(kFirst))
        return kFirst;
    if (key(date) > key(kLast))
        return kLast;
    // A date within the limits passes as it is; nothing here tests that its day exists in its
    // month.
    return date;
}

qm::TColor clockColorOfCode(std::int32_t code)
{
    // A custom colour is stored as 107 + palette index, so code 110 draws in entry 3 of
    // PaletteColors as the palette stands at the time of the call.
    const qm::canvas::ColorDisplay d = qm::canvas::colorDisplay(code, false);
    return clockColor(d.imageIndex, d.tag, PaletteColors);
}

// ---------------------------------------------------------------------------

int clockInset(int areaBorder, RenderChain chain)
{
    // Only the Pn chain leaves room for the border, and only from a border of 2 on. With a border
    // of 1, or on the other chain, the picture covers the whole area.
    return chain == RenderChain::Pn && areaBorder >= 2 ? areaBorder : 0;
}

PictureSize pictureSizeOf(int spinWidth, int spinHeight, int inset)
{
    // Calculated in 64 bits so that doubling a large inset cannot overflow, and kept at 1 or more
    // so that the picture has a size. A side of 64 with an inset of 2 gives 60, with an inset of
    // 40 it gives 1.
    const auto inner = [inset](int side) {
        return static_cast<int>(std::max<std::int64_t>(1, std::int64_t{side} - 2 * std::int64_t{inset}));
    };
    return PictureSize{inner(spinWidth), inner(spinHeight)};
}

PictureSize pictureSizeFromRecord(const TjiemuProp& j, int a, RenderChain chain)
{
    // The stored sides are clamped to the spin ranges before the inset is taken off, so the result
    // may be smaller than the spin minimum.
    return pictureSizeOf(spinValue(j.AreaWidth[a], kSizeSpinMinWidth, kSizeSpinMaxWidth),
                         spinValue(j.AreaHeight[a], kSizeSpinMinHeight, kSizeSpinMaxHeight),
                         clockInset(j.AreaBorderHeight[a], chain));
}

// ---------------------------------------------------------------------------

DigitalInput digitalInputFromRecord(const TjiemuProp& j, int a, PictureSize size)
{
    DigitalInput in;
    in.width = size.width;
    in.height = size.height;
    in.multiLine = secondLayoutOf(j.AreaMultiLine[a]);
    in.fontIndex = fontIndexOf(j.AreaFontName[a]);
    // A size outside the list is taken as index 1, the second item.
    in.sizeIndex = listIndex(j.AreaFontSize[a], clockFontSizeItems(), 1);
    in.fixedText = editText(j.AreaText[a]);
    takeLines(in, j, a, kFreshDigitalTimeIndex);
    in.fixedColor = clockColorOfCode(j.AreaColor[a]);
    in.dateColor = clockColorOfCode(j.AreaDateColor[a]);
    in.weekColor = clockColorOfCode(j.AreaWeekColor[a]);
    in.timeColor = clockColorOfCode(j.AreaTimeColor[a]);
    return in;
}

DialInput dialInputFromRecord(const TjiemuProp& j, int a, PictureSize size)
{
    DialInput in;
    in.width = size.width;
    in.height = size.height;
    in.fixedText = editText(j.AreaText[a]);
    in.fixedFontIndex = fontIndexOf(j.AreaFontName[a]);
    in.fixedSizeIndex = listIndex(j.AreaFontSize[a], clockFontSizeItems(), 1);
    in.linesFontIndex = fontIndexOf(j.AreaDateFont[a]);
    // For a dial this field holds the size of the date, weekday and time lines; for a digital
    // clock storeDigitalKeepSize puts a copy of the font size there.
    in.linesSizeIndex = listIndex(j.AreaKeepSize[a], clockFontSizeItems(), 1);
    takeLines(in, j, a, kFreshDialTimeIndex);
    in.fixedColor = clockColorOfCode(j.AreaColor[a]);
    in.dateColor = clockColorOfCode(j.AreaDateColor[a]);
    in.weekColor = clockColorOfCode(j.AreaWeekColor[a]);
    in.timeColor = clockColorOfCode(j.AreaTimeColor[a]);
    in.mark369Shape = listIndex(j.AreaMark369Shape[a], MNSZ_CB_369XZ_items(), 0);
    in.mark369Size = spinValue(j.AreaMark369Size[a], kDialSizeMin, kDialSizeMax);
    in.mark369Color = clockColorOfCode(j.AreaMark369Color[a]);
    in.hourMarkShape = listIndex(j.AreaHourMarkShape[a], MNSZ_CB_ZDXZ_items(), 0);
    in.hourMarkSize = spinValue(j.AreaHourMarkSize[a], kDialSizeMin, kDialSizeMax);
    in.hourMarkColor = clockColorOfCode(j.AreaHourMarkColor[a]);
    in.minuteMarkShape = listIndex(j.AreaMinuteMarkShape[a], MNSZ_CB_FDXZ_items(), 0);
    in.minuteMarkSize = spinValue(j.AreaMinuteMarkSize[a], kDialSizeMin, kDialSizeMax);
    in.minuteMarkColor = clockColorOfCode(j.AreaMinuteMarkColor[a]);
    // Widths and offset come from the same function whose result is stored back after the picture,
    // so both use the same clamped values. The hand colours are read from the record instead,
    // because DialSettings keeps only the image index and has lost the palette entry of a custom
    // colour.
    const DialSettings s = dialSettingsFromRecord(j, a);
    in.hourHandWidth = s.hourHandWidth;
    in.hourHandColor = clockColorOfCode(j.AreaStripLength[a]);   // the dial keeps its hour-hand colour there
    in.minuteHandWidth = s.minuteHandWidth;
    in.minuteHandColor = clockColorOfCode(j.AreaMinuteHandColor[a]);
    in.secondHandWidth = s.secondHandWidth;
    in.secondHandColor = clockColorOfCode(j.AreaSecondHandColor[a]);
    // Index 0 of the sign list is "+" and index 1 is "-".
    in.subtractOffset = s.offsetSign != 0;
    in.offsetHours = s.offsetHours;
    in.offsetMinutes = s.offsetMinutes;
    return in;
}

CountdownInput countdownInputFromRecord(const TjiemuProp& j, int a, PictureSize size,
                                        const qm::LocaleFormats& locale)
{
    CountdownInput in;
    in.width = size.width;
    in.height = size.height;
    in.twoLines = secondLayoutOf(j.AreaMultiLine[a]);
    in.fontIndex = fontIndexOf(j.AreaFontName[a]);
    in.sizeIndex = listIndex(j.AreaFontSize[a], clockFontSizeItems(), 1);
    in.fixedText = editText(j.AreaText[a]);
    // The target is read the way the date picker would hold it, so a date outside the picker's
    // range is already moved to its limit here.
    const CountdownTarget target = countdownTargetOf(j, a, locale);
    in.target = qm::CivilDateTime{target.date, target.time.hour, target.time.minute, target.time.second};
    // A stored flag ticks its box from 1 on; 0 and negative values leave it clear.
    in.shown = {j.AreaShowDays[a] >= 1, j.AreaShowHours[a] >= 1, j.AreaShowMinutes[a] >= 1,
                j.AreaShowSeconds[a] >= 1};
    in.withLabels = j.AreaShowUnits[a] >= 1;
    in.labels = {editText(j.AreaDayLabel[a]), editText(j.AreaHourLabel[a]), editText(j.AreaMinuteLabel[a]),
                 editText(j.AreaSecondLabel[a])};
    in.fixedColor = clockColorOfCode(j.AreaColor[a]);
    in.digitColor = clockColorOfCode(j.AreaDateColor[a]);
    return in;
}

// ---------------------------------------------------------------------------

std::string dateInLocalSeparator(const std::string& stored, const qm::LocaleFormats& locale)
{
    // The local separator is found by looking at today's date as the locale writes it. When none
    // is found there the stored text is returned unchanged.
    const char local = qm::canvas::dateSeparatorOf(locale.today());
    if (local == 0)
        return stored;
    return qm::canvas::replaceSeparator(stored, qm::canvas::dateSeparatorOf(stored), local);
}

void localiseCountdownDate(TjiemuProp& j, int a, const qm::LocaleFormats& locale)
{
    // Touches the date text alone; the numeric copies of the target are left as they are.
    j.AreaTargetDate[a] = dateInLocalSeparator(j.AreaTargetDate[a], locale);
}

CountdownTarget countdownTargetOf(const TjiemuProp& j, int a, const qm::LocaleFormats& locale)
{
    // The separator is replaced before parsing so that the locale can read a date stored under
    // another setting. Whatever the parser returns is then brought into the picker's range.
    const qm::CivilDate date = pickerDate(locale.toDate(dateInLocalSeparator(j.AreaTargetDate[a], locale)));
    const qm::canvas::ClockTime t = qm::canvas::toTime(j.AreaTargetTime[a]);
    // The canvas rules have a ClockTime type of their own, so the time is copied member by member.
    return CountdownTarget{date, ClockTime{t.hour, t.minute, t.second}};
}

void storeCountdownTargetNumbers(TjiemuProp& j, int a, qm::CivilDate date, ClockTime time)
{
    // A countdown keeps its target in fields that other clocks use for a format and for positions:
    // the day in AreaDateFormat, and hour, minute and second in AreaYearX, AreaDateY and
    // AreaMonthX. 2009-08-28 12:30:45 is stored as 9, 8, 28, 12, 30 and 45.
    j.AreaTargetYear[a] = date.year % 100;
    j.AreaTargetMonth[a] = date.month;
    j.AreaDateFormat[a] = date.day;
    j.AreaYearX[a] = time.hour;
    j.AreaDateY[a] = time.minute;
    j.AreaMonthX[a] = time.second;
}

void storeCountdownTarget(TjiemuProp& j, int a, qm::CivilDate date, ClockTime time, const qm::LocaleFormats& locale)
{
    // Texts and numbers are written from the same values in one go, so that the two forms of the
    // target agree.
    j.AreaTargetDate[a] = locale.formatDate(date);
    j.AreaTargetTime[a] = locale.formatTime(time.hour, time.minute, time.second);
    storeCountdownTargetNumbers(j, a, date, time);
}

void normaliseCountdownTarget(TjiemuProp& j, int a, const qm::LocaleFormats& locale)
{
    // Reading applies the picker's limits, and storing then writes the limited target back as
    // texts and numbers.
    const CountdownTarget target = countdownTargetOf(j, a, locale);
    storeCountdownTarget(j, a, target.date, target.time, locale);
}

void storeDigitalKeepSize(TjiemuProp& j, int a)
{
    // Copies the stored number and not the list index made from it, so a value outside the list is
    // carried over unchanged.
    j.AreaKeepSize[a] = j.AreaFontSize[a];
}

DialSettings dialSettingsFromRecord(const TjiemuProp& j, int a)
{
    const auto imageIndexOf = [](std::int32_t code) { return qm::canvas::colorDisplay(code, false).imageIndex; };
    DialSettings s;
    // On a dial AreaClearMode and AreaClearSpeed hold the widths of the hour and minute hands, so
    // they must not be read as anything else for this kind.
    s.hourHandWidth = spinValue(j.AreaClearMode[a], kDialSizeMin, kDialSizeMax);
    s.minuteHandWidth = spinValue(j.AreaClearSpeed[a], kDialSizeMin, kDialSizeMax);
    s.secondHandWidth = spinValue(j.AreaSecondHandWidth[a], kDialSizeMin, kDialSizeMax);
    // Gives 107 for any custom colour without its palette index; storeDialSettings relies on that
    // to leave such a code alone.
    s.hourHandCode = imageIndexOf(j.AreaStripLength[a]);
    s.minuteHandCode = imageIndexOf(j.AreaMinuteHandColor[a]);
    s.secondHandCode = imageIndexOf(j.AreaSecondHandColor[a]);
    // On a dial AreaHalfWidth holds the index of the offset's sign. A value outside the list
    // counts as "+".
    s.offsetSign = listIndex(j.AreaHalfWidth[a], offsetSignItems(), 0);
    s.offsetHours = spinValue(j.AreaOffsetHours[a], 0, kOffsetHoursMax);
    s.offsetMinutes = spinValue(j.AreaOffsetMinutes[a], 0, kOffsetMinutesMax);
    return s;
}

void storeDialSettings(TjiemuProp& j, int a, const DialSettings& s)
{
    // Writes to the same fields dialSettingsFromRecord reads, so a change of place in one needs
    // the same change in the other.
    j.AreaClearMode[a] = s.hourHandWidth;
    j.AreaClearSpeed[a] = s.minuteHandWidth;
    j.AreaSecondHandWidth[a] = s.secondHandWidth;
    // A custom colour's drop-down shows 107; the stored code (107 + palette
    // index) stays.
    if (s.hourHandCode < kCodeCustom)
        j.AreaStripLength[a] = s.hourHandCode;
    if (s.minuteHandCode < kCodeCustom)
        j.AreaMinuteHandColor[a] = s.minuteHandCode;
    if (s.secondHandCode < kCodeCustom)
        j.AreaSecondHandColor[a] = s.secondHandCode;
    j.AreaHalfWidth[a] = s.offsetSign;
    j.AreaOffsetHours[a] = s.offsetHours;
    j.AreaOffsetMinutes[a] = s.offsetMinutes;
}

void storeLineFields(TjiemuProp& j, int a, const LiveFields& fields)
{
    // Works on a copy with the hand centre emptied, which leaves the centre to storeHandCentre.
    LiveFields lines = fields;
    lines.HandX.reset();
    lines.HandY.reset();
    lines.applyTo(j, a);
}

void storeHandCentre(TjiemuProp& j, int a, const LiveFields& fields)
{
    // Starts from an empty set and fills in the centre alone, so no line position of the render is
    // passed on here.
    LiveFields hand;
    hand.HandX = fields.HandX;
    hand.HandY = fields.HandY;
    hand.applyTo(j, a);
}

void storeStripLength(TjiemuProp& j, int a)
{
    // Only for the digital clock and the countdown. A dial keeps its hour-hand colour in this
    // field, and calling this for a dial would overwrite it.
    j.AreaStripLength[a] = qm::canvas::innerSide(j.AreaHeight[a], j.AreaBorderHeight[a]);
}

// ---------------------------------------------------------------------------

RenderEnv renderEnvFor(const TxianshipingProp& screen, const TjiemuProp& j, int a, int cardSeries, int browseMode,
                       int genMode, int dialHandsOff, qm::CivilDateTime now, const qm::LocaleFormats& locale)
{
    RenderEnv env;
    env.place.widthDots = screen.WidthDots;
    env.place.k = colorFactor(screen.ColorTypeText);
    env.place.areaX = j.AreaX[a];
    env.place.areaY = j.AreaY[a];
    // BorderHeight without an index belongs to the program, AreaBorderHeight to the single area;
    // the position rule gets both.
    env.place.programBorder = j.BorderHeight;
    env.place.areaBorder = j.AreaBorderHeight[a];
    // The width as stored, neither clamped nor reduced by the border, unlike the picture size
    // given to the renderers.
    env.areaWidth = j.AreaWidth[a];
    env.cardSeries = cardSeries;
    env.cardFamily = screen.CardFamily;
    env.browseMode = browseMode;
    env.genMode = genMode;
    env.dialHandsOff = dialHandsOff;
    env.now = now;
    // Formatted from the moment passed in and not from the system clock, so the text and env.now
    // name the same day.
    env.todayShort = locale.formatDate(now.date);
    return env;
}

ClockAreaRender renderClockAreaFromRecord(const TxianshipingProp& /*screen*/, TjiemuProp& j, int a, int kind,
                                          RenderChain chain, const RenderEnv& env, WeekdayNames& names,
                                          const qm::LocaleFormats& locale)
{
    ClockAreaRender out;
    // An unknown kind returns before anything is stored, so the record stays as it was.
    if (kind < 1 || kind > 3)
        return out;

    // Before the render: the kind's panel is filled from the record (which
    // stores the digital clock's kept size, the countdown's local separator
    // and, on the older series' chain, the target as the pickers hold it),
    // then the page count is stored. The inputs are what the filled panel
    // holds.
    const bool pnChain = chain == RenderChain::Pn;
    // Taken once, before the first store, and used for each of the three kinds.
    const PictureSize size = pictureSizeFromRecord(j, a, chain);
    RenderResult r;
    switch (kind) {
    case 1: {
        const DialInput in = dialInputFromRecord(j, a, size);
        // Read before the render and written back after it, so the record ends up with the clamped
        // values the picture was drawn with.
        const DialSettings dial = dialSettingsFromRecord(j, a);
        j.AreaPages[a] = 1;
        // Only the Pn renderers of the dial and the digital clock work with the weekday names; the
        // other chain and the countdown do without them.
        r = pnChain ? renderDialPn(in, env, names) : renderDial(in, env);
        // After the picture: the line fields, the hand centre, the hand settings.
        storeLineFields(j, a, r.fields);
        storeHandCentre(j, a, r.fields);
        storeDialSettings(j, a, dial);
        break;
    }
    case 2: {
        const DigitalInput in = digitalInputFromRecord(j, a, size);
        // The inputs are already complete at this point, so this store does not influence the
        // picture.
        storeDigitalKeepSize(j, a);
        j.AreaPages[a] = 1;
        r = pnChain ? renderDigitalPn(in, env, names) : renderDigital(in, env);
        storeLineFields(j, a, r.fields);
        storeStripLength(j, a);
        break;
    }
    // The range test at the top leaves only kind 3, the countdown, for this branch.
    default: {
        localiseCountdownDate(j, a, locale);
        const CountdownInput in = countdownInputFromRecord(j, a, size, locale);
        // Uses the target just read, so the pickers' limits reach the record as well. It comes
        // before storeLineFields because both deal with the year and month X fields, and swapping
        // them could change which value stays. On the Pn chain only the separator changed above is
        // stored.
        if (!pnChain)
            storeCountdownTarget(j, a, in.target.date, ClockTime{in.target.hour, in.target.minute, in.target.second},
                                 locale);
        j.AreaPages[a] = 1;
        r = pnChain ? renderCountdownPn(in, env) : renderCountdown(in, env);
        storeLineFields(j, a, r.fields);
        storeStripLength(j, a);
        break;
    }
    }
    out.rendered = true;
    out.face = r.face;
    out.saved = r.saved;
    // Without a separate preview picture the saved one serves for both. QImage shares its data, so
    // this copies no pixels.
    out.browseCopy = r.browseCopy.isNull() ? r.saved : r.browseCopy;
    out.fields = r.fields;
    return out;
}

} // namespace qm::clockarea
