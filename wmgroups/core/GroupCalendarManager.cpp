#include "wmgroups/core/GroupCalendarManager.h"

#include "runtime/io/AsyncLoop.h"
#include "runtime/io/TimerTask.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/random/secureBytes.h"
#include "wmgroups/calendar/vcalendar/VCalendar.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/GroupUpdateManager.h"
#include "wmgroups/core/ListSends.h"
#include "wmgroups/core/NotificationManager.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/data/GroupUpdateItem.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/Record.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/metrics/Emitter.h"
#include "wmgroups/sync/GroupSyncSender.h"
#include "wmgroups/utils/TaskSchedule.h"
#include "wmgroups/utils/Uri.h"

#include <boost/make_shared.hpp>

#include <limits>
#include <sstream>

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::GroupCalendarManager";

namespace Names = database::GroupTableName;
using protocol::ListMessage;
using Op = sync::RecordOperation;
using data::GroupCalendar;
using data::GroupEventUpcoming;

std::uint32_t const st_metricAdded = 29;
std::uint32_t const st_metricChanged = 31;
std::uint32_t const st_metricRemoved = 32;

std::int64_t seconds(calendar::data::DateTime const& value) {
    std::int64_t out = 0;
    value.toSeconds(out);
    return out;
}

// A whole Mersenne Twister state from the secure source, so that identifiers are not guessable
// from one another.
std::unique_ptr<utils::Mt19937> secureGenerator() {
    std::uint32_t state[utils::Mt19937::st_words];
    orv::random::secureBytes(state, sizeof state);
    return std::make_unique<utils::Mt19937>(state);
}

}  // namespace

std::string const GroupCalendarManager::st_timerName = "GroupCalendarManager::updateNextEvent";

GroupCalendarManager::GroupCalendarManager(orv::io::AsyncLoop& loop, Core& core, Profile& profile,
                                           metrics::Emitter* metrics, orv::io::Clock clock, Schedule schedule,
                                           Random random)
    : m_core(core),
      m_profile(profile),
      m_metrics(metrics),
      m_clock(std::move(clock)),
      m_schedule(utils::scheduleOn(loop, std::move(schedule))),
      m_random(std::move(random)) {
    if (!m_random) {
        m_generator = secureGenerator();
        m_random = [this] { return m_generator->next(); };
    }
}

GroupCalendarManager::~GroupCalendarManager() {
    if (m_timer) m_timer->m_cancelled = true;
}

database::DatabaseManager& GroupCalendarManager::database() { return m_core.getDatabaseManager(); }

orv::pin::Pin GroupCalendarManager::prv_ownPin() const { return orv::pin::Pin(m_profile.m_pin); }

// ---- For the appointments ----

std::string GroupCalendarManager::generateAppointmentUri(std::string const& groupUri) {
    std::uint32_t const groupId = data::Group::getIdFromUri(groupUri);
    for (;;) {
        std::uint32_t const number = m_random();
        // 0 is what an unreadable identifier reads as; it never names an appointment.
        if (number == 0) continue;
        std::string const uri = calendar::vcalendar::uriText(number);
        if (!database().getRecord(groupId, Names::Cal, uri)) return uri;
    }
}

void GroupCalendarManager::addParentChildUri(std::string const& parent, std::string const& child) {
    m_parentChildUris[parent] = child;
}

boost::optional<std::string> GroupCalendarManager::popParentChildUri(std::string const& parent) {
    auto const found = m_parentChildUris.find(parent);
    if (found == m_parentChildUris.end()) {
        ORV_LOG(3) << st_tag << "::popParentChildUri - Parent uri=" << parent << " not found!";
        return boost::none;
    }
    ORV_LOG(6) << st_tag << "::popParentChildUri - Parent uri=" << parent << " found!";
    std::string child = found->second;
    m_parentChildUris.erase(found);
    return child;
}

