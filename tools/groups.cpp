// qingmu-groups: the group file and screen-list operations of multi-screen
// mode on given files, for checks by independent readers. Names on the
// command line and in CARDS are UTF-8; the ini files hold GBK. JSON on stdout.
//
//   qingmu-groups search-end GROUPINI CARDS     the end of a search; CARDS holds
//                                               one "group<TAB>card name" line per found card;
//                                               "clashes": the cards left out, whose names the file
//                                               cannot tell apart
//   qingmu-groups targets GROUPINI CARDS        what a group send reaches
//   qingmu-groups check GROUPINI GROUP SCREEN STATE   a screen's check box changed (2 checked, 1 not)
//   qingmu-groups write-groups GROUPINI NAME=0|1...   the group list editor's close
//   qingmu-groups add-screen LISTINI NAME IP1 IP2 IP3 IP4 MODE [SERVER]   the screen-list editor's add;
//                                               SERVER: SIP1..SIP4 MAC1..MAC6 PORT HEARTBEAT RESTART,
//                                               the boxes modes 2 and 3 show
//   qingmu-groups delete-screen LISTINI N       removes screen N
//   qingmu-groups list-screens LISTINI          the list as the editor reads it
//
// Every value the window would refuse is refused here with the window's
// message naming it (exit 1): group and screen names by the list editors'
// rule, a screen name the list already holds, the boxes and MODE by the
// screen-list editor's, a STATE other than 1 or 2, a GROUP and SCREEN the
// file does not pair (the window checks only a screen under its group), a
// group's mark other than 0 or 1, an N that names no screen. A name the
// list already holds, or one its section could not tell apart from such a
// name ("A" and "a", "1/F" and "1_F"), is refused as the editors' add
// refuses it, and so is a group beyond the 255 the group byte of a frame
// can carry. A file that cannot be written is named (exit 1). An argument
// that is no whole number at all is wrong usage (exit 2).

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "groups/group_file.h"
#include "groups/screen_list_file.h"
#include "model/records.h"
#include "platform/file_names.h"
#include "platform/gbk.h"

namespace {

using namespace qm::groups;

QString text(const std::string& gbk) { return qm::gbk::toQString(gbk); }

void print(const QJsonObject& o)
{
    const QByteArray json = QJsonDocument(o).toJson(QJsonDocument::Compact);
    std::fwrite(json.constData(), 1, static_cast<std::size_t>(json.size()), stdout);
    std::fputc('\n', stdout);
}

std::vector<Tit> readCards(const std::string& path)
{
    std::vector<Tit> cards;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        Tit card;
        card.GroupName = G(line.substr(0, tab));
        card.CardName = G(line.substr(tab + 1));
        cards.push_back(card);
    }
    return cards;
}

// A number argument: an optional sign and decimal digits that fit an int,
// nothing else; anything else is wrong usage, reported by name.
std::optional<int> number(const char* what, const char* text)
{
    const std::string_view s(text);
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
        std::cerr << "qingmu-groups: " << what << " \"" << s << "\" is not a whole number\n";
        return std::nullopt;
    }
    return value;
}

// A group or screen name argument as the window keeps a typed one (GBK),
// or the window's refusal on stderr.
std::optional<std::string> name(const std::string& utf8, NameKind kind)
{
    std::string refusal;
    std::optional<std::string> gbk = nameToKeep(utf8, kind, &refusal);
    if (!gbk)
        std::cerr << "qingmu-groups: " << qm::gbk::toUtf8(refusal) << "\n";
    return gbk;
}

// The server boxes after MODE: the server's IP (4), its MAC (6), the port,
// the heartbeat and the restart time.
constexpr int kServerBoxes = 13;

void fillServerBoxes(ScreenBoxes& boxes, char** texts)
{
    for (std::size_t i = 0; i < boxes.serverIp.size(); ++i)
        boxes.serverIp[i] = G(*texts++);
    for (std::size_t i = 0; i < boxes.mac.size(); ++i)
        boxes.mac[i] = G(*texts++);
    boxes.serverPort = G(*texts++);
    boxes.heartbeat = G(*texts++);
    boxes.restart = G(*texts);
}

