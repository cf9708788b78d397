// One signed group sync message: group name, message-key header, signature and the inner messages.
#ifndef TUQ_MSG_TUQD_OUTGOINGGROUPSYNCMESSAGE_H
#define TUQ_MSG_TUQD_OUTGOINGGROUPSYNCMESSAGE_H

#include "wmgroups/database/MemberKey.h"
#include "wmgroups/msg/tuqd/OutgoingSyncMessages.h"

#include <memory>
#include <vector>

namespace tuq::msg::tuqd {

class OutgoingGroupSyncMessage : public OutgoingOuterMessage {
public:
    // The keys must outlive the message.
    OutgoingGroupSyncMessage(std::string groupName, std::vector<database::MemberKey> const& recipientKeys,
                             std::vector<std::uint8_t> const& signingKey);

    void add(std::unique_ptr<OutgoingInnerSyncMessage> message) { messages.push_back(std::move(message)); }
    // Raises serialization_error with no inner message or when the key header cannot be made.
    void serialize(utils::DataBuffer& buffer) const override;

    std::vector<std::unique_ptr<OutgoingInnerSyncMessage>> messages;
    std::string groupName;
    std::vector<database::MemberKey> const& recipientKeys;
    std::vector<std::uint8_t> const& signingKey;

private:
    void prv_writeEncryptedMessageKey(utils::DataBuffer& buffer) const;
};

}  // namespace tuq::msg::tuqd

#endif