GroupCalendarManager::AppointmentPtr GroupCalendarManager::addAppointmentToDatabase(
    std::string const& groupUri, std::string const& uri, std::string const& syncVersion,
    GroupCalendar::VCalendarPtr calendar) {
    std::uint32_t const groupId = data::Group::getIdFromUri(groupUri);
    auto appointment =
        std::make_unique<GroupCalendar>(database(), groupId, uri, syncVersion, std::move(calendar), m_clock);
    if (!prv_writeToDatabase(*appointment, Op::Add, true)) {
        ORV_LOG(2) << st_tag << ": groupCalendarAppointment with uri=" << uri << " NOT added to the DB.";
        return nullptr;
    }
    ORV_LOG(6) << st_tag << ": groupCalendarAppointment with uri=" << uri << " added to the DB";
    if (!prv_processSyncVersion(groupId, uri, syncVersion, Op::Add))
        ORV_LOG(2) << st_tag << "::addAppointmentToDatabase: "
                   << "syncVersion for calendar appt with uri=" << uri << " NOT added to the DB";
    prv_emitCalendarMetric(*appointment, groupId, prv_ownPin(), st_metricAdded);
    prv_sendEventUpcomingListMessage(ListMessage::listAdd, *appointment, groupId);
    return appointment;
}

bool GroupCalendarManager::changeAppointment(std::string const& groupUri, std::string const& uri,
                                             std::string const& syncVersion, GroupCalendar::VCalendarPtr calendar) {
    std::uint32_t const groupId = data::Group::getIdFromUri(groupUri);
    if (!database().getRecord(groupId, Names::Cal, uri)) {
        ORV_LOG(2) << st_tag << "::changeAppointment: record does not exist for calendar appt with uri=" << uri;
        return false;
    }
    GroupCalendar appointment(database(), groupId, uri, syncVersion, std::move(calendar), m_clock);
    if (!prv_writeToDatabase(appointment, Op::Update, true)) {
        ORV_LOG(2) << st_tag << "::changeAppointment with uri=" << uri << " NOT added to the DB.";
        return false;
    }
    prv_emitCalendarMetric(appointment, groupId, prv_ownPin(), st_metricChanged);
    if (!prv_processSyncVersion(groupId, uri, syncVersion, Op::Update))
        ORV_LOG(2) << st_tag << "::changeAppointment: syncVersion for calendar appt with uri=" << uri
                   << " NOT added to the DB";
    auto const group = m_core.getGroupManager().getGroup(groupId);
    if (!group) {
        ORV_LOG(2) << st_tag << "::changeAppointment: group does not exist. id=" << groupId;
        return false;
    }
    return prv_createAndSendEventUpcomingChangeMessage(*group, uri, appointment);
}

bool GroupCalendarManager::removeGroupCalendarAppointment(std::string const& groupUri, std::string const& uri) {
    std::string const tag = std::string(st_tag) + "::removeGroupCalendarAppointment ";
    ORV_LOG(5) << tag;
    std::uint32_t const groupId = data::Group::getIdFromUri(groupUri);
    auto const record = database().getRecord(groupId, Names::Cal, uri);
    if (!record) {
        ORV_LOG(3) << tag << "record does not exist";
        return false;
    }
    AppointmentPtr const appointment = prv_fromRecord(groupId, *record, true);
    prv_sendEventUpcomingListMessage(ListMessage::listRemove, *appointment, groupId);
    if (database().isMemberAdmin(groupId, prv_ownPin())) {
        ORV_LOG(5) << tag << "cancelling calendar appt with uri " << uri << " for all members of group " << groupUri;
        if (!appointment->cancel()) {
            ORV_LOG(3) << tag << "calendar appt with uri " << uri << " could not be cancelled";
            return false;
        }
        auto cancelled = appointment->convertToRecord();
        if (!cancelled) {
            ORV_LOG(3) << tag << "cannot convert to record";
            return false;
        }
        if (!m_core.getGroupSyncSender().processRecordForGroup(groupId, Names::Cal, *cancelled, Op::Update, true)) {
            ORV_LOG(3) << tag << "writing record of cancelled event to DB failed.";
            return false;
        }
    } else {
        ORV_LOG(5) << tag << "Not cancelling calendar appt with uri " << uri << " for all members of group " << groupUri
                   << " because I am not an admin of this group.";
    }
    prv_emitCalendarMetric(*appointment, groupId, prv_ownPin(), st_metricRemoved);
    database::Record removed(uri);
    if (!m_core.getGroupSyncSender().processRecordForGroup(groupId, Names::Cal, removed, Op::Delete, false))
        return false;
    if (!prv_processSyncVersion(groupId, uri, std::string(), Op::Delete))
        ORV_LOG(2) << tag << "syncVersion for calendar appt with uri " << uri << " NOT added to the DB";
    return true;
}

