// An invitation this phone received and has not finished (list "groupInvitation").
#ifndef TUQ_DATA_GROUPINVITATION_H
#define TUQ_DATA_GROUPINVITATION_H

#include "wmgroups/data/GroupInvitationData.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace tuq::database {
class DatabaseManager;
}
namespace tuq::msg::tuqk {
class IncomingGroupMessage;
}

namespace tuq::data {

class GroupInvitation {
public:
    explicit GroupInvitation(GroupInvitationData invitation_) : invitation(std::move(invitation_)) {}

    static std::string const listType;

    // The row of a received invitation message: status New, unread, stamped now; the time to live
    // is what remains of the message's expiry. None when the message holds no invitation.
    static std::shared_ptr<GroupInvitation> fromMessage(msg::tuqk::IncomingGroupMessage const& message,
                                                        utils::Uri const& invitee, std::uint64_t now);
    // The received invitations, without those made for a restore.
    static bool loadAll(database::DatabaseManager& database, std::vector<GroupInvitation>& out);
    // Appends the invitation as it is sent; nothing when it cannot be encoded.
    template <typename InvitationManager>
    void getSerializedInvite(InvitationManager& manager, std::string& out) const {
        GroupInvitationData::Bytes bytes;
        bool const encoded = manager.createOutgoingInvitationData(invitation, bytes);
        prv_appendSerialized(encoded, bytes, out);
    }
    void writeJson(std::string& out) const;

    GroupInvitationData invitation;

private:
    static void prv_appendSerialized(bool encoded, GroupInvitationData::Bytes const& bytes, std::string& out);
};

std::ostream& operator<<(std::ostream& out, GroupInvitation const& received);

}  // namespace tuq::data

#endif
