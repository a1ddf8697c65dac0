#pragma once
// Field-by-field copies of screens, programs and areas (deleting shifts the
// later slots down with them) and the lookups that turn a tree text back into
// a 1-based number.
//
// Numbers are 1-based; a screen, program or area number outside its slots
// throws std::out_of_range. Copying a slot onto itself changes nothing.

#include <string>

// Program P of screen S to program Q of screen T: the persistent program
// fields, the background and sound files, StartYMD/EndYMD recomputed from the
// copied date texts (0, 0, 0 for a text the locale cannot read), then areas
// 1..AreaCount. Scratch fields are not copied.
void jiemufuzhi(int S, int T, int P, int Q);

// Area A of program P of screen S to area B of program Q of screen T: the 81
// persistent per-area arrays.
void fenqufuzhi(int S, int T, int P, int Q, int A, int B);

// Screen S to screen T: the persistent screen fields (with ScanFile,
// VoiceEnabled and HwReserved8), then programs 1..ProgramCount of S.
// Description, ColorType, StorageMedium and scratch fields are not copied.
void xianshipingfuzhi(int S, int T);

// Number of the first screen 1..ScreenCount named name; 1 when none is.
int qiuxianshipingxuhao(const std::string& name);
// Number of the first program 1..ProgramCount of screen CurScreenNo named
// name; 1 when none is.
int qiujiemuxuhao(const std::string& name);
// Number of the first area 1..AreaCount of program CurProgramNo of screen
// CurScreenNo named name; 1 when none is.
int qiufenquxuhao(const std::string& name);
// Index of the first EffectNames entry equal to name; 0 when none is. An
// empty name gives the first entry past the effect table's names (59).
int qiutejixuhao(const std::string& name);
// Sets UILanguage := 1 and fills text with the name of unit-board type index.
void qiudanyuanbang(int index, std::string& text);
