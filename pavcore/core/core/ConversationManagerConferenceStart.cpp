// Starting a conference and inviting contacts into an existing conversation from the UI. The store
// changes commit together; invitations to peers and the UI's list messages follow the commit.
#include "pavcore/core/core/ConversationManager.h"

#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/TextMessage.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/ConfAllowInvite.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>
#include <sstream>
#include <stdexcept>

namespace pav::core {

namespace {
char const* const className = "pav::core::ConversationManager";
using Type = data::TextMessage::Type;

std::string compact(orv::json::parser::Array const& array) {
    std::string text;
    array.write(text);
    return text;
}

// What goes out once the store has committed: the conversation, its new participants, the ones
// already there and the system messages stored for the new ones.
struct Invited {
    explicit Invited(data::Conversation conversationToAnnounce) : conversation(std::move(conversationToAnnounce)) {}
    data::Conversation conversation;
    ConversationManager::Participants added;
    ConversationManager::Participants existing;
    data::TextMessage::List messages;
};

// The invitee's user when its URI names a contact; none (logged) for a URI of another type.
// A user that is not a contact raises pav::data::not_found.
std::unique_ptr<data::User> inviteeUser(db::MasterDb& database, std::string const& text,
                                        data::Conversation const& conversation) {
    data::Uri const uri = data::Uri::parse(text);
    if (uri.type() != data::Uri::Type::User) {
        ORV_LOG(3) << className << ": Ignoring invitee URI=" << text << " while creating new " << conversation
                   << "; reason: URI type=" << uri.type() << " is not " << data::Uri::Type::User;
        return nullptr;
    }
    data::Contact const contact(database, uri);
    return std::make_unique<data::User>(database, uri.intValue());
}
// The request's conversation URI; anything else is a malformed request.
data::Uri conversationUri(std::string const& text) {
    try {
        data::Uri uri = data::Uri::parse(text);
        if (uri.type() == data::Uri::Type::Conversation) return uri;
    } catch (data::invalid_uri const& e) {
        throw orv::json::parser::exception(e.what());
    }
    throw orv::json::parser::exception("Invalid conversation URI=" + text);
}
}  // namespace

void ConversationManager::startConference(orv::json::parser::Object const& request) {
    std::string const& uriText = request.get("conversationUri").asString();
    orv::json::parser::Array const& invitees = request.get("invitees").asArray();
    data::Uri const uri = conversationUri(uriText);
    try {
        std::shared_ptr<Invited> invited;
        {
            orv::db::OwnTransaction transaction(m_database.m_database);
            invited = std::make_shared<Invited>(data::Conversation::createConference(m_database, uri));
            data::Conversation& conversation = invited->conversation;
            for (auto const& invitee : invitees) {
                std::unique_ptr<data::User> const user = inviteeUser(m_database, invitee.asString(), conversation);
                if (!user) continue;
                invited->added.push_back(std::make_unique<data::Participant>(
                    data::Participant::addOrUpdate(m_database, conversation, *user, true)));
            }
            for (auto const& participant : invited->added) {
                invited->messages.push_back(std::make_unique<data::TextMessage>(data::TextMessage::createWithoutContent(
                    m_database, conversation, *participant, false, Type::ConfInvited)));
            }
            transaction.commit();
        }
        m_uiVazozizur.afterRequestCommit([this, invited, uriText, invitees = compact(invitees)] {
            try {
                if (!invited->added.empty()) prv_sendConfInvite(invited->conversation, invited->added);
                prv_announceChanges(invited->conversation, invited->messages, true);
            } catch (orv::db::db_error const& e) {
                ORV_LOG(2) << className
                           << ": Error handling JSON startConference object with conversationUri=" << uriText
                           << "; invitees=" << invitees << "; reason: " << e.what();
            }
        });
    } catch (data::invalid_uri const& e) {
        throw orv::json::parser::exception(e.what());
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error handling JSON startConference object with conversationUri=" << uriText
                   << "; invitees=" << compact(invitees) << "; reason: " << e.what();
        // Inside a UI request the request's own transaction holds the changes: roll them back too.
        if (!m_database.m_database.isAutocommit()) throw;
    }
}

void ConversationManager::inviteToConference(orv::json::parser::Object const& request) {
    std::string const& uriText = request.get("conversationUri").asString();
    orv::json::parser::Array const& invitees = request.get("invitees").asArray();
    data::Uri const uri = conversationUri(uriText);
    try {
        std::shared_ptr<Invited> invited;
        bool askOwner = false;
        {
            orv::db::OwnTransaction transaction(m_database.m_database);
            invited = std::make_shared<Invited>(data::Conversation::lookupByUri(m_database, uri));
            data::Conversation& conversation = invited->conversation;
            data::Participant const me = data::Participant::addLocalUser(m_database, conversation);
            askOwner = conversation.isPrivate && conversation.ownerId && *conversation.ownerId != me.id;
            if (!conversation.isConference && !askOwner) conversation.setConference();
            if (!data::Participant::loadAll(m_database, conversation.id, invited->existing)) {
                ORV_LOG(2) << className << ": Error loading participants while inviting to existing " << conversation;
                // The request's own transaction must not keep the conversion either.
                if (!m_database.m_database.isAutocommit())
                    throw std::runtime_error("Error loading participants while inviting");
                return;
            }
            for (auto const& invitee : invitees) {
                std::unique_ptr<data::User> const user = inviteeUser(m_database, invitee.asString(), conversation);
                if (!user) continue;
                bool active = false;
                for (auto const& participant : invited->existing) active |= participant->user->id() == user->id();
                if (active) continue;
                invited->added.push_back(std::make_unique<data::Participant>(
                    data::Participant::addOrUpdate(m_database, conversation, *user, !askOwner)));
            }
            if (!invited->added.empty() && !askOwner) conversation.participantsChanged = true;
            for (auto const& participant : invited->added) {
                invited->messages.push_back(std::make_unique<data::TextMessage>(data::TextMessage::createWithoutContent(
                    m_database, conversation, *participant, false,
                    askOwner ? Type::ConfOutgoingInviteReq : Type::ConfInvited)));
            }
            transaction.commit();
        }
        m_uiVazozizur.afterRequestCommit([this, invited, askOwner, uriText, invitees = compact(invitees)] {
            data::Conversation& conversation = invited->conversation;
            try {
                if (!invited->added.empty() && !askOwner) {
                    prv_sendConfInvite(conversation, invited->added, &invited->existing);
                } else if (!invited->added.empty()) {
                    data::Participant const owner = data::Participant::lookupById(m_database, *conversation.ownerId);
                    for (auto const& participant : invited->added) {
                        data::User const& user = *participant->user;
                        std::string const pin = user.pins().empty() ? std::string() : user.pins().begin()->text();
                        orv::orv_im::ConfAllowInvite const ask(conversation.externalId.value_or(std::string()), pin,
                                                               user.displayName());
                        m_qmtVazozizur.sendToContact(ask, owner.user->address(), true, true, QmtVazozizur::Dequeue());
                    }
                }
                if (!invited->messages.empty() || conversation.conferenceChanged)
                    prv_announceChanges(conversation, invited->messages, true);
            } catch (orv::db::db_error const& e) {
                ORV_LOG(2) << className
                           << ": Error handling JSON inviteToConference object with conversationUri=" << uriText
                           << "; invitees=" << invitees << ": " << e.what();
            }
        });
    } catch (data::invalid_uri const& e) {
        throw orv::json::parser::exception(e.what());
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error handling JSON inviteToConference object with conversationUri=" << uriText
                   << "; invitees=" << compact(invitees) << ": " << e.what();
        if (!m_database.m_database.isAutocommit()) throw;
    }
}

}  // namespace pav::core