int usage()
{
    std::cerr << "usage: qingmu-groups search-end|targets GROUPINI CARDS | check GROUPINI GROUP SCREEN STATE |\n"
                 "       write-groups GROUPINI NAME=0|1... |\n"
                 "       add-screen LISTINI NAME IP1 IP2 IP3 IP4 MODE [SIP1..SIP4 MAC1..MAC6 PORT HEARTBEAT RESTART] |\n"
                 "       delete-screen LISTINI N | list-screens LISTINI\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    const std::string command = argv[1];
    qm::IniFile ini(argv[2]);

    if ((command == "search-end" || command == "targets") && argc == 4) {
        const std::vector<Tit> cards = readCards(argv[3]);
        const auto count = static_cast<std::int32_t>(cards.size());
        QJsonObject out;
        if (command == "search-end") {
            const SearchEnd end = endOfSearch(ini, cards, count);
            QJsonArray groups;
            for (const TreeGroup& g : end.groups) {
                QJsonArray screens;
                for (const TreeScreen& s : g.screens)
                    screens.append(QJsonObject{{"name", text(s.name)}, {"index", s.foundIndex}, {"checked", s.checked}});
                groups.append(QJsonObject{{"name", text(g.name)}, {"id", g.id}, {"state", groupState(ini, g.name)},
                                          {"screens", screens}});
            }
            QJsonArray clashes;
            for (const std::string& line : end.clashes)
                clashes.append(text(line));
            out = {{"cards", end.cardCount}, {"groups", groups}, {"clashes", clashes}};
        } else {
            const Targets t = checkedTargets(ini, cards, count);
            QJsonArray groups;
            for (const GroupTarget& g : t.groups) {
                QJsonArray indices;
                for (int i : g.cards)
                    indices.append(i);
                groups.append(QJsonObject{{"name", text(g.name)}, {"id", g.id}, {"broadcast", g.broadcast},
                                          {"checked", g.checked}, {"cards", indices}});
            }
            out = {{"groups", groups}, {"skipped", t.skipped}};
        }
        print(out);
        return 0;
    }
    if (command == "check" && argc == 6) {
        const std::optional<int> state = number("STATE", argv[5]);
        if (!state)
            return 2;
        // A screen's check box is checked (2) or not (1); 3 is a group's.
        if (*state != 1 && *state != 2) {
            std::cerr << "qingmu-groups: STATE \"" << argv[5] << "\" is neither 1 (unchecked) nor 2 (checked)\n";
            return 1;
        }
        const std::optional<std::string> group = name(argv[3], NameKind::Group);
        if (!group)
            return 1;
        const std::optional<std::string> screen = name(argv[4], NameKind::Screen);
        if (!screen)
            return 1;
        if (!groupHoldsScreen(ini, *group, *screen)) {
            std::cerr << "qingmu-groups: the group file holds no screen \"" << argv[4] << "\" in group \""
                      << argv[3] << "\" in use\n";
            return 1;
        }
        if (!screenCheckChanged(ini, *group, *screen, *state)) {
            std::cerr << "qingmu-groups: cannot write " << argv[2] << "\n";
            return 1;
        }
        const GroupCounts c = updateSendMode(ini, *group);
        print({{"screens", c.screens}, {"checked", c.checked}, {"sendMode", c.sendMode}});
        return 0;
    }
    if (command == "write-groups") {
        std::vector<ListItem> items;
        for (int i = 3; i < argc; ++i) {
            const std::string arg = argv[i];
            const std::size_t eq = arg.rfind('=');
            if (eq == std::string::npos)
                return usage();
            const std::optional<int> mark = number("the mark of a group", argv[i] + eq + 1);
            if (!mark)
                return 2;
            // The editor's check box: in use or not.
            if (*mark != 0 && *mark != 1) {
                std::cerr << "qingmu-groups: the mark \"" << arg.substr(eq + 1)
                          << "\" is neither 0 (not in use) nor 1 (in use)\n";
                return 1;
            }
            const std::optional<std::string> group = name(arg.substr(0, eq), NameKind::Group);
            if (!group)
                return 1;
            // Each name as the editor's add takes it after those before it.
            std::vector<std::string> listed;
            for (const ListItem& item : items)
                listed.push_back(item.name);
            if (const int other = clashingName(listed, *group); other >= 0) {
                std::cerr << "qingmu-groups: "
                          << qm::gbk::toUtf8(groupListedMessage(listed[static_cast<std::size_t>(other)])) << "\n";
                return 1;
            }
            items.push_back(ListItem{*group, *mark == 1});
        }
        std::string refusal;
        if (!writeGroupList(ini, items, &refusal)) {
            std::cerr << "qingmu-groups: "
                      << (refusal.empty() ? "cannot write " + std::string(argv[2]) : qm::gbk::toUtf8(refusal)) << "\n";
            return 1;
        }
        return 0;
    }
    if (command == "add-screen" && (argc == 9 || argc == 9 + kServerBoxes)) {
        const std::optional<int> mode = number("MODE", argv[8]);
        if (!mode)
            return 2;
        // The boxes as the window's add checks them: the texts as typed.
        ScreenBoxes boxes;
        boxes.name = G(argv[3]);
        for (int i = 0; i < 4; ++i)
            boxes.ip[static_cast<std::size_t>(i)] = G(argv[4 + i]);
        boxes.connect = *mode;
        if (argc > 9)
            fillServerBoxes(boxes, argv + 9);
        std::vector<std::string> listed;
        for (const ScreenEntry& e : readScreenList(ini, ListReader::Editor))
            listed.push_back(e.name);
        if (const auto complaint = screenToAdd(boxes, argv[3], listed)) {
            std::cerr << "qingmu-groups: " << qm::gbk::toUtf8(*complaint) << "\n";
            return 1;
        }
        const int n = static_cast<int>(listed.size()) + 1;
        if (!writeScreenCount(ini, n) || !writeScreen(ini, n, entryFromBoxes(boxes, n))) {
            std::cerr << "qingmu-groups: cannot write " << argv[2] << "\n";
            return 1;
        }
        return 0;
    }
    if (command == "delete-screen" && argc == 4) {
        const std::optional<int> n = number("N", argv[3]);
        if (!n)
            return 2;
        const int count = static_cast<int>(readScreenList(ini, ListReader::Editor).size());
        if (*n < 1 || *n > count) {
            std::cerr << "qingmu-groups: N \"" << argv[3] << "\" names no screen: the list holds " << count
                      << " (1.." << count << ")\n";
            return 1;
        }
        if (!deleteScreen(ini, *n)) {
            std::cerr << "qingmu-groups: cannot write " << argv[2] << "\n";
            return 1;
        }
        return 0;
    }
    if (command == "list-screens" && argc == 3) {
        QJsonArray screens;
        for (const ScreenEntry& e : readScreenList(ini, ListReader::Editor)) {
            QJsonArray ip, server, mac;
            for (int v : e.ip)
                ip.append(v);
            for (int v : e.serverIp)
                server.append(v);
            for (int v : e.mac)
                mac.append(v);
            screens.append(QJsonObject{{"name", text(e.name)}, {"inUse", e.inUse}, {"connect", e.connect},
                                       {"ip", ip}, {"serverIp", server}, {"mac", mac}, {"port", e.serverPort}});
        }
        print({{"screens", screens}});
        return 0;
    }
    return usage();
}
