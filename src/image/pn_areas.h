#pragma once
// The picture parts of a program's data in the newer family: the program
// picture, the pictures of every area (with the glyph strips that clocks and
// timers keep below their face) and the running-border pieces, each encoded
// and appended by the data pass with its address noted.

#include "image/pn_media.h"

namespace qm::image {

// The program picture "<s>-<p>-J.bmp", all rows at full width.
bool PN_FirstInterfaceData(PnDataPass& pass, int p, PnProgramAddrs& addrs);
// Every area of the program in turn.
bool PN_RegionData(PnDataPass& pass, int p, const TjiemuProp& program, PnProgramAddrs& addrs);
// The program border's four pieces (top, bottom, left, right) when it has
// one, then four blocks per bordered area: blocks 4(j - 1) + 1 .. 4j belong
// to the j-th bordered area, sides top, bottom, left, right.
bool PN_BordData(PnDataPass& pass, int p, const TjiemuProp& program, PnProgramAddrs& addrs);

// A border piece: the rectangle of a strip copied into a black picture of
// the piece's size (parts outside the strip stay black). Sides as in the
// program border: top 128 x 8 from (0, 0), bottom 128 x 8 from (0, 8), left
// 8 x 128 from (0, 0), right 8 x 128 from (8, 0).
QImage pnBorderPiece(const QImage& strip, int side);

} // namespace qm::image
