// Typing indications of group chats: the own typing goes out as one unstored "IMT:" record to the
// other members; a member's record lists that member as typing in the chat until a cleanup timer
// fires 60 seconds after the member's last record, or the member's next chat message arrives.
#ifndef TUQ_CORE_TYPINGMANAGER_H
#define TUQ_CORE_TYPINGMANAGER_H

#include "runtime/pin/Pin.h"
#include "wmgroups/utils/TaskSchedule.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orv::io {
class AsyncLoop;
class TimerTask;
}  // namespace orv::io

namespace tuq::core {

class Core;
struct Profile;

class TypingManager {
public:
    // Puts a timer on the loop; tests fire the tasks themselves.
    using Schedule = utils::TaskSchedule;

    static std::string const st_cleanupTimerName;
    static constexpr unsigned st_cleanupSeconds = 60;

    TypingManager(orv::io::AsyncLoop& loop, Core& core, Profile& profile, Schedule schedule = Schedule());
    // Cancels the pending cleanup timers.
    ~TypingManager();
    TypingManager(TypingManager const&) = delete;
    TypingManager& operator=(TypingManager const&) = delete;

    bool handleStartTypingRequest(std::string const& conversationUri);
    void handleTypingStartedConversationUpdate(std::uint32_t groupId, orv::pin::Pin const& pin,
                                               std::string const& conversationTableName);
    void cleanupTypers(std::string const& conversationUri, orv::pin::Pin const& pin);
    std::vector<std::string> getStartedTypingUserList(std::uint32_t groupId, std::string const& conversationUri) const;

    std::size_t pendingTimers() const { return m_timers.size(); }

private:
    friend std::ostream& operator<<(std::ostream& out, TypingManager const& manager);
    using Key = std::pair<std::string, std::string>;

    void prv_armTimer(std::string const& conversationUri, orv::pin::Pin const& pin);

    Core& m_core;
    Profile& m_profile;
    Schedule m_schedule;
    // Conversation URI -> typer PIN text -> display name.
    std::map<std::string, std::map<std::string, std::string>> m_typing;
    // One cleanup timer per (conversation URI, PIN text).
    std::map<Key, boost::shared_ptr<orv::io::TimerTask>> m_timers;
};

std::ostream& operator<<(std::ostream& out, TypingManager const& manager);

}  // namespace tuq::core

#endif
