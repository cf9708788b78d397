// A location shared into a chat with one contact: the coordinates travel encrypted under the key
// the two contacts share, so that the server cannot read them, and they are never logged.
#include "pavcore/core/core/QmtVazozizur.h"

#include "crypto/encryptedPin.h"
#include "crypto/exceptions.h"
#include "pavcore/core/core/ConversationReceiver.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/sendList.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/Conversation.h"
#include "pavcore/core/data/Location.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/TextMessage.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/NotificationDataBlob.h"
#include "protocol/orv_im/NotificationType.h"
#include "protocol/orv_im/QmAddressInfo.h"
#include "protocol/orv_im/QmLocation.h"
#include "protocol/orv_im/QmQualifiedCoordinates.h"
#include "protocol/orv_im/exceptions.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pin/exceptions.h"

#include <boost/lexical_cast.hpp>

#include <cmath>
#include <ostream>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::QmtVazozizur";
std::size_t const st_altitudeFillerLength = 8;

// A coordinate as a decimal text with a point, within its range.
bool validCoordinate(std::string const& text, double limit) {
    if (text.find('.') == std::string::npos) return false;
    double value = 0;
    if (!boost::conversion::try_lexical_convert(text, value)) return false;
    return std::isfinite(value) && std::fabs(value) <= limit;
}
}  // namespace

void QmtVazozizur::sendLocation(data::User const& recipient, data::Location const& location,
                                boost::optional<std::string> const& conversationId, data::TextMessage& message) {
    namespace im = orv::orv_im;
    char const* const failed = ": Unable to send location NotificationDataBlob to ";
    try {
        data::Contact const contact(m_db, recipient);
        std::string key;
        if (!crypto::decryptPinData(m_profile.contactKey, contact.encryptedEncryptionKey, key, false)) {
            ORV_LOG(2) << st_className << failed << recipient << "; failed to decrypt contact's encryptionKey";
            return;
        }
        std::string latitude;
        std::string longitude;
        std::string altitude;
        std::string altitudeText;
        try {
            // Without an altitude a random filler goes in its place, so every location looks alike.
            altitudeText = location.altitude ? *location.altitude : prv_randomUpperCaseString(st_altitudeFillerLength);
        } catch (crypto::random_error const&) {
            ORV_LOG(2) << st_className << failed << recipient << "; failed to generate random text";
            return;
        }
        if (!crypto::encryptPin(key, location.latitude, latitude, true) ||
            !crypto::encryptPin(key, location.longitude, longitude, true) ||
            !crypto::encryptPin(key, altitudeText, altitude, true)) {
            ORV_LOG(2) << st_className << failed << recipient << "; failed to encrypt location coordinates";
            return;
        }
        boost::optional<float> accuracy;
        if (location.accuracy) {
            float value = 0;
            if (boost::conversion::try_lexical_convert(*location.accuracy, value)) accuracy = value;
        }
        auto coordinates = std::make_unique<im::QmQualifiedCoordinates>(latitude, longitude, altitude, accuracy);
        auto address =
            std::make_unique<im::QmAddressInfo>(boost::none, location.street, location.postalCode, location.city,
                                                boost::none, location.state, location.country);
        auto loc = std::make_unique<im::QmLocation>(std::move(address), boost::none, std::move(coordinates),
                                                    boost::none, boost::none, boost::none, nullptr, location.name);
        im::NotificationDataBlob const blob(im::NotificationStatusCode::NotifLocationUpdate, boost::none,
                                            m_profile.pin.text(), conversationId, std::move(loc), boost::none,
                                            boost::none, boost::none, boost::none, boost::none, boost::none,
                                            boost::none, im::NotificationType::User);
        long long const messageId = message.id;
        ConversationReceiver& conversations = m_conversationManager;
        SendOutcome const outcome =
            sendToContact(blob, recipient.address(), false, true,
                          [&conversations, messageId](orv::qmt::MessageOut const&,
                                                      orv::qmt::RateLimiter::DequeueReason::type reason) {
                              conversations.storedMessageDequeued(messageId, reason);
                          });
        ORV_LOG(6) << st_className << ": Sending location message result was " << outcome.first;
        using State = data::TextMessage::State;
        // Queued: it stays Sending while its datagram waits in the transport's queue, as its state
        // moves forward only.
        if (outcome.first == SendResult::Sent || outcome.first == SendResult::Queued) {
            message.setPacketId(outcome.second);
        } else {
            message.setOutboundState(State::Failed, false);
        }
    } catch (im::invalid_message const& e) {
        ORV_LOG(2) << st_className << failed << recipient << ": " << e.what();
        message.setOutboundState(data::TextMessage::State::Failed, false);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << failed << recipient << ": " << e.what();
    }
}

