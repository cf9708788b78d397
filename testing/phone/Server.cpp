#include "testing/phone/Server.h"

#include "platform/zeld/email/Link.h"
#include "testing/phone/Phone.h"
#include "testing/server/AccountServer.h"

namespace pav::testing::phone {

void Server::add(Phone& phone, std::int64_t registrationId) {
    phone.trustServer(keyNego().certificate());
    registerPin(phone.pin(), registrationId);
}

bool Server::addContact(Phone const& phone, Phone const& other, std::string const& displayName,
                        boost::optional<orv::orv_im::ClientVersion::type> clientVersion) {
    return StandInServer::addContact(phone.pin(), other.pin(), displayName, clientVersion);
}

bool Server::addOtherContacts(Phone const& phone, std::vector<Listed> const& others) {
    for (Listed const& other : others)
        if (addOther(other.pin, other.displayName) == 0) return false;
    return addContacts(phone.pin(), others);
}

void Server::mailAccountsOn(std::string const& link) {
    server::AccountServer& server = accounts();
    server.addressesOf([link](std::string const& pin) { return zel::zeld::email::link::addressOf(link, pin); });
    server.onMail([link](server::AccountServer::Mail const& mail) {
        zel::zeld::email::link::send(link, {"server@example.org", mail.address, mail.subject, "text/plain", mail.body});
    });
}

void Server::rewatch() {
    peer().rewatch();
    if (m_control) m_control->rewatch();
}

std::string Server::controlPath() {
    if (!m_control) m_control = std::make_unique<server::Control>(m_loop, *this, peer().path() + ".control");
    return m_control->path();
}

bool addContactPair(Server& server, Phone const& one, std::string const& oneName, Phone const& other,
                    std::string const& otherName) {
    return server.addContact(one, other, otherName) && server.addContact(other, one, oneName);
}

}  // namespace pav::testing::phone
