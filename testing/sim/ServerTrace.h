// The texts as the server sees them pass, for the stamps of a run: when each datagram carrying a
// text reached the server, when it was written to each receiver, when each receiver's answer came
// and when the sender was told. It runs on the server's thread, fed by the peer's observers.
//
// A direct text's datagram names its text (the server reads chat frames). A group text's datagram is
// sealed for the group's members: only its group's name is plain, so it is named by its sender,
// group and place among that sender's distinct datagrams to the group once the texts began; the run
// tells which text that was (see groupChannels()).
#ifndef PAV_TESTING_SIM_SERVERTRACE_H
#define PAV_TESTING_SIM_SERVERTRACE_H

#include "testing/server/ServerPeer.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pav::testing::sim {

class ServerTrace {
public:
    // Follows the peer's forwards (its forward and passage observers).
    void follow(server::ServerPeer& peer);
    // The texts begin: group datagrams first sent before are the groups' own (joins, members). The
    // server's lags are measured from then until the texts end.
    void textsBegin() { m_textsBegun = m_measuring = true; }
    void textsEnd() { m_measuring = false; }
    bool measuring() const { return m_measuring; }
    // When the last group datagram reached the server, in ms since the epoch (0: none yet).
    double lastGroupDatagramMs() const { return m_lastGroupMs; }

    // What the server saw of one datagram that carried a text.
    struct Datagram {
        double sentMs = 0;
        // By the receiver's PIN: when the server first wrote it there or held it for it, and the
        // write the receiver took (later when the receiver refused it, or one before it, and the
        // server held it meanwhile).
        std::map<std::string, double> relayedMs, takenMs;
        std::map<std::string, double> answeredMs;  // the first answer that took it
        double reportedMs = 0;                     // the report that every receiver took it
    };
    // Direct texts by their text.
    std::unordered_map<std::string, Datagram> const& directTexts() const { return m_direct; }
    // Group datagrams by sender's PIN and group's unique name, in the order of their first sending
    // (a datagram sent again counts once).
    std::map<std::pair<std::string, std::string>, std::vector<Datagram>> groupChannels() const;

    // How long after a packet reached the server's socket the server handled it, in ms, over every
    // datagram forwarded and answer taken while the texts went: how far behind the phones it ran.
    std::vector<double> const& lagsMs() const { return m_lagsMs; }

private:
    void prv_forwarded(server::Entry const& entry);
    void prv_passed(server::ServerPeer::Passage const& passage);

    struct Followed {
        Datagram* datagram = nullptr;
        std::map<std::string, double> firstRelayMs, lastRelayMs;
    };
    std::unordered_map<std::string, Datagram> m_direct;
    struct GroupDatagram {
        std::string sender, group;
        std::size_t order;
        Datagram datagram;
    };
    std::unordered_map<std::size_t, GroupDatagram> m_groups;  // by the payload's hash
    std::unordered_map<std::string, Followed> m_followed;     // by forward key, while forwarded
    std::vector<double> m_lagsMs;
    bool m_textsBegun = false;
    bool m_measuring = false;
    double m_lastGroupMs = 0;
};

}  // namespace pav::testing::sim

#endif
