// One contact invitation, sent or received (list "pendingContact").
#ifndef PAV_DATA_INVITATION_H
#define PAV_DATA_INVITATION_H

#include "pavcore/core/data/InvitationUpdate.h"
#include "pavcore/core/data/ListContext.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/User.h"
#include "protocol/orv_im/InviteMethod.h"
#include "runtime/pin/Pin.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <functional>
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

class Invitation {
public:
    struct Direction {
        enum type : std::int32_t { Outbound = 0, Inbound = 1 };
    };
    using Status = InvitationStatus;
    // The response code of the invitation messages; not stored.
    struct Response {
        enum type : std::int32_t { New = 1, Accept = 2, Reject = 5, IncorrectAnswer = 6, Delete = 8 };
    };
    using Method = orv::orv_im::InviteMethod;
    using Update = InvitationUpdate;

    static std::string const listType;
    static std::size_t const maxGreetingCharacters = 2000;
    static std::size_t const maxSecurityQuestionCharacters = 63;

    Invitation(Invitation&&) = default;

    static Invitation loadById(db::MasterDb& database, std::int64_t id);
    static Invitation loadOutboundByCookie(db::MasterDb& database, std::int32_t cookie);
    static Invitation loadByEmail(db::MasterDb& database, std::string const& remoteAddress, std::int32_t cookie);
    static Invitation loadByPin(db::MasterDb& database, orv::pin::Pin const& pin, std::int32_t cookie);
    static Invitation loadOutboundByNfcCookie(db::MasterDb& database, std::int32_t cookie);
    static bool loadAll(ListContext const& context, std::vector<std::unique_ptr<Invitation>>& invitations);
    static bool loadAllByEmail(db::MasterDb& database, std::string const& remoteAddress, Direction::type direction,
                               std::vector<std::unique_ptr<Invitation>>& invitations);
    static bool loadAllByPin(db::MasterDb& database, orv::pin::Pin const& pin, Direction::type direction,
                             std::vector<std::unique_ptr<Invitation>>& invitations);
    static bool hasAcceptedInboundNfcFrom(db::MasterDb& database, orv::pin::Pin const& pin);
    static bool existsForWmidEcoId(db::MasterDb& database, std::string const& ecoId);
    static bool maxContactsReached(db::MasterDb& database);

    static Invitation createInboundEmail(db::MasterDb& database, std::string const& remoteAddress,
                                         std::uint32_t localAccountId, std::int32_t cookie, std::string const& subject,
                                         std::string const& greeting, std::string const& displayName,
                                         boost::optional<std::int64_t> const& registrationId,
                                         boost::optional<std::uint32_t> const& clientVersion,
                                         std::string const& securityQuestion, std::string const& remotePublicKey,
                                         Status::type status);
    static Invitation createOutboundEmail(db::MasterDb& database, std::string const& remoteAddress,
                                          std::uint32_t localAccountId, std::string const& localAddress,
                                          std::int32_t cookie, std::string const& subject, std::string const& greeting,
                                          std::string const& securityQuestion, std::string const& localPublicKey,
                                          std::string const& localPrivateKey,
                                          boost::optional<std::int64_t> const& categoryId, std::string const& nickname);
    static Invitation createInboundPin(db::MasterDb& database, orv::pin::Pin const& pin, std::int32_t cookie,
                                       std::string const& greeting, std::string const& displayName,
                                       boost::optional<std::int64_t> const& registrationId,
                                       boost::optional<std::uint32_t> const& clientVersion,
                                       std::string const& securityQuestion, std::string const& remotePublicKey,
                                       Method::type method, Status::type status);
    static Invitation createOutboundPin(db::MasterDb& database, orv::pin::Pin const& pin, std::int32_t cookie,
                                        std::string const& greeting, std::string const& securityQuestion,
                                        std::string const& localPublicKey, std::string const& localPrivateKey,
                                        boost::optional<std::int64_t> const& categoryId, std::string const& nickname);
    static Invitation createOutboundWmidEcoId(db::MasterDb& database, std::string const& wmidEcoId, std::int32_t cookie,
                                              std::string const& greeting, std::string const& securityQuestion,
                                              std::string const& localPublicKey, std::string const& localPrivateKey,
                                              boost::optional<std::int64_t> const& categoryId,
                                              std::string const& nickname);
    static Invitation createOutboundPinForUser(db::MasterDb& database, std::int64_t userId, orv::pin::Pin const& pin,
                                               std::int32_t cookie, std::string const& greeting,
                                               std::string const& securityQuestion, std::string const& localPublicKey,
                                               std::string const& localPrivateKey,
                                               boost::optional<std::string> const& wmidEcoId,
                                               boost::optional<std::int64_t> const& categoryId);
    static Invitation createOutboundNfc(db::MasterDb& database, std::int32_t cookie, std::string const& localPublicKey,
                                        std::string const& localPrivateKey);