GroupCalendarManager::AppointmentPtr GroupCalendarManager::getGroupCalendarAppointment(std::string const& groupUri,
                                                                                       std::string const& uri,
                                                                                       bool upcomingOnly) {
    std::uint32_t const groupId = data::Group::getIdFromUri(groupUri);
    auto const record = database().getRecord(groupId, Names::Cal, uri);
    if (!record) {
        ORV_LOG(2) << st_tag << "::getGroupCalendarAppointment - appointment with uri " << uri << " doesn't exist.";
        return nullptr;
    }
    AppointmentPtr appointment = prv_fromRecord(groupId, *record, true);
    if (upcomingOnly && !appointment->hasUpcomingEvent()) return nullptr;
    return appointment;
}

bool GroupCalendarManager::getGroupCalendarAppointments(std::string const& groupUri, Appointments& out) {
    std::uint32_t const groupId = data::Group::getIdFromUri(groupUri);
    if (groupId == 0 || !database().getGroup(groupId)) {
        ORV_LOG(2) << st_tag << "::getGroupCalendarAppointments: error "
                   << "loading calendar table for group " << groupId;
        return false;
    }
    std::vector<database::DatabaseManager::RecordPtr> records;
    database().getRecords(groupId, Names::Cal, records);
    for (auto const& record : records) {
        if (record->isNull()) continue;
        out.push_back(prv_fromRecord(groupId, *record, false));
    }
    return true;
}

GroupCalendarManager::AppointmentPtr GroupCalendarManager::prv_fromRecord(std::uint32_t groupId,
                                                                          database::Record const& record,
                                                                          bool renewVersion) {
    std::string const version =
        renewVersion ? prv_renewSyncVersion(groupId, record.key) : getSyncVersion(groupId, record.key);
    auto appointment = std::make_unique<GroupCalendar>(database(), groupId, record.key, version, record, m_clock);
    prv_checkForInvalidUid(*appointment);
    return appointment;
}

void GroupCalendarManager::prv_checkForInvalidUid(GroupCalendar& appointment) {
    if (calendar::vcalendar::uriNumber(appointment.uri()) == 0)
        ORV_LOG(3) << st_tag << "::prv_checkForInvalidUid - Calendar appointment found with uri=0.  Name="
                   << appointment.getAppointmentSubject();
}

// ---- Sync versions ----

std::string GroupCalendarManager::getSyncVersion(std::uint32_t groupId, std::string const& uri) {
    auto const record = database().getRecord(groupId, Names::InternalCal, uri);
    if (!record) {
        ORV_LOG(3) << st_tag << "::getSyncVersion(): #CAL:Record with uri - " << uri << " - does not exist";
        return std::string();
    }
    if (!record->m_string) {
        ORV_LOG(3) << st_tag << "::getSyncVersion(): "
                   << "syncVersion value does not exist for this Record";
        return std::string();
    }
    return *record->m_string;
}

