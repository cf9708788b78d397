// The resend in the background: stored messages go (again) in slices on the loop, in the order they
// were stored, so that a start or a transport's return with many of them keeps serving the UI; a text
// the UI sends meanwhile waits behind them, so that the peer gets every text in order.
#include "pavcore/core/core/ConversationManager.h"

#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/Database.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>
#include <sstream>

namespace pav::core {

namespace {
char const* const className = "pav::core::ConversationManager";
}  // namespace

void ConversationManager::prv_queueResend(std::int64_t id, Resend resend) {
    // A message queued already keeps its place and its kind.
    m_resend.emplace(id, resend);
}

// The slice's messages share one commit, as the inputs of a batch do. Each goes through the
// backlog: behind what waits there, or now; one the store refuses, or whose work it then loses, is
// kept there until it takes it.
void ConversationManager::prv_resendNext() {
    if (!m_applyAgain.empty()) {
        DeliveryBacklog::Item item = std::move(m_applyAgain.front());
        m_applyAgain.pop_front();
        m_backlog.offer(std::move(item));
        return;
    }
    auto const next = m_resend.begin();
    DeliveryBacklog::Item item;
    item.kind = DeliveryBacklog::Item::Kind::Send;
    item.messageId = next->first;
    item.externalId = next->second.externalId;
    item.first = next->second.first;
    m_resend.erase(next);
    m_backlog.offer(std::move(item));
    ++m_resent;
    if (!m_resend.empty()) return;
    ORV_LOG(5) << className << ": Sent the " << m_resent << " TextMessages of the resend in the background";
    m_resent = 0;
}

bool ConversationManager::prv_resendOne(DeliveryBacklog::Item const& item) {
    boost::optional<data::TextMessage> message;
    try {
        message.emplace(data::TextMessage::lookupById(m_database, item.messageId));
        // A rolled-back message's row id may meanwhile be another's.
        if (message->externalId != item.externalId) return true;
        if (item.first)
            prv_sendDeferred(*message);
        else
            prv_sendAgain(*message);
    } catch (data::not_found const&) {
        ORV_LOG(6) << className << ": No text message found with id=" << item.messageId << " to send again";
    } catch (orv::db::db_error const& e) {
        bool const later = orv::db::isTransient(e.resultCode());
        std::ostringstream what;
        if (message)
            what << "resend " << *message;
        else
            what << "load the text message with id=" << item.messageId << " to resend";
        ORV_LOG(3) << className << ": Can't " << what.str() << ": " << e.what()
                   << (later ? "; trying again later" : "; it will not be resent");
        return !later;
    }
    return true;
}

void ConversationManager::prv_keepForLater(std::int64_t id, Resend const& resend) {
    DeliveryBacklog::Item item;
    item.kind = DeliveryBacklog::Item::Kind::Send;
    item.messageId = id;
    item.externalId = resend.externalId;
    item.first = resend.first;
    m_backlog.keep(std::move(item));
}

boost::optional<std::size_t> ConversationManager::prv_takeAgain(DeliveryBacklog::LetGo const& letGo) {
    std::size_t taken = 0;
    if (letGo.everything || !letGo.sends.empty()) {
        data::TextMessage::List messages;
        if (!data::TextMessage::loadUndeliveredOutbound(m_database, messages)) {
            ORV_LOG(3) << className << ": Can't load the texts let go to send them again; trying again later";
            return boost::none;
        }
        for (auto const& message : messages) {
            if (!letGo.everything && letGo.sends.count(message->id) == 0) continue;
            prv_queueResend(message->id, Resend{message->externalId, false});
            ++taken;
        }
    }
    m_applyAgain.insert(m_applyAgain.end(), letGo.applied.begin(), letGo.applied.end());
    taken += letGo.applied.size();
    m_resendWork.start();
    return taken;
}

void ConversationManager::prv_sendDeferred(data::TextMessage& message) {
    data::Conversation conversation = data::Conversation::lookupById(m_database, message.conversationId);
    Participants participants;
    if (!data::Participant::loadAll(m_database, conversation.id, participants)) {
        ORV_LOG(3) << className << ": Can't load participants for conversationId=" << message.conversationId << "; "
                   << message << " will not be sent";
        return;
    }
    orv::db::Transaction transaction(m_database.m_database);
    data::TextMessage::State::type const before = message.state;
    sendStoredMessage(conversation, participants, message);
    transaction.commit();
    if (message.state != before) prv_announceState(message);
}

}  // namespace pav::core
