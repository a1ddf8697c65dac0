#pragma once
// Border strips drawn while a tree click shows a program: the click ends
// with the work-bitmap reset, which puts the neutral picture over every
// strip file again, so a strip saved during the click would be written only
// to be overwritten moments later. While a HeldStripSaves lives, the border
// drawers keep their strips here instead; the click drops them once the
// reset has run, and writes them when the reset failed (the files then hold
// what was drawn, as if nothing had been held).

#include <functional>
#include <string>
#include <vector>

namespace qm::window {

class HeldStripSaves {
public:
    HeldStripSaves();
    ~HeldStripSaves();
    HeldStripSaves(const HeldStripSaves&) = delete;
    HeldStripSaves& operator=(const HeldStripSaves&) = delete;

    // The reset has put the neutral picture over every strip: nothing held
    // needs writing.
    void drop() { saves_.clear(); }
    // Writes what was held, in the order drawn; false with *error at the
    // first that fails.
    bool writeAll(std::string* error);

    // Runs save now, or keeps it for the click while one is held.
    static bool saveOrHold(std::function<bool(std::string*)> save, std::string* error);

private:
    std::vector<std::function<bool(std::string*)>> saves_;
    HeldStripSaves* outer_ = nullptr;
};

} // namespace qm::window
