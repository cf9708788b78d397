// One message of a group chat (list "groupMessage"), stored as a record of the chat's "IM:" table
// keyed by the hexadecimal creation time, "/" and the author's PIN.
#ifndef TUQ_DATA_GROUPMESSAGE_H
#define TUQ_DATA_GROUPMESSAGE_H

#include "runtime/pin/Pin.h"
#include "wmgroups/database/Record.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tuq::data {

class GroupMessage {
public:
    static std::string const listType;

    GroupMessage(std::uint64_t timestamp, std::string message, bool incoming, orv::pin::Pin senderPin);

    // Lower-case hexadecimal time without leading zeros, "/", the author's PIN.
    std::string messageId() const;
    // Raises utils::data_error "GroupMessage bad record value type" or "GroupMessage bad record".
    static GroupMessage fromRecord(bool incoming, database::Record const& record);
    database::Record toRecord() const;

    // The messages of the conversation the list id names ("tuqpim://conversation/<group>-<name>").
    template <typename ChatManager>
    static bool loadAll(ChatManager& chats, boost::optional<std::string> const& listId,
                        std::vector<std::unique_ptr<GroupMessage>>& out) {
        std::uint32_t groupId = 0;
        std::string conversation;
        if (!parseListId(listId, groupId, conversation)) return false;
        return chats.loadMessagesForConversation(groupId, conversation, out);
    }
    // The group id and conversation name of a messages list id; false (logged) when it names none.
    static bool parseListId(boost::optional<std::string> const& listId, std::uint32_t& groupId,
                            std::string& conversation);

    void writeJson(std::string& out) const;

    std::uint64_t timestamp;
    std::string message;
    bool incoming;
    orv::pin::Pin senderPin;
    // Who the UI is told sent it, when that is not senderPin: the user's own PIN for a text the
    // user wrote on a phone the account moved from.
    boost::optional<orv::pin::Pin> shownSender;
    // An own message that reached every member it was sent to; the UI shows own messages as
    // "Delivered" or "Sent" by it.
    bool delivered = false;
};

}  // namespace tuq::data

#endif
