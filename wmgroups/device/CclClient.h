// The usage-metrics client of the groups service: every usage event is one "tuqEvent" with 23 keys,
// and a wipe is the custom event "wipe". Events carry no free text and no PIN: those keys go empty.
#ifndef TUQ_DEVICE_CCLCLIENT_H
#define TUQ_DEVICE_CCLCLIENT_H

#include "runtime/ccl/Client.h"
#include "runtime/io/Clock.h"
#include "wmgroups/metrics/Emitter.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tuq::device {

class CclClient final : public metrics::Emitter {
public:
    // The display name of a group, empty when there is none.
    using GroupNameLookup = std::function<std::string(std::uint32_t groupId)>;

    // The clock stamps the events and outlives the client.
    CclClient(std::string const& name, std::string const& version, GroupNameLookup lookup, orv::io::Clock const& clock);

    void emitWipeEvent(WipeReason::type reason) override;
    void emitCalendarEvent(TuqEvent::type kind, Pin const& sender, std::uint32_t groupId, std::string const& summary,
                           std::string const& location, Text const& notes) override;
    void emitChatEvent(TuqEvent::type kind, Pin const& sender, std::uint32_t groupId, std::string const& chatName,
                       Text const& message) override;
    void emitChatEvent(TuqEvent::type kind, Pin const& sender, std::string const& groupName,
                       std::string const& chatName, Text const& message) override;
    void emitContactEvent(TuqEvent::type kind, Pin const& sender, std::string const& contactName,
                          Text const& avatarFile) override;
    void emitGroupEvent(TuqEvent::type kind, Pin const& sender, std::uint32_t groupId, std::string const& description,
                        std::string const& iconFile) override;
    void emitGroupEvent(TuqEvent::type kind, Pin const& sender, std::string const& groupName,
                        std::string const& description, std::string const& iconFile) override;
    void emitInviteEvent(TuqEvent::type kind, Pin const& sender, std::string const& receiver,
                         std::string const& groupName, std::string const& description,
                         std::string const& message) override;
    void emitListEvent(TuqEvent::type kind, Pin const& sender, std::uint32_t groupId, std::string const& listTitle,
                       Text const& comment) override;
    void emitListEvent(TuqEvent::type kind, Pin const& sender, std::string const& groupName,
                       std::string const& listTitle, Text const& comment) override;
    void emitListItemEvent(TuqEvent::type kind, Pin const& sender, std::uint32_t groupId, std::string const& listTitle,
                           std::string const& itemTitle, Text const& category, Text const& assignee) override;
    void emitPictureEvent(TuqEvent::type kind, Pin const& sender, std::uint32_t groupId, std::string const& caption,
                          std::string const& fileName, Text const& comment) override;
    void emitPictureEvent(TuqEvent::type kind, Pin const& sender, std::string const& groupName,
                          std::string const& caption, std::string const& fileName, Text const& comment) override;

private:
    // The group's name, or empty after the operation's log line.
    std::string prv_groupName(char const* operation, std::uint32_t groupId);
    // Logs the operation with the kind; the free texts' sizes only.
    void prv_log(char const* operation, TuqEvent::type kind, std::vector<std::pair<char const*, std::size_t>> sizes);
    void prv_sendEvent(TuqEvent::type kind);

    orv::ccl::Client m_client;
    GroupNameLookup m_lookup;
    orv::io::Clock const& m_clock;
};

namespace bugreport {
// Asks the forensics library for a bug report about a refused group message.
void sendEvent();
}  // namespace bugreport

}  // namespace tuq::device

#endif
