// Display pictures between the phone, the server and the contacts: the upload of the user's own
// picture, the hashes that contacts announce, the requests for pictures this phone lacks and the
// server's answers with them.
#include "pavcore/core/core/PlatformReceiver.h"
#include "pavcore/core/core/QmtVazozizur.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/IdGenerator.h"
#include "pavcore/core/data/Invitation.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/RecentUpdate.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/DisplayImageRequest.h"
#include "protocol/orv_im/DisplayImageUpdate.h"
#include "protocol/orv_im/Serializer.h"
#include "protocol/orv_im/SetDisplayImage.h"
#include "protocol/orv_im/SetDisplayImageResponse.h"
#include "protocol/orv_im/exceptions.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::QmtVazozizur";
std::uint8_t const st_setDisplayImage = orv::orv_im::SetDisplayImage::st_typeCode;
std::uint8_t const st_displayImageRequest = orv::orv_im::DisplayImageRequest::st_typeCode;
// More addresses than this do not go with the picture; a ForwardOnly message follows.
std::size_t const st_maxUploadAddresses = 500;
// The profile's AvatarState values.
data::AvatarState::type const st_synced{0};
data::AvatarState::type const st_toDownload{1};

boost::optional<std::string> unlessEmpty(std::string const& text) {
    if (text.empty()) return boost::none;
    return text;
}
}  // namespace

QmtVazozizur::SendResult::type QmtVazozizur::prv_sendSetDisplayImageMessage(
    orv::orv_im::SetDisplayImage const& message, std::vector<orv::orv_im::Address> const& destinations) {
    std::uint32_t const id = prv_nextId();
    std::string frame;
    // Without destinations the picture goes to the server alone.
    bool const serialized = destinations.empty() ? prv_serialize(message, frame, false)
                                                 : m_serializer->serialize(m_profile.address, destinations, message,
                                                                           message.typeCode(), frame, false);
    if (!serialized) return SendResult::PermanentFailure;
    if (!destinations.empty()) ORV_LOG(prv_orvImLogLevel()) << st_className << ": Sending ORV_IM:\n" << message;
    return prv_sendRequest(frame, message.typeCode(), static_cast<std::int32_t>(message.requestId()), id, false);
}

void QmtVazozizur::prv_sendSetDisplayImage(boost::optional<std::int64_t> const& pcid) {
    namespace im = orv::orv_im;
    if (!m_profile.address.registrationId()) {
        ORV_LOG(2) << st_className << ": Can't send SetDisplayImage without a registrationId";
        return;
    }
    for (auto const& entry : m_serverRequests) {
        if (entry.second.type == st_setDisplayImage) {
            m_avatarResendPending = true;
            return;
        }
    }
    m_avatarResendPending = false;
    std::vector<im::Address> addresses;
    if (!data::Contact::loadAllAddresses(m_db, addresses)) {
        ORV_LOG(4) << st_className << ": Could not load contact addresses to send SetDisplayImage "
                   << "StoreAndForward"
                   << "; will retry later";
        return;
    }
    std::string picture;
    if (!m_profile.loadAvatarData(picture)) return;
    m_avatarForwardPending = addresses.size() > st_maxUploadAddresses;
    if (m_avatarForwardPending) addresses.clear();
    // The message class has no PluginInfo field: the application that set the picture is not told
    // to the server.
    if (pcid) ORV_LOG(6) << st_className << ": Sending SetDisplayImage set by application pcid=" << *pcid;
    try {
        im::SetDisplayImage const message(picture.empty() ? im::DisplayImageFlag::None : im::DisplayImageFlag::Avatar,
                                          *m_profile.address.registrationId(), m_profile.registrationKey,
                                          static_cast<std::int32_t>(m_idGenerator.next()),
                                          unlessEmpty(m_profile.avatarType), unlessEmpty(picture),
                                          unlessEmpty(m_profile.avatarHash), im::DisplayImageActionId::StoreAndForward);
        prv_sendSetDisplayImageMessage(message, addresses);
    } catch (im::invalid_message const& e) {
        ORV_LOG(2) << st_className << ": Unable to build SetDisplayImage: " << e.what();
    }
}