bool GroupCalendarManager::prv_processSyncVersion(std::uint32_t groupId, std::string const& uri,
                                                  std::string const& syncVersion, Op::Type operation) {
    sync::GroupSyncSender::Records records;
    records.push_back(std::make_unique<database::Record>(uri, syncVersion));
    if (m_core.getGroupSyncSender().processRecordsForGroup(groupId, {Names::InternalCal}, records, {}, operation,
                                                           false))
        return true;
    ORV_LOG(2) << st_tag << "::prv_processSyncVersion(): Unable to process Record "
               << " for table - " << Names::InternalCal;
    return false;
}

std::string GroupCalendarManager::prv_renewSyncVersion(std::uint32_t groupId, std::string const& uri) {
    std::string const version = std::to_string(m_clock.milliseconds() / 1000);
    bool const exists = database().getRecord(groupId, Names::InternalCal, uri) != nullptr;
    prv_processSyncVersion(groupId, uri, version, exists ? Op::Update : Op::Add);
    return version;
}

bool GroupCalendarManager::prv_writeToDatabase(GroupCalendar& appointment, Op::Type operation, bool transmit) {
    auto record = appointment.convertToRecord();
    if (!record || !m_core.getGroupSyncSender().processRecordForGroup(appointment.groupId(), Names::Cal, *record,
                                                                      operation, transmit)) {
        ORV_LOG(2) << st_tag << "::prv_writeToDatabase vCalendar NOT added to the DB.";
        return false;
    }
    return true;
}

// ---- From the other members ----

bool GroupCalendarManager::handleIncomingCalendarAddMessage(database::Record const& record, std::string const&,
                                                            std::uint32_t groupId) {
    AppointmentPtr const appointment = prv_fromRecord(groupId, record, true);
    if (appointment->isCancelled()) {
        ORV_LOG(5) << st_tag << "::handleIncomingCalendarAddMessage: calendar appt with uri " << record.key
                   << " is cancelled so removing it from the DB";
        database::Record removed(record.key);
        m_core.getGroupSyncSender().processRecordForGroup(groupId, Names::Cal, removed, Op::Delete, false);
        return true;
    }
    auto const group = m_core.getGroupManager().getGroup(groupId);
    if (!group) return false;
    prv_emitCalendarMetric(*appointment, groupId, record.author, st_metricAdded);
    prv_addUpdate(data::GroupUpdateItem::CalendarEventNew, *appointment, groupId, record);
    if (prv_sendAppointment(ListMessage::listAdd, *appointment, groupId) && appointment->hasUpcomingEvent() &&
        prv_sendEventUpcomingListMessage(ListMessage::listAdd, *appointment, groupId)) {
        m_core.getNotificationManager().addEventSplat(*group, *appointment, record.time);
    }
    return true;
}

bool GroupCalendarManager::handleIncomingCalendarChangeMessage(database::Record const& record, std::string const&,
                                                               std::uint32_t groupId) {
    AppointmentPtr const appointment = prv_fromRecord(groupId, record, true);
    auto const group = m_core.getGroupManager().getGroup(groupId);
    if (!group) return false;
    // An administrator's removal reaches the members as this change: each removes its own copy.
    if (appointment->isCancelled()) {
        ORV_LOG(5) << st_tag << "::handleIncomingCalendarChangeMessage: calendar appt with uri " << record.key
                   << " is cancelled so removing it from the DB";
        prv_emitCalendarMetric(*appointment, groupId, record.author, st_metricRemoved);
        m_core.getNotificationManager().clearEventUpcomingSplat(*group, appointment->splatKey());
        prv_sendEventUpcomingListMessage(ListMessage::listRemove, *appointment, groupId);
        prv_sendAppointment(ListMessage::listRemove, *appointment, groupId);
        database::Record removed(record.key);
        bool const done =
            m_core.getGroupSyncSender().processRecordForGroup(groupId, Names::Cal, removed, Op::Delete, false);
        prv_processSyncVersion(groupId, record.key, std::string(), Op::Delete);
        return done;
    }
    prv_emitCalendarMetric(*appointment, groupId, record.author, st_metricChanged);
    prv_addUpdate(data::GroupUpdateItem::CalendarEventChange, *appointment, groupId, record);
    if (appointment->hasUpcomingEvent())
        m_core.getNotificationManager().addEventSplat(*group, *appointment, record.time);
    if (!prv_sendAppointment(ListMessage::listChange, *appointment, groupId)) return true;
    return prv_createAndSendEventUpcomingChangeMessage(*group, record.key, *appointment);
}

