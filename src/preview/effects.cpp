/*
 * Maps a stored style number to a name and a drawing procedure, and supplies the numbers a
 * transition frame needs. A caller looks up a row, gets X and Y from ProgressExtents and calls the
 * row's Proc. Each Proc is an instance of run, which rejects unusable pictures, cuts and clamps
 * the arguments and passes a Frame to the one style bound at compile time. Random draws come from
 * a single generator with shared state; TransitionSeed derives a start value from the new picture
 * so that a FixedSequence can replay the same draws in each frame.
 */
#include "preview/effects.h"

#include <algorithm>
#include <cstring>

#include "preview/effect_styles.h"

namespace qm::preview {

namespace {

// Frame reads scan lines as uint32_t, so a pixel has to be exactly four bytes. Formats of the same
// width but another channel order, such as RGBA8888, are refused too, which lets blending rely on
// one layout.
bool is32(const QImage& img)
{
    switch (img.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return true;
    default:
        return false;
    }
}

// The entry of every row: cuts the call to what both pictures hold and the
// extents to the picture, so that no style reads or writes outside them.
template <void (*Style)(drawing::Frame&)>
void run(QImage& D, const QImage& I, int W, int H, int X, int Y, int P)
{
    if (D.isNull() || I.isNull() || !is32(D) || !is32(I))
        return;
    W = std::min({W, D.width(), I.width()});
    H = std::min({H, D.height(), I.height()});
    // Has to come before the clamps below, as std::clamp is undefined when its upper bound lies
    // under the lower one.
    if (W <= 0 || H <= 0)
        return;
    // X and Y are clamped against the cut W and H, not the caller's: X 500 with W cut to 320
    // becomes 320. The Frame holds references to D and I, so it must not outlive this call.
    drawing::Frame f{D, I, W, H, std::clamp(X, 0, W), std::clamp(Y, 0, H), std::clamp(P, 0, 1000)};
    Style(f);
}

// The rows in their fixed order: callers store the row number.
const TEffect kTable[EffectCount] = {
    {"从右向左扩伸", &run<styles::style1>}, // 1
    {"从左向右扩伸", &run<styles::style2>}, // 2
    {"从右向左移动", &run<styles::style3>}, // 3
    {"从左向右移动", &run<styles::style4>}, // 4
    {"从左向右渐显拉幕", &run<styles::style5>}, // 5
    {"从右向左渐显拉幕", &run<styles::style6>}, // 6
    {"分散左拉伸", &run<styles::style7>}, // 7
    {"右拉伸", &run<styles::style8>}, // 8
    {"从外向中间分散拉", &run<styles::style9>}, // 9
    {"从中间向外分散拉", &run<styles::style10>}, // 10
    {"从中间向外拉幕左右打开", &run<styles::style11>}, // 11
    {"从外向中间拉幕左右闭合", &run<styles::style12>}, // 12
    {"从外向中间扩伸", &run<styles::style13>}, // 13
    {"向左卷帘", &run<styles::style14>}, // 14
    {"向右卷帘", &run<styles::style15>}, // 15
    {"分散右拉", &run<styles::style16>}, // 16
    {"分散左拉", &run<styles::style17>}, // 17
    {"向上扩伸", &run<styles::style18>}, // 18
    {"向下扩伸", &run<styles::style19>}, // 19
    {"向上移动", &run<styles::style20>}, // 20
    {"向下移动", &run<styles::style21>}, // 21
    {"向下渐显拉幕", &run<styles::style22>}, // 22
    {"向上渐显拉幕", &run<styles::style23>}, // 23
    {"向上分散拉", &run<styles::style24>}, // 24
    {"Expand in from top", &run<styles::style25>}, // 25
    {"Expand in to middle (horizontal)", &run<styles::style26>}, // 26
    {"Expand out from middle (horizontal)", &run<styles::style27>}, // 27
    {"上下打开", &run<styles::style28>}, // 28
    {"上下闭合", &run<styles::style29>}, // 29
    {"Expand in from top and bottom", &run<styles::style30>}, // 30
    {"Unroll from top", &run<styles::style31>}, // 31
    {"Unroll from bottom", &run<styles::style32>}, // 32
    {"Expand from bottom", &run<styles::style33>}, // 33
    {"Expand in from top", &run<styles::style34>}, // 34
    {"Expand from bottom right", &run<styles::style35>}, // 35
    {"Expand from top right", &run<styles::style36>}, // 36
    {"Expand from top left", &run<styles::style37>}, // 37
    {"Expand from bottom left", &run<styles::style38>}, // 38
    {"Slide in from bottom right", &run<styles::style39>}, // 39
    {"Slide in from top right", &run<styles::style40>}, // 40
    {"Slide in from top left", &run<styles::style41>}, // 41
    {"Slide in from bottom left", &run<styles::style42>}, // 42
    {"Reveal from top left", &run<styles::style43>}, // 43
    {"Reveal from bottom left", &run<styles::style44>}, // 44
    {"Reveal from bottom right", &run<styles::style45>}, // 45
    {"Reveal from top right", &run<styles::style46>}, // 46
    {"Appear and Contract to top left", &run<styles::style47>}, // 47
    {"Appear and Contract to bottom left", &run<styles::style48>}, // 48
    {"Appear and Contract to bottom right", &run<styles::style49>}, // 49
    {"Appear and Contract to top right", &run<styles::style50>}, // 50
    {"Appear and Contract to middle", &run<styles::style51>}, // 51
    {"Expand out from centre", &run<styles::style52>}, // 52
    {"从中间向外展开", &run<styles::style53>}, // 53
    {"从外向中间展开", &run<styles::style54>}, // 54
    {"向中间扩展", &run<styles::style55>}, // 55
    {"Quarters Expand to middle", &run<styles::style56>}, // 56
    {"Quarters Slide in to middle", &run<styles::style57>}, // 57
    {"Curved Reveal from left", &run<styles::style58>}, // 58
    {"Curved Reveal from right", &run<styles::style59>}, // 59
    {"Bars in from right", &run<styles::style60>}, // 60
    {"Bars in from left", &run<styles::style61>}, // 61
    {"Bars left then right", &run<styles::style62>}, // 62
    {"Bars right then left", &run<styles::style63>}, // 63
    {"Bars from both sides", &run<styles::style64>}, // 64
    {"Uneven shred from right", &run<styles::style65>}, // 65
    {"Uneven shred from left", &run<styles::style66>}, // 66
    {"Uneven shred out from middle (horizontal)", &run<styles::style67>}, // 67
    {"Uneven shred in to middle (horizontal)", &run<styles::style68>}, // 68
    {"Curved Reveal from top", &run<styles::style69>}, // 69
    {"Curved Reveal from bottom", &run<styles::style70>}, // 70
    {"Bars from bottom", &run<styles::style71>}, // 71
    {"Bars from top", &run<styles::style72>}, // 72
    {"Bars top then bottom", &run<styles::style73>}, // 73
    {"Bars bottom then top", &run<styles::style74>}, // 74
    {"Bars from top and bottom", &run<styles::style75>}, // 75
    {"Unven shred from bottom", &run<styles::style76>}, // 76
    {"Uneven shred from top", &run<styles::style77>}, // 77
    {"Uneven shred from horizon", &run<styles::style78>}, // 78
    {"Uneven shred in to horizon", &run<styles::style79>}, // 79
    {"Curved reveal from top left", &run<styles::style80>}, // 80
    {"Curved reveal from top right", &run<styles::style81>}, // 81
    {"Curved reveal from bottom left", &run<styles::style82>}, // 82
    {"Curved reveal from bottom right", &run<styles::style83>}, // 83
    {"Elliptic reveal out from centre", &run<styles::style84>}, // 84
    {"Elliptic reveal in to centre", &run<styles::style85>}, // 85
    {"Criss Cross reveal from bottom right", &run<styles::style86>}, // 86
    {"Criss Cross reveal from top right", &run<styles::style87>}, // 87
    {"Criss Cross reveal from bottom left", &run<styles::style88>}, // 88
    {"Criss Cross reveal from top left", &run<styles::style89>}, // 89
    {"Criss Cross reveal bounce from top left", &run<styles::style90>}, // 90
    {"Criss Cross reveal bounce from bottom left", &run<styles::style91>}, // 91
    {"Criss Cross reveal bounce from top right", &run<styles::style92>}, // 92
    {"Criss Cross reveal bounce from bottom right", &run<styles::style93>}, // 93
    {"Criss Cross reveal from right top and bottom", &run<styles::style94>}, // 94
    {"Criss Cross reveal from left top and bottom", &run<styles::style95>}, // 95
    {"Criss Cross reveal from left right and bottom", &run<styles::style96>}, // 96
    {"Criss Cross reveal from left right and top", &run<styles::style97>}, // 97
    {"Criss Cross reveal from top left right and bottom", &run<styles::style98>}, // 98
    {"Criss Cross reveal from bottom left top right", &run<styles::style99>}, // 99
    {"Uneven shred from bottom and right", &run<styles::style100>}, // 100
    {"Uneven shred from top and right", &run<styles::style101>}, // 101
    {"Uneven shred from bottom and left", &run<styles::style102>}, // 102
    {"Uneven shred from top and left", &run<styles::style103>}, // 103
    {"Uneven shred from horizon and right", &run<styles::style104>}, // 104
    {"Uneven shred from horizon and left", &run<styles::style105>}, // 105
    {"Uneven shred from bottom and vert middle", &run<styles::style106>}, // 106
    {"Uneven shred from top and vert middle", &run<styles::style107>}, // 107
    {"Uneven shred from centre", &run<styles::style108>}, // 108
    {"Uneven shred to centre", &run<styles::style109>}, // 109
    {"Reveal diagonal from top left", &run<styles::style110>}, // 110
    {"Reveal diagonal from top right", &run<styles::style111>}, // 111
    {"Reveal diagonal from bottom left", &run<styles::style112>}, // 112
    {"Reveal diagonal from bottom right", &run<styles::style113>}, // 113
    {"Diagonal sweep from top left bottom right anticlockwise", &run<styles::style114>}, // 114
    {"Diagonal sweep from top left bottom right clockwise", &run<styles::style115>}, // 115
    {"Starburst clockwise from center", &run<styles::style116>}, // 116
    {"Starburst anticlockwise from center", &run<styles::style117>}, // 117
    {"Triangular shred", &run<styles::style118>}, // 118
    {"Fade", &run<styles::style119>}, // 119
    {"Pivot from top left", &run<styles::style120>}, // 120
    {"Pivot from bottom left", &run<styles::style121>}, // 121
    {"Pivot from top right", &run<styles::style122>}, // 122
    {"Pivot from bottom right", &run<styles::style123>}, // 123
    {"Speckle appear from right", &run<styles::style124>}, // 124
    {"Speckle appear from left", &run<styles::style125>}, // 125
    {"Speckle appear from bottom", &run<styles::style126>}, // 126
    {"Speckle appear from top", &run<styles::style127>}, // 127
    {"Random squares appear", &run<styles::style128>}, // 128
    {"连续右移动", &run<styles::style129>}, // 129
    {"连续左移动", &run<styles::style130>}, // 130
    {"Push and squeeze right", &run<styles::style131>}, // 131
    {"Push and squeeze left", &run<styles::style132>}, // 132
    {"连续下移", &run<styles::style133>}, // 133
    {"连续上移", &run<styles::style134>}, // 134
    {"Push and sqeeze down", &run<styles::style135>}, // 135
    {"Push and sqeeze up", &run<styles::style136>}, // 136
    {"垂直百叶", &run<styles::style137>}, // 137
    {"水平百叶", &run<styles::style138>}, // 138
    {"Uneven blind from left", &run<styles::style139>}, // 139
    {"Uneven blind from right", &run<styles::style140>}, // 140
    {"Uneven blind from top", &run<styles::style141>}, // 141
    {"Uneven blind from bottom", &run<styles::style142>}, // 142
    {"Rectangular shred", &run<styles::style143>}, // 143
    {"Sweep clockwise", &run<styles::style144>}, // 144
    {"Sweep anticlockwise", &run<styles::style145>}, // 145
    {"Rectangles apear from left and disapear to right", &run<styles::style146>}, // 146
    {"Rectangles apear from right and disapear to left", &run<styles::style147>}, // 147
    {"Rectangles apear from up and disapear to bottom", &run<styles::style148>}, // 148
    {"Rectangles apear from bottom and disapear to up", &run<styles::style149>}, // 149
    {"Rotational rectangle in center", &run<styles::style150>}, // 150
    {"Rotational star in center", &run<styles::style151>}, // 151
    {"Spiral rectangle", &run<styles::style152>}, // 152
    {"Circular shred", &run<styles::style153>}, // 153
    {"Reveal V from left", &run<styles::style154>}, // 154
    {"Reveal V from right", &run<styles::style155>}, // 155
    {"Reveal V from top", &run<styles::style156>}, // 156
    {"Reveal V from bottom", &run<styles::style157>}, // 157
    {"Bow Tie Horizontal", &run<styles::style158>}, // 158
    {"Bow Tie Vertical", &run<styles::style159>}, // 159
    {"Diagonal Cross In", &run<styles::style160>}, // 160
    {"Diagonal Cross Out", &run<styles::style161>}, // 161
    {"Zigzag Horizontal", &run<styles::style162>}, // 162
    {"Zigzag Vertical", &run<styles::style163>}, // 163
    {"Diamond shred", &run<styles::style164>}, // 164
    {"Reveal diamond out from centre", &run<styles::style165>}, // 165
    {"Reveal diamond in to centre", &run<styles::style166>}, // 166
    {"Diagonal Box Out", &run<styles::style167>}, // 167
    {"Pixelate", &run<styles::style168>}, // 168
    {"Dissolve", &run<styles::style169>}, // 169
    {"Random Bars Horizontal", &run<styles::style170>}, // 170
    {"Random Bars Vertical", &run<styles::style171>}, // 171
    {"Channel Mix", &run<styles::style172>}, // 172
    {"Slide out from right", &run<styles::style173>}, // 173
    {"Slide out from left", &run<styles::style174>}, // 174
    {"Slide out from bottom", &run<styles::style175>}, // 175
    {"Slide out from top", &run<styles::style176>}, // 176
};

} // namespace

// There is no end marker after the last row, so a caller indexing the table itself has to stop at
// EffectCount.
const TEffect* EffectTable() { return kTable; }

// Callers have to handle nullptr, which is also the answer for 0, the style without a row.
const TEffect* EffectRow(int style)
{
    if (style < 1 || style > EffectCount)
        return nullptr;
    return &kTable[style - 1];
}

QString StyleName(int style)
{
    if (style == 0)
        return QStringLiteral("Custom");
    const TEffect* row = EffectRow(style);
    // The names are UTF-8 and some are Chinese, so any other decoding would garble them and break
    // the round trip through StyleByName.
    return row ? QString::fromUtf8(row->Name) : QString();
}

// Searches in ascending row order and stops at the first match, so number to name and back can
// lose the number: the name of 34 comes back as 25. The empty text StyleName gives for an unknown
// number matches no row and yields -1.
int StyleByName(const QString& name)
{
    if (name.compare(QLatin1String("Custom"), Qt::CaseInsensitive) == 0)
        return 0;
    for (int n = 1; n <= EffectCount; ++n)
        if (name.compare(QString::fromUtf8(kTable[n - 1].Name), Qt::CaseInsensitive) == 0)
            return n;
    return -1;
}

// The longer side is scaled first and the other is derived from that rounded value, which keeps
// the pair in the picture's proportions. For 800 x 600 at 500, X is 400 and Y is 400 * 600 / 800 =
// 300.
Extents ProgressExtents(int W, int H, int progress)
{
    Extents e;
    // Keeps the divisions by W and H below away from zero; both extents stay 0.
    if (W <= 0 || H <= 0)
        return e;
    if (W >= H) {
        // The product is formed in 64 bits so that it cannot overflow. Ties go to the even number:
        // at 500, W 5 is 2.5 and gives 2, W 7 is 3.5 and gives 4.
        e.X = int(drawing::roundDiv(int64_t(W) * progress, 1000));
        // Works from the rounded X: for 5 x 3 at 500, 2 * 3 / 5 = 1.2 gives 1, where 3 * 500 /
        // 1000 = 1.5 would have given 2.
        e.Y = int(drawing::roundDiv(int64_t(e.X) * H, W));
    } else {
        e.Y = int(drawing::roundDiv(int64_t(H) * progress, 1000));
        // The same with the sides swapped: 600 x 800 at 250 gives Y 200 and X 200 * 600 / 800 =
        // 150.
        e.X = int(drawing::roundDiv(int64_t(e.Y) * W, H));
    }
    return e;
}

int EffectRandom::Random(int n)
{
    // Leaves RandSeed untouched, so a call with an empty range does not shift the numbers later
    // calls get.
    if (n <= 0)
        return 0;
    // The generator needs the wrap modulo 2^32, which unsigned arithmetic defines; a signed type
    // would overflow.
    RandSeed = RandSeed * 134775813u + 1u;
    // Takes the state as a fraction of 2^32, so the result stays below n and the high bits decide
    // it. From state 0, Random(100) gives 0 (state 1) and then 3 (134775814 * 100 / 2^32 is about
    // 3.14).
    return int((uint64_t(RandSeed) * uint32_t(n)) >> 32);
}

// Returns a reference so that FixedSequence can swap RandSeed as well as draw. The generator is
// built on the first call, with state 0.
EffectRandom& SharedEffectRandom()
{
    static EffectRandom generator;
    return generator;
}

uint32_t TransitionSeed(const QImage& I)
{
    // FNV-1a over the size and the pixels of every line (the padding of a
    // line is not part of the picture).
    uint64_t h = 1469598103934665603ull;
    // One step takes in a whole value of up to 64 bits, not a single byte, so cutting the lines
    // into other units would change the seeds.
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    // Without the size, pictures holding the same bytes in another shape, such as 2 x 8 and 4 x 4,
    // could get the same seed.
    mix(uint64_t(uint32_t(I.width())));
    mix(uint64_t(uint32_t(I.height())));
    const int bytes = int(std::min<qsizetype>(I.bytesPerLine(), qsizetype(I.width()) * I.depth() / 8));
    for (int y = 0; y < I.height(); ++y) {
        const uchar* line = I.constScanLine(y);
        int k = 0;
        for (; k + 8 <= bytes; k += 8) {
            uint64_t v;
            // memcpy reads the word without needing an aligned address. The byte order is the
            // machine's, so seeds may differ between platforms.
            std::memcpy(&v, line + k, 8);
            mix(v);
        }
        for (; k < bytes; ++k)
            mix(line[k]);
    }
    // Multiplication carries only upwards, so the low 32 bits of h never feel the upper half of a
    // mixed word. Without folding the high half in, one pixel of each eight-byte pair would not
    // affect the seed.
    return uint32_t(h ^ (h >> 32));
}

} // namespace qm::preview
