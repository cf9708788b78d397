#include "testing/server/AccountServer.h"

#include "crypto/encryptedPin.h"
#include "protocol/orv_im/DeviceSwitch.h"
#include "protocol/orv_im/DeviceSwitchResponse.h"
#include "protocol/orv_im/DeviceSwitched.h"
#include "protocol/orv_im/EmailAuthenticationRequest.h"
#include "protocol/orv_im/EmailAuthenticationResponse.h"
#include "protocol/orv_im/NewRegistrationRequest.h"
#include "protocol/orv_im/ReRegistrationRequest.h"
#include "protocol/orv_im/RecoveryRegistrationRequest.h"
#include "protocol/orv_im/RegistrationResponse.h"
#include "protocol/orv_im/UserProfile.h"
#include "protocol/orv_im/UserProfileRequest.h"
#include "protocol/orv_im/UserProfileResponse.h"
#include "protocol/orv_im/WmidAuthenticationRequest.h"
#include "protocol/orv_im/WmidAuthenticationResponse.h"
#include "testing/server/Canned.h"
#include "testing/server/Entry.h"
#include "testing/server/KeyNegoServer.h"
#include "testing/server/ServerPeer.h"

#include <openssl/evp.h>

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/predicate.hpp>

#include <cstdio>

namespace pav::testing::server {

namespace {

namespace im = orv::orv_im;
using canned::frameOf;
using canned::messageOf;

// The profile fields a download asks for: name, message and password.
std::uint32_t const st_profileFields = 1 | 2 | 4;

std::string keyOf(std::int64_t id) { return "registration-key-" + std::to_string(id); }

std::string md5Hex(std::string const& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

}  // namespace

AccountServer::AccountServer(ServerPeer& peer, KeyNegoServer& keyNego, NewId newId)
    : m_peer(peer), m_keyNego(keyNego), m_newId(std::move(newId)) {
    struct Route {
        std::uint32_t type;
        std::vector<std::string> (AccountServer::*answer)(Entry const&);
    };
    Route const routes[] = {
        {im::NewRegistrationRequest::st_typeCode, &AccountServer::prv_newRegistration},
        {im::ReRegistrationRequest::st_typeCode, &AccountServer::prv_reRegistration},
        {im::RecoveryRegistrationRequest::st_typeCode, &AccountServer::prv_recoveryRegistration},
        {im::WmidAuthenticationRequest::st_typeCode, &AccountServer::prv_identity},
        {im::EmailAuthenticationRequest::st_typeCode, &AccountServer::prv_email},
        {im::UserProfileRequest::st_typeCode, &AccountServer::prv_profile},
        {im::DeviceSwitch::st_typeCode, &AccountServer::prv_deviceSwitch},
    };
    for (Route const& route : routes)
        m_peer.respond(route.type,
                       [this, answer = route.answer](Entry const& entry) { return (this->*answer)(entry); });
}

void AccountServer::setEmail(std::string const& pin, std::string const& address) {
    for (auto& [id, account] : m_accounts)
        if (account.pins.count(pin)) account.email = boost::algorithm::to_lower_copy(address);
}

std::vector<std::string> AccountServer::pinsOf(std::int64_t registrationId) const {
    auto const found = m_accounts.find(registrationId);
    return found == m_accounts.end() ? std::vector<std::string>()
                                     : std::vector<std::string>(found->second.pins.begin(), found->second.pins.end());
}

std::vector<std::string> AccountServer::prv_newRegistration(Entry const& entry) {
    auto const request = messageOf<im::NewRegistrationRequest>(entry);
    std::int64_t const id = m_newId(entry.pin);
    Account& account = m_accounts[id];
    account.id = id;
    account.password = request.registrationPassword();
    if (request.encryptedEcoId()) account.ecoId = prv_open(entry.pin, *request.encryptedEcoId());
    account.displayName = request.displayName();
    if (m_addressOf) account.email = boost::algorithm::to_lower_copy(m_addressOf(entry.pin));
    return {prv_registered(account, entry.pin, request.requestId())};
}

std::vector<std::string> AccountServer::prv_reRegistration(Entry const& entry) {
    auto const request = messageOf<im::ReRegistrationRequest>(entry);
    Account* account = request.registrationId() ? prv_byId(*request.registrationId()) : nullptr;
    if (!account) {
        std::int64_t const id = m_newId(entry.pin);
        account = &m_accounts[id];
        account->id = id;
    }
    return {prv_registered(*account, entry.pin, request.requestId())};
}

std::vector<std::string> AccountServer::prv_recoveryRegistration(Entry const& entry) {
    auto const request = messageOf<im::RecoveryRegistrationRequest>(entry);
    Account* account = prv_byEmail(prv_open(entry.pin, request.encryptedEmailAddress()));
    if (!account) return {frameOf(im::RegistrationResponse(im::ResultCode::InvalidCredentials, request.requestId()))};
    return {prv_registered(*account, entry.pin, request.requestId())};
}

std::vector<std::string> AccountServer::prv_identity(Entry const& entry) {
    auto const request = messageOf<im::WmidAuthenticationRequest>(entry);
    std::string const ecoId = prv_open(entry.pin, request.encryptedEcoId());
    for (auto& [id, account] : m_accounts) {
        if (ecoId.empty() || account.ecoId != ecoId) continue;
        std::vector<std::string> pins;
        for (std::string const& pin : account.pins) pins.push_back(prv_seal(entry.pin, pin));
        return {frameOf(im::WmidAuthenticationResponse(im::ResultCode::Ok, request.requestId(), pins,
                                                       request.encryptedEcoId(), account.id, keyOf(account.id)))};
    }
    // An identity without an account here yet.
    return {
        frameOf(im::WmidAuthenticationResponse(im::ResultCode::Ok, request.requestId(), {}, request.encryptedEcoId()))};
}

std::vector<std::string> AccountServer::prv_email(Entry const& entry) {
    auto const request = messageOf<im::EmailAuthenticationRequest>(entry);
    std::string const address = prv_open(entry.pin, request.encryptedEmailAddress());
    Account* account = prv_byEmail(address);
    auto const answer = [&](im::ResultCode::type result, boost::optional<std::string> oldPin = boost::none,
                            boost::optional<im::EmailAuthenticationPresenceResponseCode::type> presence = boost::none) {
        return std::vector<std::string>{frameOf(im::EmailAuthenticationResponse(
            request.action(), result, request.encryptedEmailAddress(), request.requestId(),
            account ? boost::optional<std::int64_t>(account->id) : boost::none, oldPin, presence))};
    };
    switch (request.action()) {
    case im::EmailAuthenticationAction::CheckPresence:
        return answer(im::ResultCode::Ok, boost::none,
                      account ? im::EmailAuthenticationPresenceResponseCode::Found
                              : im::EmailAuthenticationPresenceResponseCode::NotFound);
    case im::EmailAuthenticationAction::RequestAuthenticationEmail:
        if (!account) return answer(im::ResultCode::EmailAuthenticationFailed);
        // The request number the phone put at the end of the body, then the token.
        account->token = "dG9rZW4t" + std::to_string(m_mails.size() + 1) + "YWNjb3VudA";
        m_mails.push_back(Mail{address, request.emailSubject().value_or(""),
                               request.emailBody().value_or("") + "---e---\n1#" + account->token + "\n"});
        if (m_mailObserver) m_mailObserver(m_mails.back());
        return answer(im::ResultCode::Ok);
    case im::EmailAuthenticationAction::VerifyToken: {
        if (!account || account->token.empty() || request.encryptedAuthToken().value_or("") != account->token)
            return answer(im::ResultCode::EmailAuthenticationFailed);
        // The old device: the account's lowest PIN other than the asking phone's.
        for (std::string const& pin : account->pins)
            if (!boost::algorithm::iequals(pin, entry.pin)) return answer(im::ResultCode::Ok, prv_seal(entry.pin, pin));
        return answer(im::ResultCode::EmailAuthenticationFailed);
    }
    default: return answer(im::ResultCode::Ok);
    }
}

std::vector<std::string> AccountServer::prv_profile(Entry const& entry) {
    auto const request = messageOf<im::UserProfileRequest>(entry);
    Account* account = prv_byId(request.registrationId());
    if (!account)
        return {frameOf(im::UserProfileResponse(im::ResultCode::InvalidCredentials, request.fields(), request.action(),
                                                request.requestId()))};
    if (request.action() == im::ActionId::Get)
        return {frameOf(im::UserProfileResponse(
            im::ResultCode::Ok, st_profileFields, request.action(), request.requestId(),
            std::make_unique<im::UserProfile>(account->displayName, account->personalMessage, account->password)))};
    if (im::UserProfile const* profile = request.profile().get()) {
        if ((request.fields() & 1) && profile->displayName()) account->displayName = *profile->displayName();
        if ((request.fields() & 2) && profile->personalMessage())
            account->personalMessage = *profile->personalMessage();
        if ((request.fields() & 4) && profile->registrationPassword())
            account->password = *profile->registrationPassword();
    }
    return {
        frameOf(im::UserProfileResponse(im::ResultCode::Ok, request.fields(), request.action(), request.requestId()))};
}

std::vector<std::string> AccountServer::prv_deviceSwitch(Entry const& entry) {
    auto const request = messageOf<im::DeviceSwitch>(entry);
    Account* account = prv_byId(request.registrationId());
    if (!account || !account->pins.count(boost::algorithm::to_lower_copy(request.oldPin())))
        return {frameOf(im::DeviceSwitchResponse(im::ResultCode::InvalidCredentials, request.requestId()))};
    account->pins.erase(boost::algorithm::to_lower_copy(request.oldPin()));
    // The old device learns where its account went, from the server.
    for (std::string const& pin : m_peer.pins())
        if (boost::algorithm::iequals(pin, request.oldPin()))
            m_peer.deliver(
                pin, "ORV_IM",
                frameOf(im::DeviceSwitched(account->id, request.oldPin(), entry.pin, md5Hex(account->password))));
    if (m_switchObserver) m_switchObserver(request.oldPin(), entry.pin, account->id);
    return {frameOf(im::DeviceSwitchResponse(im::ResultCode::Ok, request.requestId()))};
}

std::string AccountServer::prv_registered(Account& account, std::string const& pin, std::uint32_t requestId) {
    account.pins.insert(boost::algorithm::to_lower_copy(pin));
    if (m_joinObserver) m_joinObserver(pin, account.id);
    return frameOf(im::RegistrationResponse(im::ResultCode::Ok, requestId, account.id, keyOf(account.id)));
}

std::string AccountServer::prv_open(std::string const& pin, std::string const& encrypted) const {
    KeyNegoServer::Keys const* keys = m_keyNego.keysOf(pin);
    std::string value;
    if (!keys || !crypto::decryptPinData(keys->encryptionKey, encrypted, value, true)) return std::string();
    return boost::algorithm::to_lower_copy(value);
}

std::string AccountServer::prv_seal(std::string const& pin, std::string const& value) const {
    KeyNegoServer::Keys const* keys = m_keyNego.keysOf(pin);
    std::string sealed;
    if (!keys || !crypto::encryptPin(keys->encryptionKey, value, sealed, true)) return std::string();
    return sealed;
}

AccountServer::Account* AccountServer::prv_byEmail(std::string const& address) {
    for (auto& [id, account] : m_accounts)
        if (!address.empty() && account.email == address) return &account;
    return nullptr;
}

AccountServer::Account* AccountServer::prv_byId(std::int64_t id) {
    auto const found = m_accounts.find(id);
    return found == m_accounts.end() ? nullptr : &found->second;
}

}  // namespace pav::testing::server
