// What the calendar appointments' list requests ask of the group calendar manager, which
// implements it: the store stays below the managers.
#ifndef TUQ_DATA_APPOINTMENTSTORE_H
#define TUQ_DATA_APPOINTMENTSTORE_H

#include "wmgroups/data/GroupCalendar.h"

#include <boost/optional/optional.hpp>

#include <string>
#include <vector>

namespace tuq::data {

class AppointmentStore {
public:
    virtual std::string generateAppointmentUri(std::string const& groupUri) = 0;
    virtual void addParentChildUri(std::string const& parent, std::string const& child) = 0;
    virtual boost::optional<std::string> popParentChildUri(std::string const& parent) = 0;
    virtual GroupCalendar::Ptr addAppointmentToDatabase(std::string const& groupUri, std::string const& uri,
                                                        std::string const& syncVersion,
                                                        GroupCalendar::VCalendarPtr calendar) = 0;
    virtual bool changeAppointment(std::string const& groupUri, std::string const& uri, std::string const& syncVersion,
                                   GroupCalendar::VCalendarPtr calendar) = 0;
    virtual bool removeGroupCalendarAppointment(std::string const& groupUri, std::string const& uri) = 0;
    virtual GroupCalendar::Ptr getGroupCalendarAppointment(std::string const& groupUri, std::string const& uri,
                                                           bool upcomingOnly = false) = 0;
    virtual bool getGroupCalendarAppointments(std::string const& groupUri, std::vector<GroupCalendar::Ptr>& out) = 0;

protected:
    ~AppointmentStore() = default;
};

}  // namespace tuq::data

#endif
