// The debug commands' targets over the root component. Groups, administrators and settings are read
// from the groups database; the group, chat and picture managers are reached through the core,
// whose accessors raise while a manager is not part of the service.
#ifndef TUQ_DEVICE_COREDEBUGTARGETS_H
#define TUQ_DEVICE_COREDEBUGTARGETS_H

#include "wmgroups/device/DebugTargets.h"

namespace tuq::core {
class Core;
}

namespace tuq::device {

class CoreDebugTargets final : public DebugTargets {
public:
    explicit CoreDebugTargets(core::Core& core) : m_core(core) {}

    std::unique_ptr<data::Group> getGroup(std::uint32_t groupId) override;
    bool isAdmin(data::Group const& group) override;
    bool allowNonAdminToInvite(data::Group const& group) override;
    std::unique_ptr<data::Group> createGroup(std::string const& name, std::string const& description) override;
    bool deleteGroup(data::Group const& group) override;
    bool addGroupMember(data::Group const& group, data::Contact const& contact) override;
    std::vector<Conversation> listConversations(std::uint32_t groupId) override;
    void startConversation(std::string const& groupUri, std::string const& name) override;
    bool hasConversation(std::uint32_t groupId, std::string const& name) override;
    void setKeepMessagesFor(std::uint32_t groupId, std::string const& name, std::uint32_t keepFor) override;
    std::vector<Message> listMessages(std::uint32_t groupId, std::string const& name) override;
    bool storeMessage(std::uint32_t groupId, std::string const& name, Message const& message) override;
    bool sharePicture(std::string const& path, std::string const& caption, data::Group const& group) override;

private:
    bool prv_hasAdminRecord(data::Group const& group, std::string const& key);

    core::Core& m_core;
};

}  // namespace tuq::device

#endif