void QmtVazozizur::prv_handleSetDisplayImageResponse(orv::orv_im::SetDisplayImageResponse const& message) {
    namespace im = orv::orv_im;
    if (message.resultCode() != im::ResultCode::Ok) {
        ORV_LOG(4) << st_className << ": SetDisplayImageResponse failure resultCode=" << message.resultCode();
        return;
    }
    if (m_avatarResendPending) {
        prv_sendSetDisplayImage(boost::none);
        return;
    }
    if (!m_avatarForwardPending) {
        data::Profile::Update update;
        update.avatarState = st_synced;
        if (!m_profile.save(update))
            ORV_LOG(4) << st_className
                       << ": Avatar could not be marked as synced for profile; avatar will be uploaded later";
        return;
    }
    std::vector<im::Address> addresses;
    if (!data::Contact::loadAllAddresses(m_db, addresses)) {
        ORV_LOG(4) << st_className << ": Could not load contact addresses to send SetDisplayImage "
                   << "ForwardOnly"
                   << "; will retry later";
        return;
    }
    std::string picture;
    if (!m_profile.loadAvatarData(picture) || !m_profile.address.registrationId()) return;
    try {
        im::SetDisplayImage const forward(picture.empty() ? im::DisplayImageFlag::None : im::DisplayImageFlag::Avatar,
                                          *m_profile.address.registrationId(), m_profile.registrationKey,
                                          static_cast<std::int32_t>(m_idGenerator.next()), boost::none, boost::none,
                                          unlessEmpty(m_profile.avatarHash), im::DisplayImageActionId::ForwardOnly);
        SendResult::type const result = prv_sendSetDisplayImageMessage(forward, addresses);
        if (result == SendResult::Sent || result == SendResult::Queued) {
            m_avatarForwardPending = false;
        } else {
            ORV_LOG(5) << st_className << ": Could not send SetDisplayImage "
                       << "ForwardOnly"
                       << " result=" << result << "; will retry later";
        }
    } catch (im::invalid_message const& e) {
        ORV_LOG(2) << st_className << ": Unable to build SetDisplayImage: " << e.what();
    }
}

void QmtVazozizur::prv_sendDisplayImageRequest(std::vector<std::int64_t> const& registrationIds,
                                               std::vector<std::string> const& passwords,
                                               std::vector<std::string> const& hashes) {
    namespace im = orv::orv_im;
    if (!m_profile.address.registrationId()) {
        ORV_LOG(2) << st_className << ": Can't send DisplayImageRequest without a registrationId";
        return;
    }
    try {
        im::DisplayImageRequest const request(registrationIds, passwords, *m_profile.address.registrationId(),
                                              m_profile.registrationKey,
                                              static_cast<std::int32_t>(m_idGenerator.next()), hashes);
        SendResult::type const result = sendServerRequest(request, false).first;
        if (result == SendResult::Sent || result == SendResult::Queued) m_displayImageUpdatesReceived = 0;
    } catch (im::invalid_message const& e) {
        ORV_LOG(2) << st_className << ": Could not send DisplayImageRequest, will retry later: " << e.what();
    }
}

void QmtVazozizur::prv_requestAvatar(std::int64_t registrationId, std::string const& password,
                                     std::string const& hash) {
    prv_sendDisplayImageRequest({registrationId}, {password}, {hash});
}

void QmtVazozizur::prv_requestDirtyAvatars() {
    std::vector<std::unique_ptr<data::Contact>> contacts;
    if (!data::Contact::loadAll(m_db, contacts, true)) return;
    if (contacts.empty()) {
        ORV_LOG(7) << st_className << ": No contact avatars to be requested";
        return;
    }
    std::vector<std::int64_t> ids;
    std::vector<std::string> passwords;
    std::vector<std::string> hashes;
    for (auto const& contact : contacts) {
        auto const regId = contact->user().address().registrationId();
        if (!regId) continue;
        ids.push_back(*regId);
        passwords.push_back(contact->registrationPassword);
        hashes.push_back(contact->avatarHash);
    }
    if (ids.empty()) return;
    prv_sendDisplayImageRequest(ids, passwords, hashes);
}

