#include "testing/phone/Server.h"

#include "testing/phone/Phone.h"

namespace pav::testing::phone {

void Server::add(Phone& phone, std::int64_t registrationId) {
    phone.trustServer(keyNego().certificate());
    registerPin(phone.pin(), registrationId);
}

bool Server::addContact(Phone const& phone, Phone const& other, std::string const& displayName,
                        boost::optional<orv::orv_im::ClientVersion::type> clientVersion) {
    return StandInServer::addContact(phone.pin(), other.pin(), displayName, clientVersion);
}

}  // namespace pav::testing::phone
