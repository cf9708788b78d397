// What the debug commands ask of the group, chat and picture managers: one narrow seam, so the
// commands can be driven before every manager is part of the service and faked in tests.
#ifndef TUQ_DEVICE_DEBUGTARGETS_H
#define TUQ_DEVICE_DEBUGTARGETS_H

#include "runtime/pin/Pin.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tuq::data {
class Contact;
class Group;
}  // namespace tuq::data

namespace tuq::device {

class DebugTargets {
public:
    struct Message {
        std::uint64_t timestamp = 0;
        orv::pin::Pin sender;
        std::string text;
        bool incoming = false;
    };
    // (chat name, chat URI)
    using Conversation = std::pair<std::string, std::string>;

    virtual ~DebugTargets() = default;

    // Groups: none when there is no such group.
    virtual std::unique_ptr<data::Group> getGroup(std::uint32_t groupId) = 0;
    virtual bool isAdmin(data::Group const& group) = 0;
    virtual bool allowNonAdminToInvite(data::Group const& group) = 0;
    // Non-administrators may invite, default icon, chats shown in the message application.
    virtual std::unique_ptr<data::Group> createGroup(std::string const& name, std::string const& description) = 0;
    // With the notice to the members.
    virtual bool deleteGroup(data::Group const& group) = 0;
    // Without administrator rights.
    virtual bool addGroupMember(data::Group const& group, data::Contact const& contact) = 0;

    // Chats of a group; an empty list for a group without chats or a missing group.
    virtual std::vector<Conversation> listConversations(std::uint32_t groupId) = 0;
    virtual void startConversation(std::string const& groupUri, std::string const& name) = 0;
    virtual bool hasConversation(std::uint32_t groupId, std::string const& name) = 0;
    virtual void setKeepMessagesFor(std::uint32_t groupId, std::string const& name, std::uint32_t keepFor) = 0;
    virtual std::vector<Message> listMessages(std::uint32_t groupId, std::string const& name) = 0;
    // Stored in the chat's table only, not sent to the members.
    virtual bool storeMessage(std::uint32_t groupId, std::string const& name, Message const& message) = 0;

    // No separate thumbnail and no share-status id; true when a picture was made.
    virtual bool sharePicture(std::string const& path, std::string const& caption, data::Group const& group) = 0;
};

}  // namespace tuq::device

#endif
