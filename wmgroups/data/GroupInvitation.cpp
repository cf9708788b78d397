#include "wmgroups/data/GroupInvitation.h"

#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/msg/tuqk/IncomingGroupMessage.h"
#include "wmgroups/utils/time.h"

#include <boost/algorithm/string/replace.hpp>

#include <ostream>

namespace tuq::data {

namespace {
char const st_tag[] = "TUQ::data::GroupInvitation";
}

std::string const GroupInvitation::listType = "groupInvitation";

std::shared_ptr<GroupInvitation> GroupInvitation::fromMessage(msg::tuqk::IncomingGroupMessage const& message,
                                                              utils::Uri const& invitee, std::uint64_t now) {
    msg::tuqk::IncomingInvitationMessage const* const received = message.invitation();
    if (!received) return nullptr;
    boost::optional<std::uint64_t> timeToLive;
    if (received->expiry) timeToLive = *received->expiry > now ? *received->expiry - now : 0;
    return std::make_shared<GroupInvitation>(
        GroupInvitationData(message.groupName, received->groupDescription, received->inviterPin.text(),
                            received->invitationId, received->inviterName, std::string(), timeToLive,
                            received->iconIndex, received->sharedSecret, received->sharedSecretHint, received->reinvite,
                            invitee, now, true, InvitationStatus::New, false, false, false, 0));
}

bool GroupInvitation::loadAll(database::DatabaseManager& database, std::vector<GroupInvitation>& out) {
    ORV_LOG(6) << st_tag << "::loadAll()";
    database::InvitationDatabase::Invitations rows;
    if (!database.getReceivedGroupInvitations(rows)) {
        ORV_LOG(2) << st_tag << "::loadAll() couldn't get all received Group invitations.";
        return false;
    }
    for (auto& row : rows) {
        if (!row) continue;
        if (row->isForRestore) {
            ORV_LOG(6) << st_tag << "::loadAll() GroupInvitation Id'" << row->invitationId
                       << "' is for Restore and is being removed from the list.";
            continue;
        }
        out.emplace_back(std::move(*row));
    }
    ORV_LOG(6) << st_tag << "::loadAll() Successfully loaded all groupInvitations.";
    return true;
}

void GroupInvitation::prv_appendSerialized(bool encoded, GroupInvitationData::Bytes const& bytes, std::string& out) {
    appendSerializedInvite(encoded, bytes, st_tag, out);
}

void GroupInvitation::writeJson(std::string& out) const {
    orv::json::Object object(out);
    object.addString("groupName", invitation.displayGroupName);
    object.addString("invitationId", std::to_string(invitation.invitationId));
    object.addString("securityQuestion", invitation.sharedSecretHint);
    object.addString("inviterUri", invitation.inviterUri.getText());
    object.addString("timestamp", utils::millisToSecondsText(invitation.timestamp));
    object.addString("inviterDisplayName", invitation.inviterName);
    object.addString("groupDescription", invitation.groupDescription);
    object.addString("inviteMessage",
                     boost::replace_all_copy(std::string("Invites you to %1%"), "%1%", invitation.displayGroupName));
    object.addBool("isUnread", invitation.isUnread);
    object.addString("state", InvitationStatus::toString(invitation.status));
}

std::ostream& operator<<(std::ostream& out, GroupInvitation const& received) { return out << received.invitation; }

}  // namespace tuq::data
