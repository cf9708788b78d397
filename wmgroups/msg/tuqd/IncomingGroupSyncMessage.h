// A received group sync message: checked against the sender's verification key, then parsed into
// its inner messages.
#ifndef TUQ_MSG_TUQD_INCOMINGGROUPSYNCMESSAGE_H
#define TUQ_MSG_TUQD_INCOMINGGROUPSYNCMESSAGE_H

#include "wmgroups/database/MemberKey.h"
#include "wmgroups/msg/Message.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tuq::msg::tuqd {

class IncomingGroupSyncMessage : public IncomingMessage {
public:
    // Empty for a malformed datagram, and for one that is not signed by the sender's member key
    // (senderKey null: the sender has none); the latter also calls reportInvalid. The records are
    // stamped received at receivedAt (milliseconds since 1970).
    static std::shared_ptr<IncomingGroupSyncMessage> createInstance(MessageContext& context,
                                                                    database::MemberKey const* senderKey,
                                                                    std::uint64_t receivedAt,
                                                                    std::function<void()> const& reportInvalid = {});

    std::string groupName;
    std::vector<std::shared_ptr<IncomingMessage>> messages;
    std::string sender;

private:
    IncomingGroupSyncMessage() = default;
    void prv_parse(utils::DataBuffer& buffer, database::MemberKey const* senderKey);
    void readMessageSignature(utils::DataBuffer& buffer, database::MemberKey const* senderKey);
    void prv_readInnerMessages(utils::DataBuffer& buffer);
    std::shared_ptr<IncomingMessage> prv_readSyncBody(utils::DataBuffer& buffer, std::uint32_t length);
    std::shared_ptr<IncomingMessage> prv_readRecordBody(utils::DataBuffer& buffer, std::uint32_t end);

    bool m_verified = false;
    std::uint64_t m_receivedAt = 0;
};

}  // namespace tuq::msg::tuqd

#endif
