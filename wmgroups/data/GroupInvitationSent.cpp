#include "wmgroups/data/GroupInvitationSent.h"

#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/utils/str.h"
#include "wmgroups/utils/time.h"

#include <boost/algorithm/string/replace.hpp>

#include <ostream>

namespace tuq::data {

namespace {
char const st_tag[] = "TUQ::data::GroupInvitationSent";
}

std::string const GroupInvitationSent::listType = "groupInvitationSent";

bool GroupInvitationSent::loadAll(database::DatabaseManager& database, std::vector<GroupInvitationSent>& out) {
    ORV_LOG(6) << st_tag << "::loadAll()";
    database::InvitationDatabase::Invitations rows;
    if (!database.getSentInvitationRecords(rows, boost::none)) {
        ORV_LOG(2) << st_tag << "::loadAll() couldn't get all sent Group invitations.";
        return false;
    }
    for (auto& row : rows) {
        if (!row) continue;
        if (row->isForRestore || !row->timeToLive) {
            ORV_LOG(6) << st_tag << "::loadAll() GroupInvitationSent Id'" << row->invitationId
                       << "' is for Restore or is a QRCode and is being removed from the list.";
            continue;
        }
        out.emplace_back(std::move(*row));
    }
    ORV_LOG(6) << st_tag << "::loadAll() Successfully loaded all groupInvitationSents.";
    return true;
}

void GroupInvitationSent::prv_appendSerialized(bool encoded, GroupInvitationData::Bytes const& bytes,
                                               std::string& out) {
    appendSerializedInvite(encoded, bytes, st_tag, out);
}

void GroupInvitationSent::writeJson(std::string& out) const {
    orv::json::Object object(out);
    object.addString(utils::str::groupUri, invitation.groupUri);
    object.addString(utils::str::invitationId, std::to_string(invitation.invitationId));
    std::string const invitee = invitation.invitee.getText();
    if (invitee.empty())
        object.addNull(utils::str::invitee);
    else
        object.addString(utils::str::invitee, invitee);
    object.addString(utils::str::timestamp, utils::millisToSecondsText(invitation.timestamp));
    object.addString(utils::str::inviteMessage,
                     boost::replace_all_copy(
                         std::string("Invites you to %1%"), "%1%",
                         invitation.displayGroupName.empty() ? invitation.groupName : invitation.displayGroupName));
    object.addBool(utils::str::invitationRejectedByInvitee, invitation.isRejected);
}

std::ostream& operator<<(std::ostream& out, GroupInvitationSent const& sent) {
    return out << st_tag << "\n Group uri: " << sent.invitation.groupUri
               << "\n Invitation id: " << sent.invitation.invitationId
               << "\n Invitee: " << sent.invitation.invitee.getText() << "\n Timestamp: " << sent.invitation.timestamp;
}

}  // namespace tuq::data
