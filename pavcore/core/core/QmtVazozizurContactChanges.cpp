// A contact's own news about itself: a new PIN after its device switch, a new registration id,
// display name or client version, applied whole or not at all.
#include "pavcore/core/core/QmtVazozizur.h"

#include "pavcore/core/core/PlatformReceiver.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/sendList.h"
#include "pavcore/core/data/CollateralChanges.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/ChangeInfoBlob.h"
#include "protocol/orv_im/Deserializer.h"
#include "protocol/orv_im/DeviceSwitchConfirm.h"
#include "protocol/orv_im/PacketInfo.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pin/exceptions.h"

#include <ostream>
#include <set>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::QmtVazozizur";
}  // namespace

void QmtVazozizur::prv_receiveChangeInfoBlobTle(char const*& position, char const* end, orv::qmt::Endpoint const& from,
                                                orv::orv_im::Deserializer const& frame) {
    namespace im = orv::orv_im;
    im::ChangeInfoBlob const message(position, end);
    boost::optional<std::int64_t> registrationId;
    if (frame.sourceAddress()) registrationId = frame.sourceAddress()->registrationId();
    im::Address const source(registrationId, std::set<orv::pin::Pin>{orv::pin::Pin(prv_sourcePin(from))});
    ORV_LOG(prv_orvImLogLevel()) << st_className << ": Received from " << source.text() << ":\n" << message;
    prv_receiveChangeInfoBlob(message, source, frame.packetInfo() ? &*frame.packetInfo() : nullptr);
}

