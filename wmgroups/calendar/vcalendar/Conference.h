// The dial-in data of an event, carried in front of its location and notes as "CCM:" phone
// "x" code, then the separator and "CCP:" phone "x" code.
#ifndef TUQ_CALENDAR_VCALENDAR_CONFERENCE_H
#define TUQ_CALENDAR_VCALENDAR_CONFERENCE_H

#include <string>

namespace tuq::calendar::vcalendar {

struct Conference {
    std::string moderatorPhone;
    std::string moderatorAccessCode;
    std::string participantPhone;
    std::string participantAccessCode;

    // The prefix alone; the participant part starts with the separator even when nothing precedes it.
    std::string prefix(char separator) const;
    // The prefix, the separator and the text; the text alone when there is no prefix.
    std::string withText(char separator, std::string const& text) const;
    // Reads a prefix into the fields it names and returns the rest of the text.
    static std::string parse(std::string const& text, char separator, Conference& out);
};

}  // namespace tuq::calendar::vcalendar

#endif
