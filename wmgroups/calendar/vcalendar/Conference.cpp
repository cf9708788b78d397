#include "wmgroups/calendar/vcalendar/Conference.h"

namespace tuq::calendar::vcalendar {

namespace {

// Finds the marker; the value up to the separator splits at the first "x" into phone and code.
// What stood before the marker is dropped; the text goes on after the separator.
void take(std::string& text, char const* marker, char separator, std::string& phone, std::string& code) {
    std::size_t const found = text.find(marker);
    if (found == std::string::npos) return;
    std::size_t const begin = found + 4;
    std::size_t const end = text.find(separator, begin);
    std::string const value = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    std::size_t const x = value.find('x');
    phone = value.substr(0, x);
    code = x == std::string::npos ? std::string() : value.substr(x + 1);
    text = end == std::string::npos ? std::string() : text.substr(end + 1);
}

}  // namespace

std::string Conference::prefix(char separator) const {
    std::string out;
    if (!moderatorPhone.empty()) {
        out += "CCM:" + moderatorPhone;
        if (!moderatorAccessCode.empty()) out += "x" + moderatorAccessCode;
    }
    if (!participantPhone.empty()) {
        out += separator;
        out += "CCP:" + participantPhone;
        if (!participantAccessCode.empty()) out += "x" + participantAccessCode;
    }
    return out;
}

std::string Conference::withText(char separator, std::string const& text) const {
    std::string const head = prefix(separator);
    return head.empty() ? text : head + separator + text;
}

std::string Conference::parse(std::string const& text, char separator, Conference& out) {
    std::string rest = text;
    take(rest, "CCM:", separator, out.moderatorPhone, out.moderatorAccessCode);
    take(rest, "CCP:", separator, out.participantPhone, out.participantAccessCode);
    return rest;
}

}  // namespace tuq::calendar::vcalendar
