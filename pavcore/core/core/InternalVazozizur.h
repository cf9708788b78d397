// The core's "internal" object: other programs on the phone report calls with a contact and send a
// contact a text, one JSON message per write. One-way: nothing is ever answered.
#ifndef PAV_CORE_INTERNALVAZOZIZUR_H
#define PAV_CORE_INTERNALVAZOZIZUR_H

#include <string>
#include <vector>

namespace pav::core {

class ConversationManager;

class InternalVazozizur {
public:
    // Clients are accepted when their credentials carry this user or this group (the service's own).
    InternalVazozizur(ConversationManager& conversationManager, int user, int group);
    InternalVazozizur(InternalVazozizur const&) = delete;
    InternalVazozizur& operator=(InternalVazozizur const&) = delete;

    // One message from a client with these credentials (user id, then its group ids); a client of
    // another user and group is logged and ignored.
    void receive(std::string const& json, int clientUser, std::vector<int> const& clientGroups);
    // One message, handled completely; errors are logged, never thrown.
    void receive(std::string const& json);

private:
    ConversationManager& m_conversationManager;
    int const m_user;
    int const m_group;
};

}  // namespace pav::core

#endif
