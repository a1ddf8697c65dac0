#pragma once
// The words and messages the controller link compares with or reports, as GBK
// bytes. They default to the Simplified Chinese texts; the start-up code may
// replace them with the words of the language in force.

#include <string>

namespace qm::link {

struct LinkTexts {
    // Communication modes as stored in TxianshipingProp::CommMode.
    std::string lan;          // the mode reached over UDP
    std::string com;
    std::string gprs;         // literal in every language
    std::string lanLiteral;   // the port probe compares with this literal

    // Colour words as stored in TxianshipingProp::ColorTypeText.
    std::string twoColor, threeColor, monoGray, twoColorGray, pseudoColor, fullColor;

    // Found-screen list.
    std::string notConnected;   // the single entry while no card is known
    std::string broadcast;      // the first entry once cards are known

    // Results of an exchange.
    std::string screenAddrPrefix, notConnectedSuffix;
    std::string notFound, screenNoSuffix;
    std::string comSendFailed;
    std::string lanFailureBox;      // appended to the found-screen list text
    std::string lanFailureStatus;   // likewise, for the status bar
    std::string noCardChosen;       // a read-back command with no usable card id
    std::string busy;               // a second exchange refused while one runs
    // A screen whose card address no frame can carry: prefix + screen name +
    // middle + the address as the operator counts it (stored value + 1) + suffix.
    std::string badAddressPrefix, badAddressMiddle, badAddressSuffix;
    std::string dataUnstable;       // a download whose data pages were not all acknowledged

    // Port finder.
    std::string connected, screenFoundAt, noScreenFound, noComPort;
    std::string probing, probingEnd;            // "probing" + port + "......"
    std::string lanNothingFound;                // LAN mode, nothing in the list
    std::string lanFoundPrefix, lanFoundSuffix; // LAN mode, n screens in the list
};

// The texts in force (Simplified Chinese unless replaced).
const LinkTexts& linkTexts();
void setLinkTexts(const LinkTexts& texts);
LinkTexts simplifiedChineseLinkTexts();

} // namespace qm::link
