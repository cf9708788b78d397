// Call events: how a voice or video call with a contact ended, logged in the chat with it.
#include "pavcore/core/core/ConversationManager.h"

#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/sendList.h"
#include "pavcore/core/data/CallEvent.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>

namespace pav::core {

namespace {
char const* const className = "pav::core::ConversationManager";
}

void ConversationManager::addCallEvent(data::CallEvent::EventType::type eventType,
                                       data::CallEvent::CallType::type callType, bool incoming,
                                       orv::pin::Pin const& pin, std::string const& message,
                                       boost::optional<std::uint32_t> const& duration) {
    try {
        boost::optional<data::Conversation> conversation;
        boost::optional<data::CallEvent> event;
        std::unique_ptr<data::TextMessage> entry;
        std::unique_ptr<data::User> user;
        {
            orv::db::Transaction transaction(m_database.m_database);
            data::User::Fields fields;
            fields.pins.insert(pin);
            user = std::make_unique<data::User>(m_database, fields, data::User::Match{false, false});
            std::unique_ptr<data::Participant> party;
            conversation.emplace(
                data::Conversation::constructInbound(m_database, *user, boost::none, boost::none, &party));
            event.emplace(data::CallEvent::create(m_database, *party, eventType, callType, incoming, message, duration,
                                                  m_database.m_clock.seconds()));
            entry = std::make_unique<data::TextMessage>(m_database, *conversation, *party, incoming,
                                                        data::TextMessage::Type::CallEvent, message, event->id,
                                                        data::TextMessage::State::Sent);
            transaction.commit();
        }
        // After the commit: the UI never learns of an event that rolls back.
        sendListElement(m_uiVazozizur, protocol::ListMessage::listAdd, *event, protocol::SendArgs());
        processCollateralChanges(*conversation, *entry, true);
        ORV_LOG(5) << className << ": Added " << *event << " with " << *user << " to " << *conversation;
    } catch (data::not_found const& e) {
        ORV_LOG(4) << className << ": Failed to add callEvent: " << e.what();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Failed to add callEvent: " << e.what();
    }
}

}  // namespace pav::core
