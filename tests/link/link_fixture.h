#pragma once
// Common set-up of the link tests: fresh globals, one screen with known
// settings, the Simplified Chinese link texts and an event loop.

#include <gtest/gtest.h>

#include <QByteArray>

#include <span>
#include <string>
#include <vector>

#include "link/classic_frames.h"
#include "link/fake_transport.h"
#include "link/link_clock.h"
#include "link/link_session.h"
#include "link/link_texts.h"
#include "model/globals.h"
#include "platform/gbk.h"
#include "support/sim_card.h"

namespace qm::link::testing {

inline void setUpScreen(TxianshipingProp& s)
{
    s.CardAddress = 4;
    s.CommMode = G("串口");
    s.ComPort = "COM1";
    s.ColorTypeText = G("双色");
    s.HeightDots = 32;
    s.WidthDots = 128;
    s.DataPolarity = 1;
    s.OePolarity = 0;
    s.ModuleType = 1;
    s.DayBrightness = 200;
    s.NightBrightness = 100;
    s.DayStartHour = 7;
    s.DayStartMinute = 30;
    s.NightStartHour = 19;
    s.NightStartMinute = 0;
    s.PowerOnHour = 6;
    s.PowerOnMinute = 15;
    s.PowerOffHour = 23;
    s.PowerOffMinute = 45;
    const int ip[] = {192, 168, 1, 200}, gw[] = {192, 168, 1, 1}, mask[] = {255, 255, 255, 0};
    for (int i = 1; i <= 4; ++i) {
        s.IpAddr[i] = ip[i - 1];
        s.Gateway[i] = gw[i - 1];
        s.SubnetMask[i] = mask[i - 1];
    }
}

// Puts a session and its fake transports on one simulated clock: a reply
// comes after its delay in virtual time, which passes only while the session
// waits, so replies and time-outs fall in the order the test scheduled them
// however busy the machine is. The clock must outlive the session.
inline void onSimulatedClock(SimulatedClock& clock, LinkSession& session, FakeSerialTransport& serial,
                             FakeDatagramTransport& udp)
{
    session.useClock(clock);
    serial.clock = &clock;
    udp.clock = &clock;
}

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qm::test::ensureCoreApp();
        resetGlobals();
        setLinkTexts(simplifiedChineseLinkTexts());
        setUpScreen(currentScreen());
    }
};

// A search reply of card id 0A-1B-2C-3D-4E-<last>, IP 192.168.1.9.
inline QByteArray searchReplyDatagram(const std::string& name, std::uint8_t last = 0x5F)
{
    QByteArray d(99, '\0');
    d[0] = static_cast<char>(0xAC);
    const std::uint8_t id[] = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, last};
    for (int i = 0; i < 6; ++i)
        d[1 + i] = static_cast<char>(id[i]);
    const std::uint8_t ip[] = {192, 168, 1, 9};
    for (int i = 0; i < 4; ++i)
        d[12 + i] = static_cast<char>(ip[i]);
    for (int i = 0; i < 40; ++i)
        d[22 + i] = i < static_cast<int>(name.size()) ? name[static_cast<std::size_t>(i)] : ' ';
    return d;
}

inline QByteArray lanAck()
{
    return QByteArray("\xAB<;\0VELMO", 10);
}

// An acknowledgement as the simulated card sends it: 0xAB, the kind bytes,
// "VELMO" and the id of card 0A-1B-2C-3D-4E-<last> in bytes 8..11, 22 bytes in all.
inline QByteArray lanAckFrom(std::uint8_t last, char kind1 = '<', char kind2 = ';')
{
    QByteArray d(22, '\0');
    d[0] = static_cast<char>(0xAB);
    d[1] = kind1;
    d[2] = kind2;
    d.replace(3, 5, "VELMO");
    const std::uint8_t id[] = {0x2C, 0x3D, 0x4E, last};
    for (int i = 0; i < 4; ++i)
        d[8 + i] = static_cast<char>(id[i]);
    return d;
}

inline std::vector<std::uint8_t> bytesOf(const QByteArray& a)
{
    return {a.begin(), a.end()};
}

inline std::span<const std::uint8_t> spanOf(const std::vector<std::uint8_t>& v)
{
    return {v.data(), v.size()};
}

} // namespace qm::link::testing