    static bool setStatus(db::MasterDb& database, std::int64_t id, Status::type status);
    static bool setKeys(db::MasterDb& database, std::int64_t id, std::string const& localPublicKey,
                        std::string const& encryptionKey, boost::optional<std::int64_t> const& categoryId);
    static void updateProfileByPin(db::MasterDb& database, orv::pin::Pin const& pin,
                                   boost::optional<std::string> const& personalMessage,
                                   boost::optional<std::int64_t> const& pcid,
                                   boost::optional<std::string> const& statusMessage, boost::optional<bool> const& busy,
                                   boost::optional<std::string> const& avatarHash);
    static bool applyListChange(ListContext const& context, orv::json::parser::Object const& element);
    static bool remove(db::MasterDb& database, std::int64_t id, boost::optional<RemovedUri>& removed);
    static bool removeCached(db::MasterDb& database);

    // For notifications: display name, else remote address, else PIN.
    std::string displayAddress() const;
    void writeJson(orv::json::Object& element) const;

    User const& user() const { return *m_user; }
    db::MasterDb& database() const { return *m_database; }

    std::int64_t id = 0;
    boost::optional<orv::pin::Pin> pin;
    boost::optional<std::string> remoteEmailAddress;
    boost::optional<std::uint32_t> localAccountId;
    boost::optional<std::string> localEmailAddress;
    boost::optional<std::string> wmidEcoId;
    std::int32_t cookie = 0;
    Direction::type direction = Direction::Outbound;
    Status::type status = Status::New;
    Method::type inviteMethod = Method::Pin;
    std::string subject;
    std::string greeting;
    std::uint32_t timestamp = 0;
    std::string displayName;
    boost::optional<std::string> personalMessage;
    boost::optional<std::int64_t> personalMessagePcid;
    boost::optional<std::string> statusMessage;
    boost::optional<bool> isStatusBusy;
    boost::optional<std::string> avatarHash;
    std::string securityQuestion;
    boost::optional<std::int64_t> registrationId;
    boost::optional<std::uint32_t> clientVersion;
    boost::optional<std::string> localPublicKey;
    boost::optional<std::string> localPrivateKey;
    boost::optional<std::string> remotePublicKey;
    boost::optional<std::string> encryptionKey;
    boost::optional<std::int64_t> categoryId;
    bool read = false;

private:
    explicit Invitation(db::MasterDb& database);
    void prv_readRow(orv::db::Executor& row);
    static Invitation prv_loadWhere(db::MasterDb& database, std::string const& where,
                                    std::function<void(orv::db::Executor&)> const& bind, std::string const& notFound);
    static bool prv_loadAll(db::MasterDb& database, std::string const& where,
                            std::function<void(orv::db::Executor&)> const& bind,
                            std::vector<std::unique_ptr<Invitation>>& invitations);
    // Fills the common fields of a new invitation.
    static Invitation prv_new(db::MasterDb& database, Direction::type direction, Status::type status,
                              Method::type method, std::int32_t cookie, std::string const& greeting,
                              std::string const& securityQuestion, boost::optional<std::int64_t> const& categoryId);
    // An outbound invitation with the local key pair.
    static Invitation prv_newOutbound(db::MasterDb& database, Status::type status, Method::type method,
                                      std::int32_t cookie, std::string const& greeting,
                                      std::string const& securityQuestion, std::string const& localPublicKey,
                                      std::string const& localPrivateKey,
                                      boost::optional<std::int64_t> const& categoryId);
    // An inbound invitation with what the inviter tells of itself.
    static Invitation prv_newInbound(db::MasterDb& database, Status::type status, Method::type method,
                                     std::int32_t cookie, std::string const& greeting,
                                     std::string const& securityQuestion, std::string const& displayName,
                                     boost::optional<std::int64_t> const& registrationId,
                                     boost::optional<std::uint32_t> const& clientVersion,
                                     std::string const& remotePublicKey);
    // Finds or creates the user, checks the contact limit and inserts the row.
    void prv_store(User::Fields const* fields, boost::optional<std::int64_t> const& userId);
    // prv_store for the user the fields find, named by the local user (outbound) or by itself (inbound).
    void prv_storeNamed(User::Fields fields, std::string const& name);

    db::MasterDb* m_database;
    std::unique_ptr<User> m_user;
};

std::ostream& operator<<(std::ostream& out, Invitation::Direction::type direction);
std::ostream& operator<<(std::ostream& out, Invitation::Response::type response);
std::ostream& operator<<(std::ostream& out, Invitation const& invitation);

}  // namespace pav::data

#endif
