// The group calendars: appointments stored in each group's table "Cal:" and sent to every member
// through the group sync sender, their sync versions in the local table "#CAL", appointments that
// other members add, change or cancel, and the UI's list of upcoming events ("groupEventsUpcoming")
// with the one timer that moves an appointment on to its next occurrence once the current one ended.
#ifndef TUQ_CORE_GROUPCALENDARMANAGER_H
#define TUQ_CORE_GROUPCALENDARMANAGER_H

#include "runtime/io/Clock.h"
#include "wmgroups/core/ListMessage.h"
#include "wmgroups/data/AppointmentStore.h"
#include "wmgroups/data/GroupCalendar.h"
#include "wmgroups/data/GroupEventUpcoming.h"
#include "wmgroups/sync/RecordOperation.h"
#include "wmgroups/utils/random.h"

#include "runtime/pin/Pin.h"
#include "wmgroups/utils/TaskSchedule.h"

#include <boost/optional/optional.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orv::io {
class AsyncLoop;
class TimerTask;
}  // namespace orv::io
namespace tuq::data {
class Group;
}
namespace tuq::database {
class DatabaseManager;
class Record;
}  // namespace tuq::database
namespace tuq::metrics {
class Emitter;
}

namespace tuq::core {

class Core;
struct Profile;

class GroupCalendarManager final : public data::AppointmentStore {
public:
    // Milliseconds since 1970.
    // Puts the timer on the loop; tests fire it themselves.
    using Schedule = utils::TaskSchedule;
    // The source of new appointment identifiers.
    using Random = std::function<std::uint32_t()>;
    using AppointmentPtr = std::unique_ptr<data::GroupCalendar>;
    using Appointments = std::vector<AppointmentPtr>;
    using Upcoming = std::vector<std::unique_ptr<data::GroupEventUpcoming>>;
    // Group id -> appointment identifier -> end of its next occurrence (seconds).
    using GroupEventMap = std::map<std::uint32_t, std::map<std::string, std::uint32_t>>;

    static std::string const st_timerName;

    // metrics may be null. schedule defaults to the loop's, random to a
    // Mersenne Twister seeded whole from the secure source.
    GroupCalendarManager(orv::io::AsyncLoop& loop, Core& core, Profile& profile, metrics::Emitter* metrics,
                         orv::io::Clock clock, Schedule schedule = Schedule(), Random random = Random());
    // Cancels the timer.
    ~GroupCalendarManager();
    GroupCalendarManager(GroupCalendarManager const&) = delete;
    GroupCalendarManager& operator=(GroupCalendarManager const&) = delete;

    // For the appointments.
    std::string generateAppointmentUri(std::string const& groupUri) override;
    void addParentChildUri(std::string const& parent, std::string const& child) override;
    boost::optional<std::string> popParentChildUri(std::string const& parent) override;
    AppointmentPtr addAppointmentToDatabase(std::string const& groupUri, std::string const& uri,
                                            std::string const& syncVersion,
                                            data::GroupCalendar::VCalendarPtr calendar) override;
    bool changeAppointment(std::string const& groupUri, std::string const& uri, std::string const& syncVersion,
                           data::GroupCalendar::VCalendarPtr calendar) override;
    bool removeGroupCalendarAppointment(std::string const& groupUri, std::string const& uri) override;
    AppointmentPtr getGroupCalendarAppointment(std::string const& groupUri, std::string const& uri,
                                               bool upcomingOnly = false) override;
    bool getGroupCalendarAppointments(std::string const& groupUri, Appointments& out) override;

    // From the group sync receiver, after it stored the record.
    bool handleIncomingCalendarAddMessage(database::Record const& record, std::string const& tableName,
                                          std::uint32_t groupId);
    bool handleIncomingCalendarChangeMessage(database::Record const& record, std::string const& tableName,
                                             std::uint32_t groupId);

    // The UI's requests and the rest of the service.
    bool getUpcomingEvents(std::string const& groupUri, Upcoming& out);
    bool clearCalendarDataForGroup(std::uint32_t groupId);
    std::string getSyncVersion(std::uint32_t groupId, std::string const& uri);
    // The timer's work: every entry whose occurrence ended moves on or leaves the list.
    void updateNextEvent();

    GroupEventMap const& groupEventMap() const { return m_groupEventMap; }
    database::DatabaseManager& database();
    std::uint64_t nowMillis() const { return std::uint64_t(m_clock.milliseconds()); }

private:
    bool prv_processSyncVersion(std::uint32_t groupId, std::string const& uri, std::string const& syncVersion,
                                sync::RecordOperation::Type operation);
    std::string prv_renewSyncVersion(std::uint32_t groupId, std::string const& uri);
    AppointmentPtr prv_fromRecord(std::uint32_t groupId, database::Record const& record, bool renewVersion);
    void prv_checkForInvalidUid(data::GroupCalendar& appointment);
    bool prv_writeToDatabase(data::GroupCalendar& appointment, sync::RecordOperation::Type operation, bool transmit);
    bool prv_sendEventUpcomingListMessage(protocol::ListMessage::type kind, data::GroupCalendar& appointment,
                                          std::uint32_t groupId);
    bool prv_createAndSendEventUpcomingChangeMessage(data::Group const& group, std::string const& uri,
                                                     data::GroupCalendar& appointment);
    void prv_updateGroupEventMapItem(std::uint32_t groupId, std::string const& uri, data::GroupCalendar& appointment);
    void prv_removeGroupEventMapItem(std::uint32_t groupId, std::string const& uri);
    void prv_populateGroupEventMap(std::string const& groupUri, Upcoming const& events);
    // The one timer, due one second after the earliest end in the map; none while the map is empty.
    void prv_armTimer();
    void prv_emitCalendarMetric(data::GroupCalendar& appointment, std::uint32_t groupId, orv::pin::Pin const& pin,
                                std::uint32_t code);
    void prv_addUpdate(std::uint32_t type, data::GroupCalendar& appointment, std::uint32_t groupId,
                       database::Record const& record);
    bool prv_sendAppointment(protocol::ListMessage::type kind, data::GroupCalendar& appointment, std::uint32_t groupId);
    orv::pin::Pin prv_ownPin() const;

    Core& m_core;
    Profile& m_profile;
    metrics::Emitter* m_metrics;
    orv::io::Clock const m_clock;
    Schedule m_schedule;
    Random m_random;
    std::unique_ptr<utils::Mt19937> m_generator;
    GroupEventMap m_groupEventMap;
    std::map<std::string, std::string> m_parentChildUris;
    boost::shared_ptr<orv::io::TimerTask> m_timer;
};

}  // namespace tuq::core

#endif