void QmtVazozizur::prv_handleAvatarNotification(orv::orv_im::Address const& sender,
                                                boost::optional<std::string> const& optionalHash) {
    std::string const hash = optionalHash.value_or(std::string());
    auto const ignoreSame = [&] {
        ORV_LOG(5) << st_className << ": Received avatar update NotificationDataBlob from " << sender.text()
                   << " with hash code that matches the existing one; ignoring";
    };
    if (m_profile.isOwnAddress(sender)) {
        if (hash == m_profile.avatarHash) {
            ignoreSame();
            return;
        }
        data::Profile::Update update;
        update.avatarHash = hash;
        update.avatarState = st_toDownload;
        if (!m_profile.save(update)) return;
        if (!m_profile.address.registrationId()) {
            ORV_LOG(2) << st_className << ": Can't send DisplayImageRequest without a registrationId";
            return;
        }
        prv_requestAvatar(*m_profile.address.registrationId(), m_profile.registrationPassword, hash);
        return;
    }
    orv::pin::Pin const pin = *sender.pins().begin();
    try {
        boost::optional<data::Contact> contact;
        try {
            contact.emplace(m_db, pin);
        } catch (data::not_found const&) {
        }
        if (!contact) {
            try {
                data::Invitation::updateProfileByPin(m_db, pin, boost::none, boost::none, boost::none, boost::none,
                                                     hash);
            } catch (orv::db::db_error const& e) {
                ORV_LOG(2) << st_className << ": Unable to save avatar hash for invitation from " << sender.text()
                           << ": " << e.what();
            }
            return;
        }
        if (hash == contact->avatarHash) {
            ignoreSame();
            return;
        }
        if (!data::Contact::markAvatarDirty(m_db, contact->id, hash)) return;
        auto const regId = contact->user().address().registrationId();
        if (regId && data::Contact::hasNoPendingRequests(m_db, contact->id))
            prv_requestAvatar(*regId, contact->registrationPassword, hash);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to request updated avatar for " << sender.text() << ": " << e.what();
    }
}

void QmtVazozizur::prv_removeContactAvatar(orv::orv_im::Address const& sender) {
    if (m_profile.isOwnAddress(sender)) {
        m_uiVazozizur.setProfileAvatar(std::string(), std::string(), std::string(), st_synced);
        return;
    }
    orv::pin::Pin const pin = *sender.pins().begin();
    try {
        data::User::Fields fields;
        fields.pins.insert(pin);
        // A sender without a user leaves here as not_found, for the receive path to drop.
        data::User const user(m_db, fields, data::User::Match{false, false});
        if (!user.contactId()) {
            try {
                data::Invitation::updateProfileByPin(m_db, pin, boost::none, boost::none, boost::none, boost::none,
                                                     std::string());
            } catch (orv::db::db_error const& e) {
                ORV_LOG(2) << st_className << ": Unable to clear avatar hash for invitation from " << sender.text()
                           << ": " << e.what();
            }
            return;
        }
        if (!data::Contact::clearAvatar(m_db, *user.contactId())) return;
        data::Contact::AvatarUpdate const update{user.uri(), std::string()};
        m_uiVazozizur.sendList(protocol::ListMessage::listChange, data::Contact::AvatarUpdate::listType, &update,
                               &update + 1, protocol::SendArgs());
        m_uiVazozizur.sendRecentUpdate(*user.contactId(), data::RecentUpdate::Type::Avatar, boost::none, boost::none,
                                       boost::none, m_clock.seconds());
        try {
            data::Contact const contact(m_db, user);
            m_platformReceiver.contactAvatarChanged(contact.user(), std::string());
        } catch (orv::db::db_error const&) {
            ORV_LOG(2) << st_className << ": Failed to send avatar hash update to platform "
                       << "because could not retrieve contact, from=" << sender.text();
        }
    } catch (data::not_found const&) {
        throw;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to remove avatar from " << sender.text() << ": " << e.what();
    }
}

