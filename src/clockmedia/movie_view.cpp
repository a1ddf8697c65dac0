/*
 * Turns decoder figures into the label texts and track-bar numbers of a video viewer, and turns
 * track-bar moves back into decoder calls. The functions keep no state; the decoder passed by
 * reference is the one thing they change. A move goes through moveToPosition, which either decodes
 * one neighbouring frame or converts the position to a timestamp and hands it to seekFrame. Rates
 * pass through effectiveRate first, and results are clamped before most narrowing casts.
 */
#include "clockmedia/movie_view.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/gbk.h"
#include "platform/gui/delphi_math.h"
#include "platform/gui/video_decoder.h"

namespace qm::movie {

Rate effectiveRate(int num, int den)
{
    // One bad part discards both: 25/0 gives 8/1, not 25/1. Callers rely on a positive result,
    // since they divide by den and take a logarithm of the quotient.
    if (num <= 0 || den <= 0)
        return {};
    return {num, den};
}

std::string rateText(int num, int den)
{
    const Rate r = effectiveRate(num, den);
    const double x = static_cast<double>(r.num) / r.den;
    // Four significant digits, but never more than two decimals; the digit
    // after the last kept one rounds half away from zero.
    const int exponent = static_cast<int>(std::floor(std::log10(x)));
    // For 119.88 the exponent is 2, so one decimal is kept: 1198.8 rounds to 1199 and prints as
    // "119.90". From 10000 up this goes negative and the scale drops below 1, rounding to tens.
    const int decimals = std::min(2, 3 - exponent);
    const double scale = std::pow(10.0, decimals);
    const double kept = std::round(x * scale) / scale;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", kept);
    return text;
}

std::string sizeText(std::int64_t bytes)
{
    constexpr std::int64_t kMegabyte = 1048576;
    // Zero and negative sizes take this branch too and read "0MB", so the minimum of one hundredth
    // below applies to non-empty files only.
    if (bytes >= kMegabyte || bytes <= 0)
        return std::to_string(std::max<std::int64_t>(bytes, 0) / kMegabyte) + "MB";
    // Below a megabyte in hundredths, the nearest one, so that a small file
    // never reads as empty.
    const std::int64_t hundredths = std::max<std::int64_t>((bytes * 100 + kMegabyte / 2) / kMegabyte, 1);
    // 64512 bytes give 6 hundredths, "0.06MB". One byte short of a megabyte rounds up to 100
    // hundredths and prints "1.00MB", while an exact megabyte prints "1MB".
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02dMB", static_cast<int>(hundredths / 100), static_cast<int>(hundredths % 100));
    return text;
}

std::string pictureSizeText(int width, int height)
{
    return std::to_string(width) + G("×") + std::to_string(height);
}

std::int32_t frameCount(std::int64_t streamDurationUs, std::int64_t fileDurationUs, int rateNum, int rateDen)
{
    std::int64_t duration = 0;
    if (streamDurationUs > 0)
        duration = streamDurationUs;
    else if (fileDurationUs != video::kNoValue)
        duration = fileDurationUs;
    // Catches a missing duration as well as a file duration that is known but zero or negative.
    if (duration <= 0)
        return 0;
    const Rate r = effectiveRate(rateNum, rateDen);
    // Ten seconds at 30000/1001 are 299.7 frames, counted as 300.
    const double frames = static_cast<double>(duration) / 1000000.0 * r.num / r.den;
    const std::int64_t n = delphiRound(frames);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(n, 0, std::numeric_limits<std::int32_t>::max()));
}

TrackFit fitTrackBar(int position, int max, std::int32_t frameCount)
{
    // The ratio is taken from the old maximum, before fit.max changes. Position 50 of 100 fitted
    // to 250 frames gives maximum 250, ticks every 25, page size 2 and position 125.
    const double ratio = max > 0 ? static_cast<double>(position) / max : 0.0;
    TrackFit fit;
    fit.max = max;
    if (frameCount > 0)
        fit.max = std::min<std::int32_t>(frameCount, kTrackMaxCap);
    fit.frequency = fit.max <= 10 ? 1 : fit.max / 10;
    if (fit.max <= 9)
        fit.pageSize = 2;
    else if (fit.max >= 100)
        fit.pageSize = fit.max / 100;
    else
        fit.pageSize = 5;
    // The inner max keeps the clamp's upper bound from falling below its lower one when a negative
    // maximum was passed in and kept.
    fit.position = static_cast<int>(std::clamp<std::int64_t>(delphiRound(fit.max * ratio), 0, std::max(fit.max, 0)));
    return fit;
}

