#pragma once
// The flash image of the older controller families, one program at a time,
// and the whole screen build (every program, then the program table).
//
// Per program, from its start page: one 85-byte record per area in a 512-byte
// block, the running-border patterns, the static screen page, then the pages
// of every area, each area starting on a page boundary. Pixels become one bit
// per LED and colour plane (a channel above 15 lights it), leftmost pixel in
// the most significant bit, the rows of the planes red, green, blue in turn.
//
// Series 0 cuts every picture out of the program picture {s}-{p}-J.bmp (one
// band per page). Series 1 adds area borders and reads each area's pages from
// the area's own work bitmaps.
//
// Nothing here throws: a build that cannot be made is refused with a message,
// before anything is written past a buffer.

#include <cstdint>
#include <span>
#include <vector>

#include "image/classic_build.h"
#include "image/picture_source.h"
#include "model/records.h"

namespace qm::image {

// Refuses a program with more areas than its record block holds (6), naming
// the screen and the program. Checks programs 1 .. ProgramCount.
BuildStatus checkClassicAreaLimit(const TxianshipingProp& screen, int screenIndex);

// Series 0: builds program `program` (1-based) of the screen whose index is
// screenIndex (0-based, for the picture names). Program 1 starts at page 2 on
// a zeroed context; program p > 1 at the end page of program p - 1. Sets the
// program's FlashStartPage, FlashEndPage, PnDataAddr, GenAreaValue,
// GenAreaFlags and, for countdowns, AreaTimeColor.
BuildStatus qiuxianshipingflashshujushengcheng(ClassicBuild& build, TxianshipingProp& screen, int screenIndex,
                                               int program, PictureSource& pictures);

// Series 1: the same program block with area borders. The border block has
// seven slots of a fixed size (768 bytes on three-colour screens, 256 else):
// slot 0 the program border, slot a the border of area a. Sets the fields of
// the series-0 generator (GenAreaFlags excepted) and the screen's GenScratch.
BuildStatus pn1_qiuxianshipingflashshujushengcheng(ClassicBuild& build, TxianshipingProp& screen, int screenIndex,
                                                   int program, PictureSource& pictures);

// The whole build of screen screenIndex for CardSeries 0 or 1: the area limit
// of every program, each program in order, the program table, and
// DataPages := the last program's FlashEndPage - 2 (0 without programs).
BuildStatus buildClassicScreen(ClassicBuild& build, std::vector<TxianshipingProp>& screens, int screenIndex,
                               int cardSeries, PictureSource& pictures);

// The data pages the frames carry: ImageBuf bytes 0 .. DataPages * 4096 - 1.
std::span<const std::uint8_t> classicImageBytes(const ClassicBuild& build, const TxianshipingProp& screen);
// The used part of the program table: two records per frame,
// (ProgramCount + 1) div 2 frames of 256 bytes.
std::span<const std::uint8_t> programTableBytes(const ClassicBuild& build, const TxianshipingProp& screen);

} // namespace qm::image
