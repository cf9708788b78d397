// Invitations and answers that arrive from another phone, by compressed MIME, e-mail or NFC.
#include "pavcore/core/core/CmimeVazozizur.h"
#include "pavcore/core/core/InvitationManager.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "pavcore/core/invitation/CmimeInvitation.h"
#include "pavcore/core/invitation/EmailInvitation.h"
#include "pavcore/core/invitation/exceptions.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pin/exceptions.h"
#include "runtime/string/base64.h"

#include <algorithm>
#include <cctype>

namespace pav::core {

namespace {

char const st_className[] = "pav::core::InvitationManager";
std::int16_t const st_nfcCrossingVersion = 0x0A00;

using Response = data::Invitation::Response;

std::string::size_type findIgnoringCase(std::string const& text, std::string const& what, std::string::size_type from) {
    auto const it = std::search(
        text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), what.begin(), what.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    return it == text.end() ? std::string::npos : static_cast<std::string::size_type>(it - text.begin());
}

// A contact whose user holds the sender's PIN and, when the payload names one, that registration
// id: what the sender claims is only believed of the PIN the transport vouches for.
bool isContactOfSender(db::MasterDb& database, orv::pin::Pin const& pin,
                       boost::optional<std::int64_t> const& registrationId) {
    if (!registrationId || !data::Contact::existsByRegId(database, *registrationId)) return false;
    data::Contact const contact = data::Contact::byRegId(database, *registrationId);
    return contact.hasUser() && contact.user().pins().count(pin) != 0;
}

}  // namespace

std::string InvitationManager::prv_firstLine(std::string const& text) {
    std::string::size_type end = text.find_first_of("\r\n");
    if (text.size() > 2) end = std::min(end, text.find("\xE2\x80\x8B"));
    return end == std::string::npos ? text : text.substr(0, end);
}

bool InvitationManager::prv_matchBarcode(std::string& greeting) const {
    std::string::size_type const marker = findIgnoringCase(greeting, "pav:", 0);
    if (marker == std::string::npos) return false;
    std::string::size_type const pin = findIgnoringCase(greeting, m_profile.pin.text(), marker + 4);
    if (pin == std::string::npos) return false;
    std::string const hash = greeting.substr(marker + 4, pin - marker - 4);
    greeting.erase(marker, pin + m_profile.pin.text().size() - marker);
    return !m_barcodeHash.empty() && hash == m_barcodeHash;
}

void InvitationManager::receiveViaCmime(invitation::CmimeInvitation const& message) {
    std::string const source = "pin=" + message.pin();
    orv::pin::Pin const sender(message.pin());
    if (!message.data()) {
        prv_handlePlaintext(
            message.text(),
            [this, &sender](std::vector<std::unique_ptr<data::Invitation>>& list) {
                return data::Invitation::loadAllByPin(m_database, sender, data::Invitation::Direction::Inbound, list);
            },
            source);
        return;
    }
    invitation::InvitationData const& data = *message.data();
    if (data.type() == Response::New) {
        if (!data.publicKey()) {
            ORV_LOG(4) << st_className << ": Can't process " << data.type() << " Invite from " << source
                       << "; missing required field PublicKey";
            return;
        }
        std::string greeting = prv_firstLine(message.text());
        bool const barcode = prv_matchBarcode(greeting);
        prv_receiveNewInvite(sender, data, greeting, barcode,
                             barcode ? data::Invitation::Method::Barcode : data::Invitation::Method::Pin);
        return;
    }
    std::unique_ptr<data::Invitation> recorded = prv_loadRecordedInvitation(sender, data);
    if (!recorded) {
        ORV_LOG(4) << st_className << ": Ignoring " << data.type() << " Invite from " << source
                   << " with cookie=" << data.cookie() << ": Unable to find matching recorded invitation";
        return;
    }
    try {
        if (data.type() == Response::Accept && recorded->inviteMethod == data::Invitation::Method::Nfc &&
            !recorded->pin && data.clientVersion() && *data.clientVersion() == st_nfcCrossingVersion &&
            data::Invitation::hasAcceptedInboundNfcFrom(m_database, sender) && m_profile.pin.text() < sender.text()) {
            ORV_LOG(5) << st_className << ": Ignoring " << data.type() << " Invite from " << source
                       << " with cookie=" << data.cookie() << "; awaiting response to already accepted NFC invitation";
            return;
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Can't process " << data.type() << " Invite from " << source << ": "
                   << e.what();
        return;
    }
    prv_processResponse(data, *recorded, source);
}

std::unique_ptr<data::Invitation> InvitationManager::prv_loadRecordedInvitation(
    orv::pin::Pin const& pin, invitation::InvitationData const& data) {
    auto const cookie = static_cast<std::int32_t>(data.cookie());
    try {
        try {
            return std::make_unique<data::Invitation>(data::Invitation::loadByPin(m_database, pin, cookie));
        } catch (data::not_found const&) {
        }
        if (data.type() != Response::Accept && data.type() != Response::Reject) {
            ORV_LOG(3) << st_className << ": Ignoring " << data.type() << " Invite from pin=" << pin
                       << " with cookie=" << data.cookie() << ": Not a supported response type for an NFC invitation";
            return nullptr;
        }
        auto nfc = std::make_unique<data::Invitation>(data::Invitation::loadOutboundByNfcCookie(m_database, cookie));
        if (nfc->pin) {
            ORV_LOG(3) << st_className << ": Ignoring " << data.type() << " Invite from pin=" << pin
                       << " with cookie=" << data.cookie() << ": No matching outbound NFC invitation found";
            return nullptr;
        }
        ORV_LOG(5) << st_className << ": Received " << data.type() << " to NFC Invite from pin=" << pin
                   << " with cookie=" << data.cookie();
        return nfc;
    } catch (data::not_found const& e) {
        ORV_LOG(4) << st_className << ": Can't process " << data.type() << " Invite from pin=" << pin
                   << " with cookie=" << data.cookie() << ": " << e.what();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Can't process " << data.type() << " Invite from pin=" << pin
                   << " with cookie=" << data.cookie() << ": " << e.what();
    }
    return nullptr;
}

void InvitationManager::prv_receiveNewInvite(orv::pin::Pin const& pin, invitation::InvitationData const& data,
                                             std::string const& greeting, bool autoAccept,
                                             data::Invitation::Method::type method) {
    ORV_LOG(5) << st_className << ": Received new Invite from pin=" << pin << ", cookie=" << data.cookie();
    bool const given = autoAccept;
    if (autoAccept && m_profile.setupState() != data::SetupState::Success) {
        ORV_LOG(5) << st_className << ": Incoming invitation from pin=" << pin << " with cookie=" << data.cookie()
                   << " will not be auto-accepted because "
                   << (m_profile.isDisabled ? "the PAV Service has been disabled" : "PAV has not yet completed setup");
        autoAccept = false;
    }
    if (!given && data.securityQuestion().empty() && data.registrationId()) {
        try {
            if (isContactOfSender(m_database, pin, data.registrationId())) {
                ORV_LOG(5) << st_className << ": Received invite from pin=" << pin
                           << " with registrationId=" << *data.registrationId()
                           << " which is already a contact. Accepting automatically";
                autoAccept = true;
            }
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << st_className << ": Failed to verify that pin=" << pin
                       << " with regisrationId=" << *data.registrationId() << " is a contact: " << e.what();
        }
    }
    try {
        boost::optional<std::uint32_t> clientVersion;
        if (data.clientVersion()) clientVersion = static_cast<std::uint16_t>(*data.clientVersion());
        data::Invitation invitation = data::Invitation::createInboundPin(
            m_database, pin, static_cast<std::int32_t>(data.cookie()), greeting, data.displayName().value_or(""),
            data.registrationId(), clientVersion, data.securityQuestion(), *data.publicKey(), method,
            autoAccept ? data::Invitation::Status::Accepted : data::Invitation::Status::New);
        ORV_LOG(5) << st_className << ": Recorded new " << invitation;
        prv_invitationRecorded(invitation);
        if (autoAccept) accept(invitation, boost::none, boost::none);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to process new Invite from pin=" << pin << ": " << e.what();
    }
}

void InvitationManager::prv_processResponse(invitation::InvitationData const& data, data::Invitation& recorded,
                                            std::string const& source) {
    switch (data.type()) {
    case Response::New:
        ORV_LOG(2) << st_className << ": Can't process " << data.type() << " Invite from " << source
                   << "; New invitations are never a response";
        return;
    case Response::Accept: {
        std::string missing;
        if (!data.publicKey()) missing += " PublicKey";
        if (!data.encryptedPin()) missing += " EncryptedPin";
        if (!data.confirm()) missing += " Confirm";
        if (!data.encryptedPassword()) missing += " EncryptedPassword";
        if (!missing.empty()) {
            ORV_LOG(4) << st_className << ": Can't process " << data.type() << " Invite from " << source
                       << "; missing required fields:" << missing;
            return;
        }
        prv_processAccept(recorded, data);
        return;
    }
    case Response::Reject: prv_handleReject(recorded); return;
    case Response::IncorrectAnswer: prv_handleIncorrectAnswer(recorded); return;
    case Response::Delete:
        ORV_LOG(5) << st_className << ": Received delete for " << data;
        prv_removeInvitation(recorded);
        return;
    }
    ORV_LOG(3) << st_className << ": Can't process Invite from " << source
               << "; received unsupported Invite type=" << data.type();
}

void InvitationManager::prv_handlePlaintext(std::string const& text, Loader const& loader, std::string const& source) {
    if (text != CmimeVazozizur::st_incorrectAnswerText) {
        ORV_LOG(4) << st_className << ": Can't process Invite from " << source
                   << "; unable to interpret message from just the plaintext provided: " << text;
        return;
    }
    ORV_LOG(5) << st_className << ": Received incorrect answer Invite from " << source;
    std::vector<std::unique_ptr<data::Invitation>> invitations;
    if (!loader(invitations)) {
        ORV_LOG(2) << st_className << ": Unable to process incorrect answer Invite from " << source
                   << "; failed to load all existing inbound invitations";
        return;
    }
    if (invitations.empty()) {
        ORV_LOG(4) << st_className << ": Unable to process incorrect answer Invite from " << source
                   << "; No inbound invitation exists from this contact";
        return;
    }
    try {
        orv::db::OwnTransaction transaction(m_database.m_database);
        for (auto& invitation : invitations) prv_updateStatus(*invitation, data::Invitation::Status::BadPassword);
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(4) << st_className << ": Unable to process incorrect answer Invite from " << source << ": " << e.what();
    }
}

void InvitationManager::receiveViaEmail(invitation::EmailInvitation const& message) {
    std::string const source = "email=" + message.address();
    if (!message.data()) {
        prv_handlePlaintext(
            message.greeting(),
            [this, &message](std::vector<std::unique_ptr<data::Invitation>>& list) {
                return data::Invitation::loadAllByEmail(m_database, message.address(),
                                                        data::Invitation::Direction::Inbound, list);
            },
            source);
        return;
    }
    invitation::InvitationData const& data = *message.data();
    auto const cookie = static_cast<std::int32_t>(data.cookie());
    if (data.type() != Response::New) {
        try {
            try {
                data::Invitation recorded = data::Invitation::loadByEmail(m_database, message.address(), cookie);
                prv_processResponse(data, recorded, source);
                return;
            } catch (data::not_found const& e) {
                ORV_LOG(5) << st_className << ": Can't process " << data.type() << " Invite from " << source << ": "
                           << e.what() << "; trying by cookie only.";
            }
            // The answer may come from another address of the invitee: it may complete the
            // invitation, never withdraw or refuse it.
            if (data.type() != Response::Accept) {
                ORV_LOG(4) << st_className << ": Can't process " << data.type() << " Invite from " << source
                           << ": only an Accept is matched by cookie alone";
                return;
            }
            data::Invitation recorded = data::Invitation::loadOutboundByCookie(m_database, cookie);
            prv_processResponse(data, recorded, source);
        } catch (data::not_found const& e) {
            ORV_LOG(4) << st_className << ": Can't process " << data.type() << " Invite from " << source << ": "
                       << e.what();
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << st_className << ": Can't process " << data.type() << " Invite from " << source << ": "
                       << e.what();
        }
        return;
    }
    if (data.registrationId() && m_profile.address.registrationId() &&
        *data.registrationId() == *m_profile.address.registrationId()) {
        ORV_LOG(4) << st_className << ": Received message from " << source << ", subject=\"" << message.subject()
                   << "\" containing an Invite generated by the local user; assuming this is a notification the "
                      "message failed to be delivered";
        return;
    }
    if (!data.publicKey()) {
        ORV_LOG(4) << st_className << ": Can't process " << data.type() << " Invite from " << source
                   << "; missing required field PublicKey";
        return;
    }
    prv_receiveNewEmailInvite(message, data);
}

void InvitationManager::prv_receiveNewEmailInvite(invitation::EmailInvitation const& message,
                                                  invitation::InvitationData const& data) {
    std::string const& address = message.address();
    ORV_LOG(5) << st_className << ": Received new Invite from " << address << ", cookie=" << data.cookie();
    try {
        // Only the sender's address counts: a registration id in the payload is the sender's claim.
        bool const autoAccept =
            data.securityQuestion().empty() && data::Contact::existsByEmailAddress(address, m_database);
        if (autoAccept) {
            ORV_LOG(5) << st_className << ": Received invite from email " << address
                       << " which is already a contact. Accepting automatically";
        }
        boost::optional<std::uint32_t> clientVersion;
        if (data.clientVersion()) clientVersion = static_cast<std::uint16_t>(*data.clientVersion());
        data::Invitation invitation = data::Invitation::createInboundEmail(
            m_database, address, message.accountId(), static_cast<std::int32_t>(data.cookie()), message.subject(),
            prv_firstLine(message.greeting()), data.displayName().value_or(""), data.registrationId(), clientVersion,
            data.securityQuestion(), *data.publicKey(),
            autoAccept ? data::Invitation::Status::Accepted : data::Invitation::Status::New);
        ORV_LOG(5) << st_className << ": Recorded new " << invitation;
        prv_invitationRecorded(invitation);
        if (autoAccept) accept(invitation, boost::none, boost::none);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to process new Invite from " << address << ": " << e.what();
    }
}

void InvitationManager::receiveViaNfc(std::string const& text, bool autoAccept) {
    std::string bytes;
    if (!orv::string::base64::decode(bytes, text)) {
        ORV_LOG(2) << st_className
                   << ": Unable to handle NFC invitation; Failed to base64 decode the received invitation; invite="
                   << text;
        return;
    }
    boost::optional<invitation::InvitationData> parsed;
    try {
        auto const* pos = reinterpret_cast<std::uint8_t const*>(bytes.data());
        parsed.emplace(pos, pos + bytes.size());
    } catch (invitation::invalid_invitation const&) {
        ORV_LOG(2) << st_className
                   << ": Failed to construct Invitation from nfcInviteSent invite data; Clients will not be notified "
                      "of the pending contact; invite="
                   << text;
        return;
    }
    invitation::InvitationData const& data = *parsed;
    if (data.type() != Response::New) {
        ORV_LOG(3) << st_className << ": Received invitation with type=" << data.type()
                   << " over NFC! Only type=" << Response::New << " is allowed";
        return;
    }
    if (!data.senderPin()) {
        ORV_LOG(4) << st_className << ": Can't process " << data.type()
                   << " data from unknown pin; missing required field SenderPin.";
        return;
    }
    if (!data.publicKey()) {
        ORV_LOG(4) << st_className << ": Can't process " << data.type() << " data from pin=" << *data.senderPin()
                   << "; missing required field PublicKey";
        return;
    }
    boost::optional<orv::pin::Pin> pin;
    try {
        pin.emplace(*data.senderPin());
    } catch (orv::pin::invalid_pin const& e) {
        ORV_LOG(4) << st_className << ": Can't process " << data.type() << " data from pin=" << *data.senderPin()
                   << ": " << e.what();
        return;
    }
    prv_receiveNewInvite(*pin, data, std::string(), autoAccept, data::Invitation::Method::Nfc);
}

}  // namespace pav::core
