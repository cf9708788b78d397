// The server's other users: people on the phones' contact lists whose phones are not in the test.
// The server plays their phones as a phone of the newest client would answer the network: it takes
// every datagram a phone sends one of them at once (the sender's report says Delivered), answers a
// contact key exchange with a key of the user's own, and sends, when told to, a text or a change of
// the user's personal message. What a user sends reaches the phone as a contact's datagram does:
// from the user's PIN, with a header naming the user's account, held while the phone does not take
// it. What the phones text a user is kept for the tests to read. A user is registered with the
// server under an id of its own (from firstId on) and lists under its name; which phones list it
// is the server's contact lists' business (StandInServer).
#ifndef PAV_TESTING_SERVER_OTHERUSERS_H
#define PAV_TESTING_SERVER_OTHERUSERS_H

#include "crypto/keystead/Context.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orv::orv_im {
class MessageTle;
}

namespace pav::testing::server {

class ServerPeer;

class OtherUsers {
public:
    // The registration ids of other users start here, far from any phone's of a test.
    static constexpr std::int64_t firstId = 900001;

    // The client version their phones announce.
    static std::uint32_t clientVersion();

    // Becomes the peer's player; the peer must outlive it.
    explicit OtherUsers(ServerPeer& peer);
    ~OtherUsers();
    OtherUsers(OtherUsers const&) = delete;
    OtherUsers& operator=(OtherUsers const&) = delete;

    // A new user with that PIN (eight hexadecimal digits, lower case) and name: its registration
    // id, or 0 when the PIN is taken or no PIN.
    std::int64_t add(std::string const& pin, std::string const& name);
    bool plays(std::string const& pin) const { return m_users.count(pin) != 0; }
    std::string const& nameOf(std::string const& pin) const { return m_users.at(pin).name; }
    std::int64_t idOf(std::string const& pin) const { return m_users.at(pin).registrationId; }
    // How many datagrams the phones sent the user so far.
    std::size_t received(std::string const& pin) const { return m_users.at(pin).received; }
    // The texts among them (a text message's words each, a broadcast's among them), oldest first.
    std::vector<std::string> const& texts(std::string const& pin) const { return m_users.at(pin).texts; }

    // The user texts the phone of the PIN in their one-to-one chat; false for an unknown user.
    bool text(std::string const& from, std::string const& to, std::string const& words);
    // The user's new personal message, as its phone tells the phone of the PIN; false for an
    // unknown user.
    bool personalMessage(std::string const& from, std::string const& to, std::string const& message);

private:
    struct User {
        std::string name;
        std::int64_t registrationId = 0;
        std::uint32_t nextMessageId = 1;
        std::size_t received = 0;
        std::vector<std::string> texts;
    };

    // Takes a datagram for a played PIN; false when it plays none.
    bool prv_take(std::string const& pin, std::string const& cid, std::string const& payload,
                  std::string const& fromPin);
    void prv_answerKeyExchange(std::string const& pin, std::string const& body, std::string const& to);
    // The message goes from the user to the phone of the PIN, with a header naming both.
    void prv_send(std::string const& from, std::string const& to, orv::orv_im::MessageTle const& message);

    ServerPeer& m_peer;
    pav::crypto::keystead::ContextHolder m_crypto;
    std::map<std::string, User> m_users;
    std::int64_t m_nextId = firstId;
};

}  // namespace pav::testing::server

#endif