void QmtVazozizur::prv_receiveChangeInfoBlob(orv::orv_im::ChangeInfoBlob const& message,
                                             orv::orv_im::Address const& source,
                                             orv::orv_im::PacketInfo const* packetInfo) {
    namespace im = orv::orv_im;
    ORV_LOG(7) << st_className << ": Processing ChangeInfoBlob from " << source.text();
    std::string const regIdText =
        message.registrationId() ? ", regId=" + std::to_string(*message.registrationId()) : std::string();
    boost::optional<orv::pin::Pin> pin;
    try {
        pin = orv::pin::Pin(message.pin());
    } catch (orv::pin::exception const& e) {
        ORV_LOG(4) << st_className << ": Can't process pin field in ChangeInfoBlob from " << source.text() << ": "
                   << e.what();
        return;
    }
    if (!source.pins().count(*pin)) {
        ORV_LOG(3) << st_className << ": ChangeInfoBlob 'pin' field (" << *pin
                   << ") does not match QMT from Address=" << source.text() << "; refusing to process " << message;
        return;
    }
    boost::optional<orv::pin::Pin> oldPin;
    try {
        if (message.oldPin()) oldPin = orv::pin::Pin(*message.oldPin());
    } catch (orv::pin::exception const& e) {
        ORV_LOG(4) << st_className << ": Can't process oldPin field in ChangeInfoBlob from " << source.text() << ": "
                   << e.what();
        return;
    }

    data::CollateralChanges changes;
    boost::optional<data::Contact> contact;
    bool regIdStored = false;
    std::uint8_t userChanges = 0;
    try {
        orv::db::OwnTransaction transaction(m_db.m_database);
        if (oldPin && *oldPin != *pin) {
            ORV_LOG(4) << st_className << ": Processing ChangeInfoBlob with oldPin=" << *oldPin << ", newPin=" << *pin
                       << regIdText;
            if (message.registrationId()) {
                try {
                    contact.emplace(data::Contact::byRegId(m_db, static_cast<std::int64_t>(*message.registrationId())));
                } catch (data::not_found const&) {
                    ORV_LOG(4) << st_className << ": No contact found using regId=" << *message.registrationId()
                               << ". Trying oldPin=" << *oldPin;
                }
            }
            if (!contact) {
                try {
                    contact.emplace(m_db, *oldPin);
                } catch (data::not_found const&) {
                    ORV_LOG(4) << st_className
                               << ": Error updating contact using ChangeInfoBlob; can't update contact pin from="
                               << *oldPin << " to=" << *pin << "; contact not found";
                    return;
                }
            }
            // The header's registration id, when the frame has one, names the contact that sent it.
            if (source.registrationId() && contact->user().regId() != source.registrationId()) {
                ORV_LOG(3) << st_className << ": ChangeInfoBlob from " << source.text() << " would change the pin of "
                           << *contact << "; refusing to process";
                return;
            }
            if (!contact->replacePins(*pin, changes, true)) return;
        } else if (message.registrationId()) {
            contact.emplace(m_db, *pin);
            auto const regId = static_cast<std::int64_t>(*message.registrationId());
            if (contact->user().regId() != regId) {
                ORV_LOG(4) << st_className << ": Processing ChangeInfoBlob with pin=" << *pin
                           << ". Updating RegistrationId from "
                           << (contact->user().regId() ? std::to_string(*contact->user().regId()) : "none") << " to "
                           << regIdText;
                if (!contact->setRegistrationPassword(boost::none, regId, changes)) {
                    ORV_LOG(2) << st_className
                               << ": Error updating contact using ChangeInfoBlob; can't update contact regId=" << regId
                               << " by pin=" << *pin;
                    return;
                }
                regIdStored = true;
            }
        }
        if (!contact) contact.emplace(m_db, *pin);

        boost::optional<im::ClientVersion::type> version = message.clientVersion();
        if (packetInfo) {
            if (!version) {
                version = packetInfo->clientVersion();
            } else if (*version != packetInfo->clientVersion()) {
                ORV_LOG(4) << st_className
                           << ": PacketInfo and ChangeInfoBlob client versions do not match; "
                              "packetInfo.getClientVersion()="
                           << packetInfo->clientVersion() << " message.getClientVersion()=" << *version;
            }
        }
        data::User const& user = contact->user();
        bool const nameDiffers = message.displayName() && *message.displayName() != user.displayName();
        bool const versionDiffers = version && *version != user.clientVersion();
        if (nameDiffers || versionDiffers) {
            if (!contact->applyChangeInfo(nameDiffers ? message.displayName() : boost::none,
                                          versionDiffers ? version : boost::none, changes)) {
                return;
            }
        }
        transaction.commit();
        userChanges = contact->user().changes();
    } catch (data::not_found const&) {
        ORV_LOG(4) << st_className << ": Ignoring ChangeInfoBlob from non-contact " << source.text();
        return;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Can't process ChangeInfoBlob from " << source.text() << ": " << e.what();
        if (orv::db::isTransient(e.resultCode())) throw not_delivered(e.what(), true);
        return;
    }

    using Change = data::User::Change;
    bool const pinsChanged = userChanges & Change::Pins;
    bool const nameChanged = userChanges & Change::DisplayName;
    bool const versionChanged = userChanges & Change::ClientVersion;
    data::User const user(m_db, contact->user().id());
    if (pinsChanged || nameChanged || versionChanged) {
        m_uiVazozizur.sendCollateralChanges(changes);
        if (changes.updatedUsers.empty()) {
            sendListElement(m_uiVazozizur, protocol::ListMessage::listChange, user, protocol::SendArgs());
        }
    }
    if (pinsChanged || nameChanged || versionChanged || regIdStored) processContactListRequests();
    if (nameChanged) m_platformReceiver.contactDisplayNameChanged(user, user.displayName());
    if (pinsChanged) {
        sendToContact(im::DeviceSwitchConfirm(m_profile.pin.text(), m_profile.address.registrationId()), user.address(),
                      false, false, Dequeue());
        sendProfileApps(user.address(), 0);
    }
    if (versionChanged) {
        m_platformReceiver.contactClientVersionChanged(*contact,
                                                       static_cast<im::ClientVersion::type>(user.clientVersion()));
    }
}

}  // namespace pav::core
