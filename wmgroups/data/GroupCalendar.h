// One appointment of a group's shared calendar (list "groupCalendarAppointment"): a vCalendar with
// the appointment first and its changed occurrences after it, stored as CICAL bytes under its
// decimal identifier in the group's table "Cal:". It serves the phone calendar's list requests and
// writes the appointment's calendar JSON and its element of the list "groupEventsUpcoming".
#ifndef TUQ_DATA_GROUPCALENDAR_H
#define TUQ_DATA_GROUPCALENDAR_H

#include "runtime/io/Clock.h"
#include "wmgroups/calendar/data/DateTime.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace orv::json::parser {
class Object;
}
namespace tuq::calendar::vcalendar {
class VCalendar;
struct VEvent;
}  // namespace tuq::calendar::vcalendar
namespace tuq::database {
class DatabaseManager;
class Record;
}  // namespace tuq::database

namespace tuq::calendar {
// The mark of an administrator's cancel at the start of the appointment's subject.
extern std::string const CancelledPrefix;
}  // namespace tuq::calendar

namespace tuq::data {

class AppointmentStore;

class GroupCalendar {
public:
    using DateTime = calendar::data::DateTime;
    using VCalendarPtr = std::shared_ptr<calendar::vcalendar::VCalendar>;
    using Ptr = std::unique_ptr<GroupCalendar>;

    static std::string const listType;

    // From a stored "Cal:" record; an unreadable record leaves the vCalendar empty.
    GroupCalendar(database::DatabaseManager& database, std::uint32_t groupId, std::string uri, std::string syncVersion,
                  database::Record const& record, orv::io::Clock clock);
    GroupCalendar(database::DatabaseManager& database, std::uint32_t groupId, std::string uri, std::string syncVersion,
                  VCalendarPtr calendar, orv::io::Clock clock);
    // The unread cache is not copied.
    GroupCalendar(GroupCalendar const& other);
    // Group id, identifier, sync version and vCalendar only.
    GroupCalendar& operator=(GroupCalendar const& other);
    virtual ~GroupCalendar() = default;

    // The phone calendar's list requests; listId is the group URI.
    static bool loadAll(AppointmentStore& manager, boost::optional<std::string> const& listId, std::vector<Ptr>& out);
    static Ptr add(AppointmentStore& manager, boost::optional<std::string> const& listId,
                   orv::json::parser::Object const& json);
    static bool change(AppointmentStore& manager, boost::optional<std::string> const& listId,
                       orv::json::parser::Object const& json);
    static bool remove(AppointmentStore& manager, boost::optional<std::string> const& listId,
                       orv::json::parser::Object const& json);

    // Loaded from the "Cal:" record on first use; may stay empty.
    VCalendarPtr getVCalendar();
    calendar::vcalendar::VEvent* getParentEvent();
    // Key identifier, value the CICAL bytes; none when the vCalendar does not write.
    std::unique_ptr<database::Record> convertToRecord();
    // The calendar JSON object of the appointment.
    void emit(std::string& out);
    void writeJson(std::string& out) const { const_cast<GroupCalendar*>(this)->emit(out); }
    // The element of "groupEventsUpcoming".
    void emitNextEvent(std::string& out);
    // The next occurrence that has not ended yet, UTC.
    bool getUpcomingEventTimes(DateTime& start, DateTime& end);
    bool hasUpcomingEvent();
    std::string getAppointmentSubject();
    bool isCancelled();
    bool cancel();
    bool isUnread();

    std::uint32_t groupId() const { return m_groupId; }
    std::string const& uri() const { return m_uri; }
    std::string const& syncVersion() const { return m_syncVersion; }
    // The key of the appointment's new-item mark: "tuqpim://groupCalendarAppointment/" + identifier.
    std::string splatKey() const;

private:
    bool prv_createVCalendarFromRecord(database::Record const& record);
    bool prv_getCalendarAsJsonString(std::string& out);
    // Collects the changed occurrences the manager holds for this identifier: their calendar JSON
    // texts and the occurrence dates they replace.
    static bool prv_getChildEvents(std::string const& uri, AppointmentStore& manager,
                                   orv::json::parser::Object const& json, std::string const& groupUri,
                                   std::vector<DateTime>& coveredDates, std::vector<std::string>& childJsons);
    // Reads the appointment and its children into a new vCalendar; the sync version it carried.
    static VCalendarPtr prv_buildVCalendar(char const* operation, std::string const& uri, bool fixedUri,
                                           orv::json::parser::Object const& json,
                                           std::vector<DateTime> const& coveredDates,
                                           std::vector<std::string> const& childJsons, std::string& syncVersion);

    database::DatabaseManager* m_database;
    VCalendarPtr m_vCalendar;
    DateTime m_nextStart;
    DateTime m_nextEnd;
    std::uint32_t m_groupId;
    std::string m_uri;
    std::string m_syncVersion;
    boost::optional<bool> m_unread;
    orv::io::Clock const m_clock;
};

std::ostream& operator<<(std::ostream& out, GroupCalendar const& appointment);

}  // namespace tuq::data

#endif