int trackPosition(int max, std::int64_t positionUs, std::int64_t durationUs)
{
    if (durationUs <= 0 || max <= 0)
        return 0;
    // A timestamp before 0 or past the stated duration gives a share outside 0 to 1; the clamp
    // brings it back onto the bar.
    const double share = static_cast<double>(positionUs) / static_cast<double>(durationUs);
    return static_cast<int>(std::clamp<std::int64_t>(delphiRound(max * share), 0, max));
}

std::int64_t seekTarget(int position, int max, std::int64_t durationUs)
{
    if (max <= 0)
        return 0;
    // The position is not clamped here, so one beyond max yields a time past the duration.
    return delphiRound(static_cast<double>(position) / max * static_cast<double>(durationUs));
}

Step stepFor(int position, int lastPosition)
{
    // Compared in 64 bits because adding 1 to the largest int would overflow. Equal positions
    // match neither test and lead to a seek.
    if (static_cast<std::int64_t>(position) == static_cast<std::int64_t>(lastPosition) + 1)
        return Step::Next;
    if (static_cast<std::int64_t>(lastPosition) == static_cast<std::int64_t>(position) + 1)
        return Step::Prev;
    return Step::Seek;
}

int playIntervalMs(const std::string& rateText)
{
    // The text the viewer itself wrote: digits with a '.' whatever the locale.
    double fps = 0.0;
    // For a text of spaces alone both searches return npos; the test below then leaves fps at 0
    // and the fallback applies.
    std::size_t first = rateText.find_first_not_of(' ');
    std::size_t last = rateText.find_last_not_of(' ');
    if (first != std::string::npos) {
        const char* begin = rateText.data() + first;
        const char* end = rateText.data() + last + 1;
        const auto [ptr, ec] = std::from_chars(begin, end, fps, std::chars_format::fixed);
        if (ec != std::errc() || ptr != end)
            fps = 0.0;
    }
    // from_chars also accepts "inf" and "nan", which must not reach the division. "23.98" gives 42
    // ms, the fallback 125 ms.
    if (!std::isfinite(fps) || fps <= 0.0)
        fps = kFallbackFps;
    const std::int64_t ms = delphiRound(1000.0 / fps);
    return static_cast<int>(std::clamp<std::int64_t>(ms, 1, std::numeric_limits<int>::max()));
}

bool seekFrame(video::Decoder& decoder, std::int64_t targetUs)
{
    // The calls short-circuit: a later flag is tried only after the one before it has failed.
    if (!decoder.seek(targetUs, video::SeekFlag::None) && !decoder.seek(targetUs, video::SeekFlag::Backward)
        && !decoder.seek(targetUs, video::SeekFlag::Any))
        return false;
    // A seek may land before the target, so frames are decoded and passed over until one reaches
    // it. Frames without a timestamp cannot be compared and are passed over too. A target later
    // than the last timestamp runs to the end and returns false.
    while (decoder.decodeNext()) {
        if (targetUs <= 0)
            return true;
        const std::int64_t t = decoder.lastTimestampUs();
        if (t != video::kNoValue && t >= targetUs)
            return true;
    }
    return false;
}

bool moveToPosition(video::Decoder& decoder, int position, int lastPosition, int max, std::int64_t durationUs)
{
    // The single steps work from wherever the decoder stands, so lastPosition must belong to the
    // frame it decoded last; max and durationUs matter only for a seek.
    switch (stepFor(position, lastPosition)) {
    case Step::Next: return decoder.decodeNext();
    case Step::Prev: return decoder.decodePrev();
    case Step::Seek: break;
    }
    return seekFrame(decoder, seekTarget(position, max, durationUs));
}

bool namesGif(const std::string& fileName)
{
    const std::size_t dot = fileName.rfind('.');
    const std::size_t slash = fileName.find_last_of("/\\");
    // A dot before the last separator belongs to a folder name: "a.gif/clip" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    std::string ext = fileName.substr(dot);
    // The cast to unsigned char is needed because GBK bytes above 0x7F may be negative as char,
    // which toupper does not accept.
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".GIF";
}

} // namespace qm::movie
