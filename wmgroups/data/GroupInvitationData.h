// One invitation, received or sent: a row of table GroupInvitations.
#ifndef TUQ_DATA_GROUPINVITATIONDATA_H
#define TUQ_DATA_GROUPINVITATIONDATA_H

#include "wmgroups/crypto/PublicPrivateKeyPair.h"
#include "wmgroups/utils/Uri.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace tuq::data {

namespace InvitationStatus {
enum type : std::int32_t {
    New = 0,
    InvitationAcceptedWaitingForConfirmation = 1,
    InvitationAcceptedWaitingForPasswordVerification = 2,
    FailedToJoinBadPassword = 3,
    FailedToJoinTooManyMembers = 4,
    FailedToJoinNoInvitation = 5,
};
// The name, or the decimal number for any other value.
std::string toString(std::int32_t status);
}  // namespace InvitationStatus

class GroupInvitationData {
public:
    using Bytes = std::vector<std::uint8_t>;
    using KeyPair = std::shared_ptr<crypto::PublicPrivateKeyPair>;

    GroupInvitationData(std::string groupName, std::string groupDescription, std::string inviterPin,
                        std::uint16_t invitationId, std::string inviterName, std::string groupUri,
                        boost::optional<std::uint64_t> timeToLive, std::uint16_t groupIconIndex, Bytes sharedSecret,
                        std::string sharedSecretHint, bool reinvite, utils::Uri invitee, std::uint64_t timestamp,
                        bool isUnread, std::int32_t status, bool isRejected, bool isForRestore, bool isLegacy,
                        std::uint32_t numTries);

    std::string groupName;
    // groupName up to its last "~".
    std::string displayGroupName;
    std::string groupDescription;
    std::string inviterPin;
    std::uint16_t invitationId;
    std::string inviterName;
    std::string groupUri;
    boost::optional<std::uint64_t> timeToLive;
    std::uint16_t groupIconIndex;
    Bytes sharedSecret;
    std::string sharedSecretHint;
    bool reinvite;
    Bytes remotePasswordPublicKey;
    Bytes remoteSigningPublicKey;
    Bytes remoteEncryptionPublicKey;
    Bytes remoteKeyConfirmation;
    std::int64_t nonce = 0;
    KeyPair localSpekeKeys;
    KeyPair localLegacySpekeKeys;
    KeyPair localEncryptionKeys;
    KeyPair localVerifyingKeys;
    utils::Uri invitee;
    std::uint64_t timestamp;
    bool isUnread;
    std::int32_t status;
    bool isRejected;
    bool isForRestore;
    bool isLegacy;
    std::uint32_t numTries;
    utils::Uri inviterUri;
    std::uint16_t variantId = 0;
};

// Appends the invitation as the invitation manager encoded it for sending; when it could not be
// encoded, logs under the tag and appends nothing.
void appendSerializedInvite(bool encoded, GroupInvitationData::Bytes const& bytes, char const* tag, std::string& out);

// Ids, names and state only: secrets and keys never reach a log line.
std::ostream& operator<<(std::ostream& out, GroupInvitationData const& invitation);

}  // namespace tuq::data

#endif
