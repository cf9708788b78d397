// An invitation the user sent that is still open (list "groupInvitationSent").
#ifndef TUQ_DATA_GROUPINVITATIONSENT_H
#define TUQ_DATA_GROUPINVITATIONSENT_H

#include "wmgroups/data/GroupInvitationData.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace tuq::database {
class DatabaseManager;
}

namespace tuq::data {

class GroupInvitationSent {
public:
    explicit GroupInvitationSent(GroupInvitationData invitation_) : invitation(std::move(invitation_)) {}

    static std::string const listType;
    // The open sent invitations, without those for a restore and those without time to live (QR codes).
    static bool loadAll(database::DatabaseManager& database, std::vector<GroupInvitationSent>& out);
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

std::ostream& operator<<(std::ostream& out, GroupInvitationSent const& sent);

}  // namespace tuq::data

#endif