void GroupCalendarManager::prv_addUpdate(std::uint32_t type, GroupCalendar& appointment, std::uint32_t groupId,
                                         database::Record const& record) {
    GroupUpdateManager& updates = m_core.getGroupUpdateManager();
    // The event's subject is the update's name, as the list's name is for list updates; the author is
    // named through the resolver. Updates stored before kept the author's name here and the subject in
    // itemName, which the UI still reads for them.
    data::GroupUpdateItem const update(updates.nameResolver(), record.time, updates.newUpdateId(), type,
                                       utils::Uri::makeGroupContactUri(record.author.text()), record.author,
                                       boost::none, boost::none, boost::none, boost::none, appointment.uri(),
                                       appointment.getAppointmentSubject(), boost::none, true);
    updates.addUpdate(update, groupId);
}

bool GroupCalendarManager::prv_sendAppointment(ListMessage::type kind, GroupCalendar& appointment,
                                               std::uint32_t groupId) {
    return sendOne(m_core.getResponseManager(), GroupCalendar::listType, kind, appointment, RequestContext(),
                   data::Group::makeUri(groupId));
}

// ---- Upcoming events ----

bool GroupCalendarManager::prv_sendEventUpcomingListMessage(ListMessage::type kind, GroupCalendar& appointment,
                                                            std::uint32_t groupId) {
    ORV_LOG(7) << st_tag << "::prv_sendEventUpcomingListMessage()";
    if (kind == ListMessage::listRemove) {
        prv_removeGroupEventMapItem(groupId, appointment.uri());
    } else {
        if (!appointment.hasUpcomingEvent()) return true;
        prv_updateGroupEventMapItem(groupId, appointment.uri(), appointment);
    }
    GroupEventUpcoming const entry(appointment);
    return sendOne(m_core.getResponseManager(), GroupEventUpcoming::listType, kind, entry, RequestContext(),
                   data::Group::makeUri(groupId));
}

bool GroupCalendarManager::prv_createAndSendEventUpcomingChangeMessage(data::Group const& group, std::string const& uri,
                                                                       GroupCalendar& appointment) {
    auto const events = m_groupEventMap.find(group.id);
    {
        std::ostringstream log;
        log << st_tag << "::prv_createAndSendEventUpcomingChangeMessage(): "
            << "groupId: " << group.id << ", apptUri: " << uri << ", m_groupEventMap size: " << m_groupEventMap.size()
            << ", eventDateMap size: " << (events == m_groupEventMap.end() ? 0 : events->second.size());
        if (events != m_groupEventMap.end())
            for (auto const& event : events->second) log << " event uri: " << event.first;
        ORV_LOG(7) << log.str();
    }
    ListMessage::type kind = ListMessage::listAdd;
    if (events == m_groupEventMap.end() || events->second.count(uri) == 0) {
        ORV_LOG(7) << st_tag << "::prv_createAndSendEventUpcomingChangeMessage(): selecting Add message type.";
    } else if (appointment.hasUpcomingEvent()) {
        ORV_LOG(7) << st_tag << "::prv_createAndSendEventUpcomingChangeMessage(): defaulting to Change message type.";
        kind = ListMessage::listChange;
    } else {
        m_core.getNotificationManager().clearEventUpcomingSplat(group, appointment.splatKey());
        ORV_LOG(7) << st_tag << "::prv_createAndSendEventUpcomingChangeMessage(): selecting Remove message type.";
        kind = ListMessage::listRemove;
    }
    return prv_sendEventUpcomingListMessage(kind, appointment, group.id);
}