void QmtVazozizur::prv_handleDisplayImageUpdate(orv::orv_im::DisplayImageUpdate const& message) {
    namespace im = orv::orv_im;
    auto const requestId = static_cast<std::int32_t>(message.requestId());
    auto const found = m_serverRequests.find(requestId);
    bool last = false;
    if (found == m_serverRequests.end() || found->second.type != st_displayImageRequest) {
        if (requestId != 0) {
            ORV_LOG(4) << st_className << ": Received DisplayImageUpdate with unrecognized requestId=" << requestId
                       << "; ignoring";
            return;
        }
    } else {
        ++m_displayImageUpdatesReceived;
        if (m_displayImageUpdatesReceived < static_cast<std::uint32_t>(message.totalPackets())) {
            found->second.sentTime = m_clock.seconds();
        } else {
            m_serverRequests.erase(found);
            last = true;
        }
    }
    std::int64_t const regId = message.contactRegId();
    if (message.resultCode() != im::ResultCode::Ok && message.resultCode() != im::ResultCode::AvatarNotFound) {
        ORV_LOG(4) << st_className << ": DisplayImageUpdate failure resultCode=" << message.resultCode()
                   << " for registrationId=" << regId;
        if (message.resultCode() == im::ResultCode::GetImageInvalidContact &&
            data::Contact::markAvatarClean(m_db, regId) && last)
            checkSetupState();
        return;
    }
    std::string const type = message.displayImageContentType().value_or(std::string());
    std::string const content = message.displayImageContent().value_or(std::string());
    std::string const hash = message.displayImageHash().value_or(std::string());
    try {
        if (m_profile.address.registrationId() && regId == *m_profile.address.registrationId()) {
            if (!m_uiVazozizur.setProfileAvatar(type, content, hash, st_synced)) {
                ORV_LOG(2) << st_className << ": Could not update profile avatar; failing DisplayImageUpdate";
                return;
            }
            ORV_LOG(5) << st_className << ": DisplayImageUpdate processed for profile";
        } else if (!message.displayImageContent() && message.displayImageHash()) {
            if (!data::Contact::markAvatarClean(m_db, regId)) {
                ORV_LOG(2) << st_className << ": Could not mark avatar as clean for registrationId=" << regId
                           << "; failing DisplayImageUpdate";
                return;
            }
            ORV_LOG(5) << st_className << ": DisplayImageUpdate processed for registrationId=" << regId
                       << "; avatar has not changed";
        } else {
            data::Contact contact = data::Contact::byRegId(m_db, regId);
            // A picture not found for a contact who had none (a restored contact's first ask), or the
            // stored one sent again, is no change to tell of.
            bool const unchanged =
                contact.avatarType == type && contact.avatarImage == content && contact.avatarHash == hash;
            if (!contact.setAvatar(type, content, hash)) {
                ORV_LOG(2) << st_className << ": Could not update avatar for " << contact
                           << "; failing DisplayImageUpdate";
                return;
            }
            if (unchanged) {
                ORV_LOG(5) << st_className << ": DisplayImageUpdate processed for " << contact
                           << "; avatar has not changed";
            } else {
                ORV_LOG(5) << st_className << ": DisplayImageUpdate processed for " << contact
                           << "; sending avatar notification to UI";
                data::Contact::AvatarUpdate const update{contact.user().uri(), hash};
                m_uiVazozizur.sendList(protocol::ListMessage::listChange, data::Contact::AvatarUpdate::listType,
                                       &update, &update + 1, protocol::SendArgs());
                m_uiVazozizur.sendRecentUpdate(contact.id, data::RecentUpdate::Type::Avatar, boost::none, boost::none,
                                               boost::none, m_clock.seconds());
                m_platformReceiver.contactAvatarChanged(contact.user(), hash);
            }
        }
    } catch (data::not_found const&) {
        throw;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Failed to process DisplayImageUpdate for registrationId=" << regId << ": "
                   << e.what();
        return;
    }
    if (last) checkSetupState();
}

}  // namespace pav::core
