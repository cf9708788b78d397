// The group invitations, received and sent, in table GroupInvitations. A row whose InviterPin is the
// own PIN is one this phone sent. Database errors propagate to the database manager.
#ifndef TUQ_DATABASE_INVITATIONDATABASE_H
#define TUQ_DATABASE_INVITATIONDATABASE_H

#include "runtime/io/Clock.h"
#include "wmgroups/data/GroupInvitationData.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::db {
class Database;
class Executor;
}  // namespace orv::db

namespace tuq::database {

class InvitationDatabase {
public:
    using Random = std::function<std::uint32_t()>;
    using Invitation = std::unique_ptr<data::GroupInvitationData>;
    using Invitations = std::vector<Invitation>;

    // The clock outlives the database; random defaults to the service's shared generator.
    InvitationDatabase(std::string ownPin, orv::db::Database& database, orv::io::Clock const& clock,
                       Random random = Random());

    void addGroupInvitation(data::GroupInvitationData const& invitation);
    // Raises db_error "Cannot find invitation" when no row has the invitation's id.
    void updateGroupInvitation(data::GroupInvitationData const& invitation);
    void updateGroupInvitationNumberOfTries(data::GroupInvitationData const& invitation);
    void deleteGroupInvitation(std::uint16_t invitationId);
    // The invitations this phone sent for the group.
    void deleteGroupInvitations(std::string const& groupUri);
    void deleteExpiredInvitations(std::uint64_t now);
    bool hasUnreadInvitations(boost::optional<std::string> const& groupUri);
    Invitation getGroupByInvitationId(std::uint16_t invitationId);
    Invitation getGroupInvitationByGroupName(std::string const& groupName, bool restoreOnly);
    Invitation getGroupInvitationSentByParentId(std::uint16_t parentId, std::string const& invitee);
    // Both leave out expired invitations and then purge every expired row.
    void getReceivedGroupInvitations(Invitations& out);
    void getSentGroupInvitations(Invitations& out, boost::optional<std::string> const& groupUri);
    // 2 to 65535, never held by a row: id 1 would read back as a variant's marker.
    std::uint16_t generateInvitationId();

private:
    Invitation prv_readGroupInvitation(orv::db::Executor& executor);
    void prv_list(char const* operation, std::string const& sql, Invitations& out,
                  boost::optional<std::string> const& groupUri);

    std::string m_ownPin;
    orv::db::Database& m_database;
    orv::io::Clock const& m_clock;
    Random m_random;
};

}  // namespace tuq::database

#endif
