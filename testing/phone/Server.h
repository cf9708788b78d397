// The server of the kit's phones: the test server's peer on the caller's loop, playing the
// vazozizur server (testing/server/StandInServer.h). Phones made after it attach to it.
#ifndef PAV_TESTING_PHONE_SERVER_H
#define PAV_TESTING_PHONE_SERVER_H

#include "testing/server/Control.h"
#include "testing/server/ServerPeer.h"
#include "testing/server/StandInServer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv::io {
class AsyncLoop;
}

namespace pav::testing::phone {

class Phone;

namespace detail {
// Built before the server that plays on it.
struct OwnPeer {
    explicit OwnPeer(orv::io::AsyncLoop& loop) : m_ownPeer(loop) {}
    server::ServerPeer m_ownPeer;
};
}  // namespace detail

class Server : private detail::OwnPeer, public server::StandInServer {
public:
    explicit Server(orv::io::AsyncLoop& loop) : OwnPeer(loop), StandInServer(m_ownPeer), m_loop(loop) {}

    // The phone trusts the server and registers with this id.
    void add(Phone& phone, std::int64_t registrationId);
    // The server's contact list of the phone gains the other phone, with the client version the
    // server reports for it, if given.
    bool addContact(Phone const& phone, Phone const& other, std::string const& displayName,
                    boost::optional<orv::orv_im::ClientVersion::type> clientVersion = boost::none);
    // Or a PIN no phone of the test has.
    using StandInServer::addContact;
    // The server plays users of those PINs and names (OtherUsers.h), whom the phone's contact list
    // gains in one change, as a year of use leaves it; false when a PIN is taken or the phone is not
    // attached.
    bool addOtherContacts(Phone const& phone, std::vector<Listed> const& others);

    // The server's accounts know each phone by its address on that e-mail link and send their
    // confirmation mails there, as a run's server does; before the phones register.
    void mailAccountsOn(std::string const& link);

    // The server's control socket (server::Control), beside its peer's in its private folder; made
    // at the first call.
    std::string controlPath();
    // For a further run of its loop: its peer and control watch their sockets again.
    void rewatch();

private:
    orv::io::AsyncLoop& m_loop;
    std::unique_ptr<server::Control> m_control;
};

// The two phones become each other's contacts together, as the server makes them: a phone ignores
// what a peer not on its list sends, so a peer listed on one side only can lose its profile for
// good. On the other's list, one is named oneName; on one's list, the other is otherName.
bool addContactPair(Server& server, Phone const& one, std::string const& oneName, Phone const& other,
                    std::string const& otherName);

}  // namespace pav::testing::phone

#endif