void GroupCalendarManager::prv_updateGroupEventMapItem(std::uint32_t groupId, std::string const& uri,
                                                       GroupCalendar& appointment) {
    ORV_LOG(6) << st_tag << "::prv_updateGroupEventMapItem() apptUri: " << uri;
    calendar::data::DateTime start, end;
    bool const found = appointment.getUpcomingEventTimes(start, end);
    std::int64_t const now = std::int64_t(m_clock.milliseconds() / 1000);
    std::int64_t const endSeconds = found ? seconds(end) : 0;
    if (found && endSeconds >= now && endSeconds <= std::numeric_limits<std::uint32_t>::max()) {
        m_groupEventMap[groupId][uri] = std::uint32_t(endSeconds);
        ORV_LOG(6) << st_tag
                   << "::prv_updateGroupEventMapItem() Creating updateNextEvent callback dtNextEnd=" << endSeconds
                   << ", currentTime=" << now << ", duration=" << (endSeconds - now);
        prv_armTimer();
        return;
    }
    if (found)
        ORV_LOG(2) << st_tag
                   << "::prv_updateGroupEventMapItem() the next event time is before  the current time, aborting. "
                      "apptUri: "
                   << uri;
    prv_removeGroupEventMapItem(groupId, uri);
}

void GroupCalendarManager::prv_removeGroupEventMapItem(std::uint32_t groupId, std::string const& uri) {
    ORV_LOG(7) << st_tag << "::prv_removeGroupEventMapItem() apptUri: " << uri;
    auto const events = m_groupEventMap.find(groupId);
    if (events != m_groupEventMap.end()) events->second.erase(uri);
    prv_armTimer();
}

void GroupCalendarManager::prv_armTimer() {
    boost::optional<std::uint32_t> earliest;
    for (auto const& group : m_groupEventMap) {
        for (auto const& event : group.second) {
            if (!earliest || event.second < *earliest) earliest = event.second;
        }
    }
    std::int64_t const now = std::int64_t(m_clock.milliseconds() / 1000);
    // Due one second after the earliest end; an end already passed is taken at once.
    std::int64_t const delay = earliest ? std::max<std::int64_t>(std::int64_t(*earliest) + 1 - now, 0) : 0;
    if (m_timer && earliest && !m_timer->m_cancelled && m_timer->m_interval == boost::posix_time::seconds(delay))
        return;
    if (m_timer) m_timer->m_cancelled = true;
    m_timer.reset();
    if (!earliest) return;
    m_timer = boost::make_shared<orv::io::TimerTask>([this] { updateNextEvent(); }, st_timerName,
                                                     boost::posix_time::seconds(delay), false, false,
                                                     orv::io::TimePoint::now());
    m_schedule(m_timer);
}

