// The set-up the window tests over UDP share: a widget application, a fresh
// data root, the simulated timer clock and scripted dialogs, the started
// model, and the simulated card on a UDP port of its own, whose cards answer
// to a free local port. The window itself is created and shown on a saved
// LAN screen when a test or a fixture asks for it. Only inside the private
// network namespace of scripts/netns-run: elsewhere every test is skipped.

#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/link_session.h"
#include "window/main/mainform.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/timers.h"
#include "support/sim_card.h"

namespace qm::test {

// Runs the event loop until done() or the time is up. The default bound is
// generous: it only matters when something never happens, and a loaded
// two-core machine can take seconds to bring the window up and find cards.
bool waitUntil(const std::function<bool()>& done, int ms = 30000);

// A UDP port nothing holds at the moment of asking; 0 if none could be had.
quint16 freeUdpPort();

// A card of the simulated card whose id ends in `last`.
VirtualCard lanCard(std::uint8_t last, const std::string& name);

class UdpWindowTest : public ::testing::Test {
protected:
    // Fixtures that override SetUp call this first and stop when it skipped
    // or failed (see ready()).
    void SetUp() override;
    void TearDown() override;
    bool ready() const { return !IsSkipped() && !HasFatalFailure(); }

    // The cards the simulated card plays, added before anything is sent.
    virtual std::vector<VirtualCard> cards() const = 0;
    // The created window's link timings, set before its first showing. By
    // default only the end of a search comes sooner, so tests need not wait
    // for it.
    virtual void tuneTimings(qm::link::LinkTimings& t) const;
    // Runs right after the window is shown, before any event is handled.
    virtual void afterShow() {}

    // The ports of "LedSkyview.ini": the one the window listens on and the
    // one the cards listen on.
    void writePorts(const std::string& port, const std::string& cardPort);
    // Creates the window, saves a default project whose screen is on the
    // LAN, and shows the window as the program does at start-up.
    void startOnLan();
    // The ports of this set-up written, the window started on the LAN, and
    // every card found and listed.
    void startAndFindEveryCard();

    TMAINForm& f() { return *form_; }
    TMAINForm::LinkParts& link() { return *form_->linkParts; }
    const std::filesystem::path& root() const { return root_; }

    qm::ScriptedDialogs dialogs;
    qm::SimulatedTimerClock clock;
    SimCard sim;
    quint16 localPort = 0;

private:
    QTemporaryDir dir_;
    std::filesystem::path root_;
    std::unique_ptr<qm::ScopedDialogs> scopedDialogs_;

protected:
    std::unique_ptr<TMAINForm> form_;
};

// A download to the cards of a screen on the LAN: the window is shown with
// its editors' renderers and has found every card; what the start-up showed
// and sent is forgotten. The card series under test is the parameter.
class UdpDownloadTest : public UdpWindowTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override;
    void tuneTimings(qm::link::LinkTimings& t) const override;
    void afterShow() override;

    int series() const { return GetParam(); }

    // Empties the window's project down to screen 1 alone, `width` x
    // `height`, on the LAN with the series under test; the tree is left
    // empty for the test's own program nodes.
    TxianshipingProp& oneLanScreen(int width, int height);
};

} // namespace qm::test
