// Finding, creating, un-hiding and promoting the conversation of a chat.
#include "pavcore/core/data/Conversation.h"

#include "pavcore/core/data/Channel.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/detail/clock.h"
#include "pavcore/core/data/detail/text.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/Statement.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <ostream>
#include <sstream>

namespace pav::data {

namespace {

char const className[] = "pav::data::Conversation";
std::int64_t const localUserId = 0;

std::uint32_t now() { return static_cast<std::uint32_t>(detail::nowSeconds()); }

std::string printed(Conversation::ChatType::type type) {
    std::ostringstream out;
    out << type;
    return out.str();
}

bool hidden(Conversation const& conversation) { return !conversation.uri || !conversation.externalId; }

// The local user and the remote party as active participants; the remote one goes to the caller.
std::int64_t addParticipants(db::MasterDb& database, Conversation const& conversation, User const& remote,
                             std::unique_ptr<Participant>& remoteParticipant) {
    std::int64_t const localId = Participant::addLocalUser(database, conversation).id;
    remoteParticipant.reset(new Participant(Participant::addOrUpdate(database, conversation, remote, true)));
    return localId;
}

void handOver(std::unique_ptr<Participant>& participant, std::unique_ptr<Participant>* holder) {
    if (holder) *holder = std::move(participant);
}

bool isActiveParticipant(db::MasterDb& database, std::int64_t conversationId, std::int64_t userId) {
    orv::db::Executor executor(database.m_participantLookupByUser);
    executor.bindInt64("@convId", conversationId).bindInt64("@userId", userId);
    if (!executor.nextRow()) return false;
    executor.getInt64();
    executor.getInt64();
    executor.getInt64();
    return executor.getBool();
}

}  // namespace

Conversation Conversation::openOneToOne(db::MasterDb& database, User const& remoteParty, ChatType::type chatType,
                                        boost::optional<Uri> const& givenUri,
                                        std::unique_ptr<Participant>* remoteParticipant,
                                        boost::optional<Uri>* replacedUri) {
    if (replacedUri) *replacedUri = boost::none;
    orv::db::OwnTransaction transaction(database.m_database);
    Conversation conversation(database);
    bool foundByUri = false;
    bool mustSave = false;
    if (givenUri) {
        ORV_LOG(6) << className << ": Looking up existing conversation by URI=" << *givenUri;
        orv::db::Executor executor(database.m_conversationLookupByUriId);
        executor.bindString("@uriId", givenUri->value());
        if (executor.nextRow()) {
            conversation.prv_readRow(executor);
            foundByUri = true;
            ORV_LOG(6) << className << ": Found existing conversation by URI=" << *givenUri;
        }
    }
    if (foundByUri) {
        if (conversation.isConference)
            throw orv::db::db_error("Cannot load 1:1 chat by URI=" + givenUri->text() +
                                    "; URI already exists as a conference");
        orv::db::Executor executor(database.m_conversationIsChatWithAnother);
        executor.bindInt64("@convId", conversation.id).bindInt64("@userId", remoteParty.id());
        if (executor.nextRow())
            throw orv::db::db_error("Cannot load 1:1 chat by URI=" + givenUri->text() +
                                    "; URI already exists as a 1:1 chat with another party");
    } else {
        ORV_LOG(6) << className << ": Looking up existing 1:1 chat by " << remoteParty;
        orv::db::Statement* lookup = nullptr;
        if (chatType == ChatType::Contact)
            lookup = &database.m_conversationLookupContactChatByUser;
        else if (chatType == ChatType::Channel)
            lookup = &database.m_conversationLookupChannelChatByUser;
        else
            throw orv::db::db_error("Refusing to create a 1:1 conversation with unexpected type=" + printed(chatType));
        bool found = false;
        {
            orv::db::Executor executor(*lookup);
            executor.bindInt64("@userId", remoteParty.id());
            if (executor.nextRow()) {
                conversation.prv_readRow(executor);
                found = true;
            }
        }
        if (found) {
            ORV_LOG(6) << className << ": Found existing 1:1 chat with " << remoteParty;
            if (givenUri && conversation.uri) {
                ORV_LOG(6) << className << ": Changing URI id; old=" << conversation.uri->value()
                           << "; new=" << givenUri->value();
                if (replacedUri) *replacedUri = conversation.uri;
                conversation.uri = givenUri;
                mustSave = true;
            } else if (!conversation.uri) {
                enforceMax(database);
                conversation.uri = givenUri ? *givenUri : Uri(Uri::Type::Conversation, randomId(false));
                if (chatType == ChatType::Contact) {
                    conversation.externalId = randomId(true);
                    ORV_LOG(6) << className
                               << ": Un-hid existing 1:1 chat; assigned externalId=" << *conversation.externalId
                               << ", uri=" << *conversation.uri;
                } else {
                    ORV_LOG(6) << className << ": Un-hid existing 1:1 channel chat; uri=" << *conversation.uri;
                }
                conversation.isNew = true;
                conversation.unhidden = true;
                conversation.subjectChanged = false;
                mustSave = true;
            }
        } else {
            enforceMax(database);
            conversation.uri = givenUri ? *givenUri : Uri(Uri::Type::Conversation, randomId(false));
            if (chatType == ChatType::Contact) {
                conversation.externalId = randomId(true);
            } else {
                if (!remoteParty.channelId())
                    throw orv::db::db_error(
                        "Refusing to create a 1:1 channel conversation when the remoteParty does not have a channel "
                        "ID");
                conversation.channelId = remoteParty.channelId();
            }
            conversation.isSubjectDirty = false;
            conversation.isNew = true;
            conversation.isConference = false;
            conversation.timestamp = now();
            conversation.prv_insert();
            ORV_LOG(6) << className << ": Created new 1:1 chat with URI=" << *conversation.uri;
        }
    }
    if (!conversation.uri) throw orv::db::db_error("Refusing to construct Conversation without URI");
    if (chatType == ChatType::Contact && !conversation.externalId)
        throw orv::db::db_error("Refusing to construct Contact Conversation without ExternalId");
    if (chatType == ChatType::Channel && !conversation.channelId)
        throw orv::db::db_error("Refusing to construct Channel Conversation without ChannelId");
    std::unique_ptr<Participant> remote;
    std::int64_t const localId = addParticipants(database, conversation, remoteParty, remote);
    if (conversation.isNew && !conversation.unhidden) {
        conversation.ownerId = localId;
        conversation.isPrivate = true;
        conversation.initialClosed = true;
        conversation.save();
    } else if (mustSave) {
        conversation.save();
    }
    transaction.commit();
    handOver(remote, remoteParticipant);
    return conversation;
}

Conversation Conversation::createConference(db::MasterDb& database, Uri const& uri) {
    orv::db::OwnTransaction transaction(database.m_database);
    Conversation conversation(database);
    conversation.isNew = true;
    ORV_LOG(6) << className << ": Creating new conference with URI=" << uri;
    {
        orv::db::Executor executor(database.m_conversationLookupByUriId);
        executor.bindString("@uriId", uri.value());
        if (executor.nextRow())
            throw orv::db::db_error("Cannot create new conference with URI=" + uri.text() + "; URI already exists");
    }
    enforceMax(database);
    conversation.uri = uri;
    conversation.externalId = randomId(true);
    conversation.isSubjectDirty = false;
    conversation.isConference = true;
    conversation.timestamp = now();
    conversation.prv_insert();
    ORV_LOG(6) << className << ": Created new conference with URI=" << uri;
    conversation.ownerId = Participant::addLocalUser(database, conversation).id;
    conversation.isPrivate = true;
    conversation.initialClosed = true;
    conversation.save();
    transaction.commit();
    return conversation;
}

Conversation Conversation::constructInbound(db::MasterDb& database, User const& sender,
                                            boost::optional<std::string> const& externalId,
                                            boost::optional<std::string> const& newSubject,
                                            std::unique_ptr<Participant>* senderParticipant) {
    ORV_LOG(6) << className << ": Constructing inbound conversation.";
    if (sender.id() == localUserId) throw not_found("Cannot construct inbound conversation for local user");
    orv::db::OwnTransaction transaction(database.m_database);
    Conversation conversation(database);
    bool found = false;
    bool mustSave = false;
    bool inserted = false;
    if (externalId) {
        ORV_LOG(6) << className << ": Looking for existing conversation by externalId=" << *externalId;
        orv::db::Executor executor(database.m_conversationLookupByExternalId);
        executor.bindString("@externalId", *externalId);
        if (executor.nextRow()) {
            conversation.prv_readRow(executor);
            found = true;
            ORV_LOG(6) << className << ": Found existing conversation by externalId=" << *externalId;
        }
    }
    if (found) {
        // Knowing a conversation's external id is not enough to join it.
        if (!isActiveParticipant(database, conversation.id, sender.id())) {
            ORV_LOG(3) << className << ": Refusing message from " << sender
                       << " who is not a participant of conversation externalId=" << *externalId;
            throw not_found("Sender not a participant of conversation externalId=" + *externalId);
        }
        if (newSubject) {
            conversation.updateSubjectFromRemote(*newSubject);
            mustSave = conversation.subjectChanged;
        }
    } else {
        conversation.isConference = false;
        ORV_LOG(6) << className << ": Looking for existing 1:1 chat with " << sender;
        bool oneToOne = false;
        {
            orv::db::Executor executor(database.m_conversationLookupContactChatByUser);
            executor.bindInt64("@userId", sender.id());
            if (executor.nextRow()) {
                conversation.prv_readRow(executor);
                oneToOne = true;
            }
        }
        if (oneToOne) {
            ORV_LOG(6) << className << ": Found existing 1:1 chat with " << sender;
            if (externalId) {
                ORV_LOG(6) << className << ": Remote party changed externalId; old="
                           << (conversation.externalId ? *conversation.externalId : std::string("<null>"))
                           << "; new=" << *externalId;
                conversation.externalId = externalId;
                mustSave = true;
            }
            if (newSubject) {
                conversation.updateSubjectFromRemote(*newSubject);
                mustSave = mustSave || conversation.subjectChanged;
            }
            if (!conversation.externalId || !conversation.uri) {
                enforceMax(database);
                if (!conversation.externalId) conversation.externalId = randomId(true);
                conversation.uri = Uri(Uri::Type::Conversation, randomId(false));
                ORV_LOG(6) << className
                           << ": Un-hid existing 1:1 chat; assigned externalId=" << *conversation.externalId
                           << ", uri=" << *conversation.uri;
                conversation.isNew = true;
                conversation.unhidden = true;
                conversation.subjectChanged = false;
                mustSave = true;
            }
        } else {
            ORV_LOG(6) << className << ": No existing 1:1 chat found with " << sender << "; creating new one.";
            enforceMax(database);
            orv::db::Executor contact(database.m_conversationIsFromContact);
            contact.bindInt64("@userId", sender.id());
            if (!contact.nextRow()) {
                ORV_LOG(3) << className << ": Refusing to create a new 1:1 chat for " << sender
                           << " who is not a contact.";
                throw not_found("From user not a contact while trying to create a new 1:1 chat");
            }
            conversation.isNew = true;
            conversation.uri = Uri(Uri::Type::Conversation, randomId(false));
            conversation.externalId = externalId ? *externalId : randomId(true);
            if (newSubject) conversation.subject = detail::cut(*newSubject, maxSubjectCharacters);
            conversation.timestamp = now();
            conversation.prv_insert();
            inserted = true;
            ORV_LOG(6) << className << ": Created new 1:1 chat with " << sender;
        }
    }
    conversation.prv_requireIdentities();
    std::unique_ptr<Participant> remote;
    addParticipants(database, conversation, sender, remote);
    if (inserted) {
        conversation.ownerId = remote->id;
        conversation.invitorId = remote->id;
        conversation.isPrivate = true;
        conversation.save();
    } else if (mustSave) {
        conversation.save();
    }
    transaction.commit();
    handOver(remote, senderParticipant);
    return conversation;
}

Conversation Conversation::constructInboundConference(db::MasterDb& database, User const& sender,
                                                      std::string const& externalId, User const* owner,
                                                      std::unique_ptr<Participant>* senderParticipant) {
    ORV_LOG(6) << className << ": Constructing inbound conversation.";
    if (sender.id() == localUserId) throw orv::db::db_error("Cannot construct inbound conversation for local user");
    orv::db::OwnTransaction transaction(database.m_database);
    Conversation conversation(database);
    ORV_LOG(6) << className << ": Looking for existing conversation by externalId=" << externalId;
    bool found = false;
    {
        orv::db::Executor executor(database.m_conversationLookupByExternalId);
        executor.bindString("@externalId", externalId);
        if (executor.nextRow()) {
            conversation.prv_readRow(executor);
            found = true;
        }
    }
    bool promoted = false;
    if (found) {
        ORV_LOG(6) << className << ": Found existing conversation by externalId=" << externalId;
        if (!conversation.isConference) {
            ORV_LOG(6) << className << ": Loaded existing 1:1 chat by externalId=" << externalId
                       << "; promoting to conference.";
            conversation.isConference = true;
            conversation.conferenceChanged = true;
            promoted = true;
        } else {
            ORV_LOG(6) << className << ": Loaded existing conference by externalId=" << externalId;
        }
    } else {
        enforceMax(database);
        conversation.uri = Uri(Uri::Type::Conversation, randomId(false));
        conversation.externalId = externalId;
        conversation.isNew = true;
        conversation.isConference = true;
        conversation.timestamp = now();
        conversation.prv_insert();
        ORV_LOG(6) << className << ": Created new conference.";
    }
    conversation.prv_requireIdentities();
    std::unique_ptr<Participant> remote;
    addParticipants(database, conversation, sender, remote);
    boost::optional<std::int64_t> ownerParticipant;
    if (owner) {
        ownerParticipant = owner->id() == localUserId
                               ? Participant::addLocalUser(database, conversation).id
                               : Participant::addOrUpdate(database, conversation, *owner, true).id;
    }
    if (!found) {
        if (owner) {
            conversation.ownerId = ownerParticipant;
            if (owner->id() != localUserId) conversation.isPrivate = true;
        }
        conversation.invitorId = remote->id;
        conversation.save();
    } else if (promoted) {
        conversation.save();
    }
    transaction.commit();
    handOver(remote, senderParticipant);
    return conversation;
}

Conversation Conversation::constructInboundChannelChat(db::MasterDb& database, User const& sender,
                                                       std::string const& externalChannelId,
                                                       std::string const& externalId,
                                                       std::unique_ptr<Participant>* senderParticipant) {
    Conversation conversation(database);
    conversation.isPrivate = true;
    ORV_LOG(6) << className << ": Constructing inbound conversation";
    if (sender.id() == localUserId) throw not_found("Cannot construct inbound conversation for local user");
    orv::db::OwnTransaction transaction(database.m_database);
    if (!Channel::isOwnedByLocalUser(database, externalChannelId))
        throw orv::db::db_error("Cannot construction inbound conversation when local user is not channel owner");
    ORV_LOG(6) << className << ": Looking for existing conversation by channelId=" << externalChannelId
               << " user=" << sender;
    bool found = false;
    {
        orv::db::CachedStatement statement(
            database.m_database,
            "select C.ConversationId, C.UriId, C.ExternalId, C.OwnerId, C.IsPrivate, C.InvitorId, C.ChannelId,\n"
            "  C.Subject, C.IsSubjectDirty, C.IsConference, C.MessageCount, C.MessageOrdinal, C.Timestamp\n"
            "from Conversations C\n"
            "  join Participants P on P.ConversationId = C.ConversationId\n"
            "  join Channels CH on C.ChannelId = CH.ChannelId\n"
            "where CH.ExternalId = @externalChannelId and P.UserId = @userId and P.IsActive = 1\n"
            "  and C.IsConference = 0;");
        orv::db::Executor executor(statement);
        executor.bindString("@externalChannelId", externalChannelId).bindInt64("@userId", sender.id());
        if (executor.nextRow()) {
            conversation.prv_readRow(executor);
            found = true;
        }
    }
    bool mustSave = false;
    if (!found) {
        ORV_LOG(6) << className << ": No existing 1:1 channel chat found with " << sender
                   << " for channelId=" << externalChannelId << "; creating new one";
        enforceMax(database);
        conversation.isNew = true;
        conversation.uri = Uri(Uri::Type::Conversation, randomId(false));
        conversation.externalId = externalId;
        conversation.channelId = Channel::idForExternalId(database, externalChannelId);
        conversation.timestamp = now();
        conversation.prv_insert();
        ORV_LOG(6) << className << ": Created new 1:1 chat with " << sender << " for channelId=" << externalChannelId;
    } else {
        ORV_LOG(6) << className << ": Found existing conversation for channelId=" << externalChannelId
                   << " user=" << sender;
        if (hidden(conversation)) {
            enforceMax(database);
            conversation.uri = Uri(Uri::Type::Conversation, randomId(false));
            ORV_LOG(6) << className << ": Un-hid existing 1:1 channel chat; assigned externalId=" << externalId
                       << ", uri=" << *conversation.uri;
            conversation.isNew = true;
            conversation.unhidden = true;
            mustSave = true;
        }
        if (!conversation.externalId || *conversation.externalId != externalId) {
            ORV_LOG(5) << className << ": Remote party changed externalId; old="
                       << (conversation.externalId ? *conversation.externalId : std::string("<null>"))
                       << "; new=" << externalId;
            conversation.externalId = externalId;
            mustSave = true;
        }
    }
    std::unique_ptr<Participant> remote;
    addParticipants(database, conversation, sender, remote);
    if (!found) {
        conversation.ownerId = remote->id;
        conversation.invitorId = remote->id;
        conversation.save();
    } else if (mustSave) {
        conversation.save();
    }
    transaction.commit();
    handOver(remote, senderParticipant);
    return conversation;
}

}  // namespace pav::data
