#include "wmgroups/data/GroupInvitationData.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/utils/print.h"

#include <boost/algorithm/string/case_conv.hpp>

#include <ostream>

namespace tuq::data {

std::string InvitationStatus::toString(std::int32_t status) {
    static char const* const names[] = {"New",
                                        "InvitationAcceptedWaitingForConfirmation",
                                        "InvitationAcceptedWaitingForPasswordVerification",
                                        "FailedToJoinBadPassword",
                                        "FailedToJoinTooManyMembers",
                                        "FailedToJoinNoInvitation"};
    if (status >= 0 && status < static_cast<std::int32_t>(sizeof names / sizeof names[0])) return names[status];
    return std::to_string(status);
}

namespace {

std::string beforeLastTilde(std::string const& name) {
    std::string::size_type const at = name.rfind('~');
    return at == std::string::npos ? name : name.substr(0, at);
}

// A user/pin URI of the lower-cased PIN text; the empty URI when the text is no PIN.
utils::Uri userPinUri(std::string const& pinText) {
    try {
        return utils::Uri(boost::to_lower_copy(pinText));
    } catch (std::exception const&) {
        return utils::Uri();
    }
}

}  // namespace

GroupInvitationData::GroupInvitationData(std::string groupName_, std::string groupDescription_, std::string inviterPin_,
                                         std::uint16_t invitationId_, std::string inviterName_, std::string groupUri_,
                                         boost::optional<std::uint64_t> timeToLive_, std::uint16_t groupIconIndex_,
                                         Bytes sharedSecret_, std::string sharedSecretHint_, bool reinvite_,
                                         utils::Uri invitee_, std::uint64_t timestamp_, bool isUnread_,
                                         std::int32_t status_, bool isRejected_, bool isForRestore_, bool isLegacy_,
                                         std::uint32_t numTries_)
    : groupName(std::move(groupName_)),
      displayGroupName(beforeLastTilde(groupName)),
      groupDescription(std::move(groupDescription_)),
      inviterPin(std::move(inviterPin_)),
      invitationId(invitationId_),
      inviterName(std::move(inviterName_)),
      groupUri(std::move(groupUri_)),
      timeToLive(timeToLive_),
      groupIconIndex(groupIconIndex_),
      sharedSecret(std::move(sharedSecret_)),
      sharedSecretHint(std::move(sharedSecretHint_)),
      reinvite(reinvite_),
      invitee(std::move(invitee_)),
      timestamp(timestamp_),
      isUnread(isUnread_),
      status(status_),
      isRejected(isRejected_),
      isForRestore(isForRestore_),
      isLegacy(isLegacy_),
      numTries(numTries_),
      inviterUri(userPinUri(inviterPin)) {}

void appendSerializedInvite(bool encoded, GroupInvitationData::Bytes const& bytes, char const* tag, std::string& out) {
    if (!encoded) {
        ORV_LOG(2) << tag << "::getSerializedInvite() problem creating invitation Data";
        return;
    }
    out.append(bytes.begin(), bytes.end());
}

std::ostream& operator<<(std::ostream& out, GroupInvitationData const& invitation) {
    out << "GroupInvitation(id=" << invitation.invitationId;
    if (invitation.variantId) out << " variantId=" << invitation.variantId;
    out << " group=" << utils::escaped(invitation.groupName) << " inviter=" << invitation.inviterPin
        << " invitee=" << utils::escaped(invitation.invitee.getText()) << " timestamp=" << invitation.timestamp;
    if (invitation.timeToLive) out << " ttl=" << *invitation.timeToLive;
    return out << " status=" << InvitationStatus::toString(invitation.status) << ")";
}

}  // namespace tuq::data
