// One pending change of the contact list that the server must learn; a persistent queue with at
// most one request in flight (the head, smallest Id).
#ifndef PAV_DATA_CONTACTLISTREQUEST_H
#define PAV_DATA_CONTACTLISTREQUEST_H

#include "protocol/orv_im/InviteMethod.h"
#include "runtime/pin/Pin.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <string>

namespace pav::db {
class MasterDb;
}

namespace pav::data {

class ContactListRequest {
public:
    struct Type {
        enum type : std::int32_t {
            Add = 0,
            Update = 1,
            Move = 2,
            Remove = 3,
            RemoveOnce = 4,
            Restore = 5,
            Version = 6,
            TransactionLog = 7,
        };
    };

    // Builds and sends the server message of a request (the server link); the server's request
    // id, or none when nothing could be sent.
    class Sender {
    public:
        virtual ~Sender() = default;
        virtual boost::optional<std::int32_t> send(ContactListRequest const& request) = 0;
    };

    // Sends the head of the queue unless a request is in flight; true when one went out.
    static bool sendNext(db::MasterDb& database, Sender& sender);

    // The four contact operations need the caller's transaction.
    static void addAdd(db::MasterDb& database, std::int64_t contactId);
    static void addUpdate(db::MasterDb& database, std::int64_t contactId,
                          boost::optional<std::int64_t> const& oldRegistrationId);
    static void addMove(db::MasterDb& database, std::int64_t contactId);
    // Left out while an Add of the contact is still unsent (it goes with the contact row); after
    // a sent Add the Remove follows it, so the server does not keep the contact.
    static void addRemove(db::MasterDb& database, std::int64_t contactId);
    static void addRemoveOnce(db::MasterDb& database, std::string const& serverPin,
                              boost::optional<std::int64_t> const& registrationId, std::int32_t categoryId);
    static void addForCategory(db::MasterDb& database, std::int64_t categoryId, Type::type type);
    // Special requests go to the front of the queue.
    static bool addRestore(db::MasterDb& database);
    static bool addVersion(db::MasterDb& database);
    static bool addTransactionLog(db::MasterDb& database, std::int32_t version);

    // The head when in flight / when not.
    static boost::optional<ContactListRequest> loadFirst(db::MasterDb& database);
    static boost::optional<ContactListRequest> loadFirstUnsent(db::MasterDb& database);
    static bool isEmpty(db::MasterDb& database);
    static bool setRequestId(db::MasterDb& database, std::int64_t id, std::int32_t requestId);
    static bool clearRequestId(db::MasterDb& database, std::int32_t requestId);
    static bool removeByRequestId(db::MasterDb& database, std::int32_t requestId);
    static bool remove(db::MasterDb& database, std::int64_t id);
    static bool removeForContact(db::MasterDb& database, std::int64_t contactId, orv::pin::Pin const& pin);
    static bool removeAll(db::MasterDb& database);
    static void setInviteMethod(db::MasterDb& database, std::int64_t contactId,
                                orv::orv_im::InviteMethod::type inviteMethod);

    std::int64_t id = 0;
    boost::optional<std::int64_t> contactId;
    Type::type type = Type::Add;
    boost::optional<orv::pin::Pin> pin;
    boost::optional<std::string> serverPin;
    boost::optional<std::int64_t> registrationId;
    boost::optional<std::int64_t> oldRegistrationId;
    boost::optional<std::int64_t> categoryId;
    boost::optional<std::int32_t> requestId;
    boost::optional<std::int32_t> version;
    boost::optional<orv::orv_im::InviteMethod::type> inviteMethod;

private:
    static void prv_insert(db::MasterDb& database, std::int64_t contactId, Type::type type,
                           boost::optional<std::int64_t> const& oldRegistrationId);
    static bool prv_addSpecial(db::MasterDb& database, Type::type type, boost::optional<std::int32_t> const& version);
    static boost::optional<ContactListRequest> prv_loadHead(db::MasterDb& database, bool inFlight);
};

std::ostream& operator<<(std::ostream& out, ContactListRequest::Type::type type);
std::ostream& operator<<(std::ostream& out, ContactListRequest const& request);

}  // namespace pav::data

#endif
