// Finding, creating, un-hiding and promoting the conversation of a chat.
#include "pavcore/core/data/Conversation.h"

#include "pavcore/core/data/Channel.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/detail/text.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/Statement.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <functional>
#include <ostream>
#include <sstream>

namespace pav::data {

namespace {

char const className[] = "pav::data::Conversation";
std::int64_t const localUserId = 0;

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

// A new one-to-one chat belongs to the remote party, who also invited us to it.
void ownedByRemote(Conversation& conversation, Participant const& remote, bool created) {
    if (!created) return;
    conversation.ownerId = remote.id;
    conversation.invitorId = remote.id;
    conversation.isPrivate = true;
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
            conversation.timestamp = database.m_clock.seconds();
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
    conversation.timestamp = database.m_clock.seconds();
    conversation.prv_insert();
    ORV_LOG(6) << className << ": Created new conference with URI=" << uri;
    conversation.ownerId = Participant::addLocalUser(database, conversation).id;
    conversation.isPrivate = true;
    conversation.initialClosed = true;
    conversation.save();
    transaction.commit();
    return conversation;
}

// What sets one kind of inbound conversation apart; prv_constructInbound walks the steps they share.
struct Conversation::InboundSteps {
    // Loads the existing conversation; false when there is none.
    std::function<bool(Conversation&)> find;
    // Brings a found one up to date; true when it must be saved.
    std::function<bool(Conversation&)> update;
    // Fills the kind's fields of a new one, which already has its uri and timestamp, and inserts it.
    std::function<void(Conversation&)> create;
    // With the participants in: the kind's last changes to a created or found one.
    std::function<void(Conversation&, Participant const& remote, bool created)> finish;
};

Conversation Conversation::prv_constructInbound(db::MasterDb& database, User const& sender, InboundSteps const& steps,
                                                std::unique_ptr<Participant>* senderParticipant) {
    orv::db::OwnTransaction transaction(database.m_database);
    Conversation conversation(database);
    bool const found = steps.find(conversation);
    bool mustSave = false;
    if (found) {
        mustSave = steps.update(conversation);
    } else {
        enforceMax(database);
        conversation.isNew = true;
        conversation.uri = Uri(Uri::Type::Conversation, randomId(false));
        conversation.timestamp = database.m_clock.seconds();
        steps.create(conversation);
    }
    conversation.prv_requireIdentities();
    std::unique_ptr<Participant> remote;
    addParticipants(database, conversation, sender, remote);
    steps.finish(conversation, *remote, !found);
    if (!found || mustSave) conversation.save();
    transaction.commit();
    handOver(remote, senderParticipant);
    return conversation;
}

bool Conversation::prv_readNext(orv::db::Executor& executor) {
    if (!executor.nextRow()) return false;
    prv_readRow(executor);
    return true;
}

Conversation Conversation::constructInbound(db::MasterDb& database, User const& sender,
                                            boost::optional<std::string> const& externalId,
                                            boost::optional<std::string> const& newSubject,
                                            std::unique_ptr<Participant>* senderParticipant) {
    ORV_LOG(6) << className << ": Constructing inbound conversation.";
    if (sender.id() == localUserId) throw not_found("Cannot construct inbound conversation for local user");
    bool byExternalId = false;
    InboundSteps steps;
    steps.find = [&](Conversation& conversation) {
        if (externalId) {
            ORV_LOG(6) << className << ": Looking for existing conversation by externalId=" << *externalId;
            orv::db::Executor executor(database.m_conversationLookupByExternalId);
            executor.bindString("@externalId", *externalId);
            byExternalId = conversation.prv_readNext(executor);
            if (byExternalId) {
                ORV_LOG(6) << className << ": Found existing conversation by externalId=" << *externalId;
                return true;
            }
        }
        conversation.isConference = false;
        ORV_LOG(6) << className << ": Looking for existing 1:1 chat with " << sender;
        orv::db::Executor executor(database.m_conversationLookupContactChatByUser);
        executor.bindInt64("@userId", sender.id());
        if (conversation.prv_readNext(executor)) return true;
        ORV_LOG(6) << className << ": No existing 1:1 chat found with " << sender << "; creating new one.";
        return false;
    };
    steps.update = [&](Conversation& conversation) {
        bool mustSave = false;
        if (byExternalId) {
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
            return mustSave;
        }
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
            ORV_LOG(6) << className << ": Un-hid existing 1:1 chat; assigned externalId=" << *conversation.externalId
                       << ", uri=" << *conversation.uri;
            conversation.isNew = true;
            conversation.unhidden = true;
            conversation.subjectChanged = false;
            mustSave = true;
        }
        return mustSave;
    };
    steps.create = [&](Conversation& conversation) {
        orv::db::Executor contact(database.m_conversationIsFromContact);
        contact.bindInt64("@userId", sender.id());
        if (!contact.nextRow()) {
            ORV_LOG(3) << className << ": Refusing to create a new 1:1 chat for " << sender << " who is not a contact.";
            throw not_found("From user not a contact while trying to create a new 1:1 chat");
        }
        conversation.externalId = externalId ? *externalId : randomId(true);
        if (newSubject) conversation.subject = detail::cut(*newSubject, maxSubjectCharacters);
        conversation.prv_insert();
        ORV_LOG(6) << className << ": Created new 1:1 chat with " << sender;
    };
    steps.finish = ownedByRemote;
    return prv_constructInbound(database, sender, steps, senderParticipant);
}

Conversation Conversation::constructInboundConference(db::MasterDb& database, User const& sender,
                                                      std::string const& externalId, User const* owner,
                                                      std::unique_ptr<Participant>* senderParticipant) {
    ORV_LOG(6) << className << ": Constructing inbound conversation.";
    if (sender.id() == localUserId) throw orv::db::db_error("Cannot construct inbound conversation for local user");
    InboundSteps steps;
    steps.find = [&](Conversation& conversation) {
        ORV_LOG(6) << className << ": Looking for existing conversation by externalId=" << externalId;
        orv::db::Executor executor(database.m_conversationLookupByExternalId);
        executor.bindString("@externalId", externalId);
        return conversation.prv_readNext(executor);
    };
    steps.update = [&](Conversation& conversation) {
        ORV_LOG(6) << className << ": Found existing conversation by externalId=" << externalId;
        if (conversation.isConference) {
            ORV_LOG(6) << className << ": Loaded existing conference by externalId=" << externalId;
            return false;
        }
        ORV_LOG(6) << className << ": Loaded existing 1:1 chat by externalId=" << externalId
                   << "; promoting to conference.";
        conversation.isConference = true;
        conversation.conferenceChanged = true;
        return true;
    };
    steps.create = [&](Conversation& conversation) {
        conversation.externalId = externalId;
        conversation.isConference = true;
        conversation.prv_insert();
        ORV_LOG(6) << className << ": Created new conference.";
    };
    steps.finish = [&](Conversation& conversation, Participant const& remote, bool created) {
        if (!owner) {
            if (created) conversation.invitorId = remote.id;
            return;
        }
        std::int64_t const ownerParticipant = owner->id() == localUserId
                                                  ? Participant::addLocalUser(database, conversation).id
                                                  : Participant::addOrUpdate(database, conversation, *owner, true).id;
        if (!created) return;
        conversation.ownerId = ownerParticipant;
        if (owner->id() != localUserId) conversation.isPrivate = true;
        conversation.invitorId = remote.id;
    };
    return prv_constructInbound(database, sender, steps, senderParticipant);
}

Conversation Conversation::constructInboundChannelChat(db::MasterDb& database, User const& sender,
                                                       std::string const& externalChannelId,
                                                       std::string const& externalId,
                                                       std::unique_ptr<Participant>* senderParticipant) {
    ORV_LOG(6) << className << ": Constructing inbound conversation";
    if (sender.id() == localUserId) throw not_found("Cannot construct inbound conversation for local user");
    InboundSteps steps;
    steps.find = [&](Conversation& conversation) {
        if (!Channel::isOwnedByLocalUser(database, externalChannelId))
            throw orv::db::db_error("Cannot construction inbound conversation when local user is not channel owner");
        ORV_LOG(6) << className << ": Looking for existing conversation by channelId=" << externalChannelId
                   << " user=" << sender;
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
        if (conversation.prv_readNext(executor)) return true;
        ORV_LOG(6) << className << ": No existing 1:1 channel chat found with " << sender
                   << " for channelId=" << externalChannelId << "; creating new one";
        return false;
    };
    steps.update = [&](Conversation& conversation) {
        ORV_LOG(6) << className << ": Found existing conversation for channelId=" << externalChannelId
                   << " user=" << sender;
        bool mustSave = false;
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
        return mustSave;
    };
    steps.create = [&](Conversation& conversation) {
        conversation.isPrivate = true;
        conversation.externalId = externalId;
        conversation.channelId = Channel::idForExternalId(database, externalChannelId);
        conversation.prv_insert();
        ORV_LOG(6) << className << ": Created new 1:1 chat with " << sender << " for channelId=" << externalChannelId;
    };
    steps.finish = ownedByRemote;
    return prv_constructInbound(database, sender, steps, senderParticipant);
}

}  // namespace pav::data