void QmtVazozizur::prv_handleLocationNotification(orv::orv_im::NotificationDataBlob const& message,
                                                  orv::orv_im::Address const& sender) {
    namespace im = orv::orv_im;
    char const* const failed = ": Unable to process NotificationDataBlob from ";
    try {
        data::User::Fields fields;
        fields.pins = sender.pins();
        data::Contact const contact(m_db, fields);
        auto const& loc = message.loc();
        if (!loc || !loc->qualifiedCoordinates() || !loc->qualifiedCoordinates()->encryptedLatitude() ||
            !loc->qualifiedCoordinates()->encryptedLongitude()) {
            ORV_LOG(2) << st_className << failed << contact << "; received location without proper coordinates";
            return;
        }
        im::QmQualifiedCoordinates const& coordinates = *loc->qualifiedCoordinates();
        std::string key;
        if (!crypto::decryptPinData(m_profile.contactKey, contact.encryptedEncryptionKey, key, false)) {
            ORV_LOG(2) << st_className << failed << contact << "; failed to decrypt contact's encryptionKey";
            return;
        }
        std::string latitude;
        std::string longitude;
        std::string altitude;
        if (!crypto::decryptPinData(key, *coordinates.encryptedLatitude(), latitude, true) ||
            !crypto::decryptPinData(key, *coordinates.encryptedLongitude(), longitude, true) ||
            (coordinates.encryptedAltitude() &&
             !crypto::decryptPinData(key, *coordinates.encryptedAltitude(), altitude, true))) {
            ORV_LOG(2) << st_className << failed << contact << "; failed to decrypt latitude or longitude or altitude";
            // The keys differ: agree on a new one.
            prv_sendContactKeyExchangeRequest(contact);
            return;
        }
        ORV_LOG(5) << st_className << ": Received location from " << sender.text();
        if (!validCoordinate(latitude, 90) || !validCoordinate(longitude, 180)) {
            ORV_LOG(2) << st_className << failed << contact << "; received invalid latitude or longitude";
            return;
        }
        if (!altitude.empty() && (altitude.find('.') == std::string::npos || !prv_parsesAsDouble(altitude))) {
            altitude.clear();
        }
        boost::optional<std::string> accuracy;
        if (coordinates.horizontalAccuracy()) {
            accuracy = boost::lexical_cast<std::string>(*coordinates.horizontalAccuracy());
        }
        boost::optional<std::string> street, city, state, country, postalCode;
        if (auto const& address = loc->addressInfo()) {
            street = address->street();
            city = address->city();
            state = address->state();
            country = address->country();
            postalCode = address->postalCode();
        }
        boost::optional<data::Location> location;
        boost::optional<data::Conversation> conversation;
        boost::optional<data::TextMessage> stored;
        {
            orv::db::OwnTransaction transaction(m_db.m_database);
            data::User const user(m_db, fields, data::User::Match{false, false});
            location.emplace(data::Location::create(m_db, latitude, longitude,
                                                    altitude.empty() ? boost::none : boost::make_optional(altitude),
                                                    accuracy, loc->name(), street, city, state, country, postalCode));
            std::unique_ptr<data::Participant> party;
            conversation.emplace(
                data::Conversation::constructInbound(m_db, user, message.convId(), boost::none, &party));
            stored.emplace(m_db, *conversation, *party, true, data::TextMessage::Type::Location, std::string(),
                           location->id);
            transaction.commit();
        }
        sendListElement(m_uiVazozizur, protocol::ListMessage::listAdd, *location, protocol::SendArgs());
        m_conversationManager.announceStored(*conversation, *stored);
    } catch (data::not_found const&) {
        ORV_LOG(4) << st_className << ": Received location NotificationDataBlob from non-contact " << sender.text()
                   << "; sending Failed ContactVerification";
        sendFailedContactVerification(sender);
    } catch (orv::pin::invalid_pin const& e) {
        ORV_LOG(4) << st_className << failed << sender.text() << ": " << e.what();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << failed << sender.text() << ": " << e.what();
        if (orv::db::isTransient(e.resultCode())) throw not_delivered(e.what(), true);
    }
}

}  // namespace pav::core