void GroupCalendarManager::updateNextEvent() {
    ORV_LOG(5) << st_tag << "::updateNextEvent(): "
               << "Checking next events for update.";
    // This firing is the armed timer's; whatever follows arms the next one.
    m_timer.reset();
    std::int64_t const now = std::int64_t(m_clock.milliseconds() / 1000);
    std::vector<std::pair<std::uint32_t, std::string>> expired;
    for (auto const& group : m_groupEventMap) {
        ORV_LOG(5) << st_tag << "::updateNextEvent(): Checking group with id=" << group.first;
        for (auto const& event : group.second) {
            ORV_LOG(6) << st_tag << "::updateNextEvent(): Checking event: " << event.first;
            if (std::int64_t(event.second) <= now) {
                ORV_LOG(5) << st_tag << "::updateNextEvent(): event '" << event.first << "' has an expired event";
                expired.emplace_back(group.first, event.first);
            }
        }
    }
    for (auto const& entry : expired) {
        ORV_LOG(6) << st_tag << "::updateNextEvent(): Sending Message for group with id=" << entry.first;
        auto const group = m_core.getGroupManager().getGroup(entry.first);
        if (!group) {
            ORV_LOG(2) << st_tag << "::updateNextEvent(): group does not exist. id=" << entry.first;
            // A stale entry would make the timer due at once, again and again.
            prv_removeGroupEventMapItem(entry.first, entry.second);
            continue;
        }
        AppointmentPtr const appointment = getGroupCalendarAppointment(group->uri, entry.second);
        if (!appointment) {
            ORV_LOG(2) << st_tag << "::updateNextEvent(): appointment does not exist. uri=" << entry.second;
            prv_removeGroupEventMapItem(entry.first, entry.second);
            continue;
        }
        if (prv_createAndSendEventUpcomingChangeMessage(*group, entry.second, *appointment))
            ORV_LOG(6) << st_tag << "::updateNextEvent(): Message sent";
    }
    prv_armTimer();
}

bool GroupCalendarManager::getUpcomingEvents(std::string const& groupUri, Upcoming& out) {
    Appointments appointments;
    bool const loaded = getGroupCalendarAppointments(groupUri, appointments);
    for (auto const& appointment : appointments) {
        if (appointment->hasUpcomingEvent()) out.push_back(std::make_unique<GroupEventUpcoming>(*appointment));
    }
    prv_populateGroupEventMap(groupUri, out);
    return loaded;
}

void GroupCalendarManager::prv_populateGroupEventMap(std::string const& groupUri, Upcoming const& events) {
    ORV_LOG(7) << st_tag << "::prv_populateGroupEventMap()";
    std::uint32_t const groupId = data::Group::getIdFromUri(groupUri);
    if (events.empty()) {
        ORV_LOG(7) << st_tag << "::prv_populateGroupEventMap() event vector is empty, "
                   << "erasing corresponding map.";
        m_groupEventMap.erase(groupId);
        prv_armTimer();
        return;
    }
    for (auto const& event : events) {
        auto const group = m_groupEventMap.find(groupId);
        if (group == m_groupEventMap.end() || group->second.count(event->uri()) == 0)
            prv_updateGroupEventMapItem(groupId, event->uri(), *event);
    }
}

bool GroupCalendarManager::clearCalendarDataForGroup(std::uint32_t groupId) {
    ORV_LOG(6) << st_tag << "::clearCalendarDataForGroup()";
    bool const erased = m_groupEventMap.erase(groupId) != 0;
    if (erased)
        ORV_LOG(6) << st_tag << "::clearCalendarDataForGroup() Group data erased successfully";
    else
        ORV_LOG(6) << st_tag << "::clearCalendarDataForGroup() "
                   << "No Group data exists for group id '" << groupId << "'";
    prv_armTimer();
    return erased;
}

void GroupCalendarManager::prv_emitCalendarMetric(GroupCalendar& appointment, std::uint32_t groupId,
                                                  orv::pin::Pin const& pin, std::uint32_t code) {
    if (!m_metrics) return;
    if (!appointment.getVCalendar()) {
        ORV_LOG(3) << st_tag << "::prv_emitCalendarMetric - Could not create VCalendar object, returning.";
        return;
    }
    calendar::vcalendar::VEvent* const parent = appointment.getParentEvent();
    if (!parent) {
        ORV_LOG(3) << st_tag << "::prv_emitCalendarMetric - Could not find parent VEvent, returning.";
        return;
    }
    m_metrics->emitCalendarEvent(static_cast<metrics::Emitter::TuqEvent::type>(code), pin, groupId, parent->subject,
                                 parent->location, parent->notes);
}

}  // namespace tuq::core
