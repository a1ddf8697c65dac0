#pragma once
// The program records a load keeps of the project it replaced (see the
// project file's loader).

// A build that checks memory accesses keeps no program records of a
// replaced project for the next load (other builds do): a test or fuzz
// target turns this on to have them kept and reused there too, so that the
// reuse itself runs with the checks watching. No effect in other builds.
void reuseReplacedProgramsWhenChecked(bool on);
