// A one-to-one chat, conference or channel chat.
#ifndef PAV_DATA_CONVERSATION_H
#define PAV_DATA_CONVERSATION_H

#include "pavcore/core/data/ListContext.h"
#include "pavcore/core/data/Uri.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace orv::db {
class Executor;
}
namespace orv::json {
class Object;
}
namespace orv::json::parser {
class Object;
}
namespace pav::db {
class MasterDb;
}

namespace pav::data {

class Participant;
class User;
struct RemovedUri;

class Conversation {
public:
    struct ChatType {
        enum type : std::int32_t { Contact = 0, Channel = 1 };
    };
    using List = std::vector<std::unique_ptr<Conversation>>;

    static std::string const listType;
    static std::string const uriKey;
    static std::size_t const maxSubjectCharacters = 36;
    // Prepared once by the master database.
    static char const* const sqlLookupByExternalId;
    static char const* const sqlLookupByUriId;
    static char const* const sqlLookupById;
    static char const* const sqlLookupContactChatByUser;
    static char const* const sqlLookupChannelChatByUser;
    static char const* const sqlLookupByUserNotHidden;
    static char const* const sqlIsUserContact;
    static char const* const sqlIsUserChannelOwner;
    static char const* const sqlIsFromContact;
    static char const* const sqlIsChatWithAnother;
    static char const* const sqlEnforceMax;
    static char const* const sqlLoadAll;
    static char const* const sqlSave;
    static char const* const sqlGetCounts;

    // Lookups; not_found when nothing matches.
    static Conversation lookupById(db::MasterDb& database, std::int64_t id);
    static Conversation lookupByExternalId(db::MasterDb& database, std::string const& externalId);
    // A Conversation Uri, or a User Uri naming the visible one-to-one chat with that user.
    static Conversation lookupByUri(db::MasterDb& database, Uri const& uri);
    // Hidden rows too: they come back with an empty uri and an empty external id.
    static Conversation lookupOneToOne(db::MasterDb& database, User const& user);
    static Conversation lookupByJson(ListContext const& context, orv::json::parser::Object const& request);
    static bool existsByExternalId(db::MasterDb& database, std::string const& externalId);
    static bool isConferenceUri(db::MasterDb& database, Uri const& uri);
    static bool loadAll(ListContext const& context, List& conversations);
    // Deletes every message; false (and nothing cleared) when one conversation cannot be cleared.
    static bool clearAllHistory(db::MasterDb& database, List& conversations);
    static bool remove(db::MasterDb& database, std::int64_t id, std::vector<RemovedUri>& removedUsers);
    static bool hide(db::MasterDb& database, std::int64_t id);
    static void removeHidden(db::MasterDb& database);
    static bool applyJsonChange(ListContext const& context, orv::json::parser::Object const& request);

    // Finding or creating the conversation of a chat; each makes the local user and the remote
    // party active participants and hands the remote party's participant to the caller.
    static Conversation openOneToOne(db::MasterDb& database, User const& remoteParty, ChatType::type chatType,
                                     boost::optional<Uri> const& uri = boost::none,
                                     std::unique_ptr<Participant>* remoteParticipant = nullptr,
                                     boost::optional<Uri>* replacedUri = nullptr);
    static Conversation createConference(db::MasterDb& database, Uri const& uri);
    static Conversation constructInbound(db::MasterDb& database, User const& sender,
                                         boost::optional<std::string> const& externalId = boost::none,
                                         boost::optional<std::string> const& subject = boost::none,
                                         std::unique_ptr<Participant>* senderParticipant = nullptr);
    static Conversation constructInboundConference(db::MasterDb& database, User const& sender,
                                                   std::string const& externalId, User const* owner = nullptr,
                                                   std::unique_ptr<Participant>* senderParticipant = nullptr);
    static Conversation constructInboundChannelChat(db::MasterDb& database, User const& sender,
                                                    std::string const& externalChannelId, std::string const& externalId,
                                                    std::unique_ptr<Participant>* senderParticipant = nullptr);
    // Throws orv::db::db_error "Max conversations limit reached".
    static void enforceMax(db::MasterDb& database);
    // count letters a..z, or A..Z when upper.
    static std::string randomId(bool upper, std::size_t count = 8);

    explicit Conversation(db::MasterDb& database);

    void save();
    void setPublic();
    void setConference();
    bool clearHistory();
    void markSubjectClean();
    void updateSubjectFromRemote(std::string const& subject);

    void writeJson(orv::json::Object& element) const;
    void writeChangeJson(orv::json::Object& element) const;

    db::MasterDb& database;
    std::int64_t id = 0;
    boost::optional<Uri> uri;
    boost::optional<std::string> externalId;
    boost::optional<std::int64_t> channelId;
    bool isNew = false;
    bool subjectChanged = false;
    bool conferenceChanged = false;
    bool unhidden = false;
    boost::optional<std::int64_t> ownerId;
    bool isPrivate = false;
    bool initialClosed = false;
    boost::optional<std::int64_t> invitorId;
    std::string subject;
    bool isSubjectDirty = false;
    bool isConference = false;
    std::uint64_t messageCount = 0;
    std::uint64_t messageOrdinal = 0;
    std::uint32_t timestamp = 0;
    bool participantsChanged = false;
    bool countsChanged = false;

private:
    struct InboundSteps;

    static Conversation prv_constructInbound(db::MasterDb& database, User const& sender, InboundSteps const& steps,
                                             std::unique_ptr<Participant>* senderParticipant);
    void prv_readRow(orv::db::Executor& row);
    // Reads the executor's next row into this; false when there is none.
    bool prv_readNext(orv::db::Executor& executor);
    void prv_requireIdentities() const;
    void prv_insert();
    void prv_writeParticipants(orv::json::Object& element) const;
    void prv_writeCounts(orv::json::Object& element) const;
};

std::ostream& operator<<(std::ostream& out, Conversation const& conversation);
std::ostream& operator<<(std::ostream& out, Conversation::ChatType::type type);

}  // namespace pav::data

#endif
