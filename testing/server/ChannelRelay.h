// The channels service's relay of subscribers' chats, played by the phones' server: a text message
// a phone sends to a routed channel goes to the phone of the channel's owner, from the sender's
// address with the registration id the server gave it, to the service's JID, in a conversation the
// relay names for the sender and the channel when the message has none. Other datagrams keep the
// peer's own handling.
#ifndef PAV_TESTING_SERVER_CHANNELRELAY_H
#define PAV_TESTING_SERVER_CHANNELRELAY_H

#include <map>
#include <string>

namespace pav::testing::server {

class StandInServer;
struct Entry;

class ChannelRelay {
public:
    static char const* const st_serviceJid;

    // Becomes the send hook of the server's peer; the server must outlive the relay's use.
    explicit ChannelRelay(StandInServer& server);

    // Messages to the channel of that external id go to the phone of the PIN.
    void route(std::string const& channelId, std::string const& ownerPin) { m_owners[channelId] = ownerPin; }
    // The messages passed on to an owner so far.
    int relayed() const { return m_relayed; }

private:
    bool prv_relay(Entry const& entry);

    StandInServer& m_server;
    std::map<std::string, std::string> m_owners;
    int m_relayed = 0;
};

}  // namespace pav::testing::server

#endif
