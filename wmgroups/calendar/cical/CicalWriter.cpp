#include "wmgroups/calendar/cical/CicalWriter.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/calendar/data/RRuleIterator.h"
#include "wmgroups/calendar/data/TimeZoneNumbers.h"
#include "wmgroups/utils/print.h"

#include <boost/optional/optional.hpp>

#include <cstdlib>

namespace tuq::calendar::cical {

using data::DateTime;

namespace {

enum Kind { CalendarLevel, EventLevel, AlarmLevel, TimeZoneLevel, OtherLevel };

struct Zoned {
    DateTime value = DateTime::Zero;
    std::string zone;
};

struct Attendee {
    std::string name;
    std::string address;
    int role = 0;
};

struct Text {
    boost::optional<std::string> value;
    std::string encoding;
};

struct Event {
    Zoned start, end, recurrenceId;
    data::Duration duration;
    std::uint32_t uid = 0, relatedTo = 0, sequence = 0, revision = 0;
    Text summary, location, description;
    Attendee organizer;
    bool organizerSet = false;
    std::vector<Attendee> attendees;
    int busy = 4;
    int cls = 0;
    bool allDay = false;
    data::RecurrenceRule rule;
    std::vector<Zoned> exdates, rdates, children;
    std::vector<data::Duration> durationTriggers;
    std::vector<DateTime> dateTimeTriggers;
};

struct Observance {
    bool present = false;
    DateTime start = DateTime::Zero;
    std::vector<DateTime> rdates;
    data::UtcOffset from, to;
    data::RecurrenceRule rule;
};

struct Zone {
    bool defined = false;
    std::string name;
    Observance standard, daylight;
    Observance* open = nullptr;
};

std::int64_t offsetSeconds(data::UtcOffset const& offset) {
    std::int64_t const s = offset.hours * 3600 + offset.minutes * 60 + offset.seconds;
    return offset.negative ? -s : s;
}

void appendNumber(std::string& out, std::uint32_t value) {
    int start = 0;
    for (int offset = 28; offset > 0; offset -= 7) {
        if (value >> offset) {
            start = offset;
            break;
        }
    }
    for (int offset = start; offset > 0; offset -= 7) out += static_cast<char>(((value >> offset) & 0x7F) | 0x80);
    out += static_cast<char>(value & 0x7F);
}

std::string bigEndian(std::uint32_t value, unsigned width) {
    std::string out;
    for (unsigned i = width; i-- > 0;) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string decodeQuotedPrintable(std::string const& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '\n') {
            i += 1;
        } else if (i + 2 < text.size() && text[i + 1] == '\r' && text[i + 2] == '\n') {
            i += 2;
        } else if (i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string decodeBase64(std::string const& text) {
    static std::string const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=') break;
        std::size_t const at = alphabet.find(c);
        if (at == std::string::npos) continue;
        bits = (bits << 6) | static_cast<std::uint32_t>(at);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

}  // namespace

struct CicalWriter::State {
    explicit State(bool isUnicode) : unicode(isUnicode) {}

    bool unicode;
    std::vector<Kind> stack;
    int property = PROPERTY_NO;
    int parameter = PARAM_NO;
    std::string zone;
    std::unique_ptr<Event> event;
    std::vector<Event> events;
    std::unique_ptr<Zone> timeZone;
    std::vector<Zone> zones;
    int method = 15;
    int status = 9;

    bool needsFlag(std::string const& text) const {
        ORV_LOG(6) << "CicalSubWriter::NeedsUnicodeMirror strValue=" << utils::escaped(text);
        if (!unicode) {
            ORV_LOG(6) << "CicalSubWriter::NeedsUnicodeMirror - false";
            return false;
        }
        for (unsigned char c : text) {
            if (c >= 0x80) {
                ORV_LOG(6) << "CicalSubWriter::NeedsUnicodeMirror -> true";
                return true;
            }
        }
        ORV_LOG(6) << "CicalSubWriter::NeedsUnicodeMirror - false";
        return false;
    }
    void record(std::string& out, unsigned tag, std::string const& value) const {
        out += static_cast<char>(tag);
        appendNumber(out, static_cast<std::uint32_t>(value.size()));
        out += value;
    }
    void textRecord(std::string& out, unsigned tag, std::string const& value) const {
        if (needsFlag(value)) {
            record(out, tag | 0x80, std::string(1, '\0') + value);
        } else {
            record(out, tag, value);
        }
    }

    // The finished time zone of that name, if any.
    Zone const* findZone(std::string const& name) const {
        for (Zone const& z : zones) {
            if (z.defined && z.name == name) return &z;
        }
        return nullptr;
    }
    static DateTime onset(Observance const& observance, unsigned year) {
        if (!observance.present) return DateTime::Zero;
        if (!observance.rdates.empty()) {
            for (DateTime const& rdate : observance.rdates) {
                if (rdate.date.year == year) return rdate;
            }
            return DateTime::Zero;
        }
        if (observance.rule.frequency == data::NO_RECURRENCE) return DateTime::Zero;
        DateTime first;
        first.date.year = static_cast<std::uint16_t>(year);
        first.date.month = 1;
        first.date.day = 1;
        first.time = observance.start.time;
        DateTime next;
        data::RRuleIterator iterator(observance.rule, first);
        return iterator.Next(next) ? next : DateTime::Zero;
    }
    // UTC seconds of a value in its zone; none past the calendar's range.
    boost::optional<std::int64_t> seconds(DateTime const& value, std::string const& zoneName) const {
        std::int64_t local = 0;
        if (!value.toSeconds(local)) return boost::none;
        if (value.time.utc) return local;
        Zone const* zone = findZone(zoneName);
        if (!zone) return local;
        unsigned const year = value.date.year;
        DateTime const standardOnset = onset(zone->standard, year);
        DateTime const daylightOnset = onset(zone->daylight, year);
        data::UtcOffset offset;
        if (zone->standard.present != zone->daylight.present) {
            Observance const& only = zone->standard.present ? zone->standard : zone->daylight;
            DateTime const start = zone->standard.present ? standardOnset : daylightOnset;
            offset = (!start.isZero() && !(value < start)) ? only.to : only.from;
        } else if (standardOnset.isZero() && daylightOnset.isZero()) {
            offset = zone->standard.to;
        } else if (daylightOnset < standardOnset) {
            offset = (!(value < daylightOnset) && value < standardOnset) ? zone->daylight.to : zone->standard.to;
        } else {
            offset = (!(value < standardOnset) && value < daylightOnset) ? zone->standard.to : zone->daylight.to;
        }
        return local - offsetSeconds(offset);
    }
    std::string const& firstZoneName() const {
        static std::string const none;
        return zones.empty() ? none : zones.front().name;
    }

    unsigned serialize(std::string& out, Event& e) const;
};

unsigned CicalWriter::State::serialize(std::string& out, Event& e) const {
    if (e.start.value.isZero()) return 1;
    if (e.end.value.isZero()) {
        std::int64_t start = 0;
        if (!e.start.value.toSeconds(start)) return 1;
        data::Duration const& d = e.duration;
        std::int64_t const length = std::int64_t(d.weeks) * 604800 + std::int64_t(d.days) * 86400 +
                                    std::int64_t(d.hours) * 3600 + std::int64_t(d.minutes) * 60 + d.seconds;
        DateTime end;
        if (!DateTime::fromSeconds(start + length, e.start.value.time.utc != 0, end)) return 1;
        e.end = Zoned{end, e.start.zone};
    }
    auto const startSeconds = seconds(e.start.value, e.start.zone);
    auto const endSeconds = seconds(e.end.value, e.end.zone);
    // Times past 2100 (or before 1970) are refused, not moved; so are times the record cannot hold.
    if (!startSeconds || !endSeconds || *startSeconds < 0 || *endSeconds < 0 || *startSeconds > UINT32_MAX ||
        *endSeconds > UINT32_MAX) {
        return 1;
    }
    record(out, 1, std::string(1, '\1'));
    record(out, 26, bigEndian(0, 4));
    record(out, 49, std::string(1, static_cast<char>(e.cls >= 1 && e.cls <= 3 ? 2 : 0)));
    auto const person = [&](unsigned tag, Attendee const& a) {
        // The address carries a seven-character scheme; a shorter one is no address.
        if (a.address.size() < 7) {
            ORV_LOG(3) << "CicalWriter: address without its scheme skipped: " << utils::escaped(a.address);
            return;
        }
        textRecord(out, tag, a.address.substr(7) + std::string(1, '\0') + a.name);
    };
    if (e.organizerSet && !e.organizer.address.empty() && !e.attendees.empty()) person(6, e.organizer);
    for (Attendee const& a : e.attendees) person(a.role == 1 ? 7 : a.role == 2 ? 8 : a.role == 3 ? 9 : 10, a);
    record(out, 11, bigEndian(static_cast<std::uint32_t>(*startSeconds), 4));
    record(out, 12, bigEndian(static_cast<std::uint32_t>(*endSeconds), 4));
    auto const decoded = [](Text const& t) {
        if (t.encoding == "QUOTED-PRINTABLE") return decodeQuotedPrintable(*t.value);
        if (t.encoding == "BASE64") return decodeBase64(*t.value);
        return *t.value;
    };
    if (e.summary.value) textRecord(out, 13, decoded(e.summary));
    if (e.location.value) textRecord(out, 14, decoded(e.location));
    if (e.description.value) textRecord(out, 24, decoded(e.description).substr(0, 4096));

    data::RecurrenceRule rule = e.rule;
    if (rule.frequency != data::NO_RECURRENCE) {
        if (rule.frequency == data::DAILY && !rule.byDay.empty()) {
            rule.frequency = data::WEEKLY;
            rule.interval = 1;
        }
        if (rule.frequency < data::DAILY || rule.frequency > data::YEARLY) return 1;
        record(out, 16, std::string(1, static_cast<char>(rule.frequency - data::DAILY + 1)));
        if (!rule.byDay.empty()) {
            unsigned mask = 0;
            for (std::int16_t entry : rule.byDay) {
                int const weekday = ((entry % 7) + 7) % 7;
                mask |= 1u << weekday;
                int const ordinal = (entry - weekday) / 7;
                if (ordinal != 0) rule.bySetPos.push_back(static_cast<std::int16_t>(ordinal));
            }
            record(out, 17, std::string(1, static_cast<char>(mask)));
        }
        if (!rule.byMonth.empty()) record(out, 18, std::string(1, static_cast<char>(rule.byMonth.front())));
        if (!rule.byMonthDay.empty()) record(out, 19, std::string(1, static_cast<char>(rule.byMonthDay.front())));
        if (rule.count) record(out, 20, bigEndian(rule.count, 4));
        if (rule.interval) record(out, 21, bigEndian(rule.interval, 4));
        if (!rule.bySetPos.empty()) {
            record(out, 22, bigEndian(static_cast<std::uint16_t>(rule.bySetPos.front()), 2));
        }
        if (!rule.until.isZero()) {
            auto const until = seconds(rule.until, e.allDay ? firstZoneName() : e.start.zone);
            if (!until || *until < 0 || *until > UINT32_MAX) return 1;
            record(out, 32, bigEndian(static_cast<std::uint32_t>(*until), 4));
        }
        record(out, 46, std::string(1, static_cast<char>(rule.weekStart)));
    }
    if (!e.recurrenceId.value.isZero()) {
        bool const dateOnly = e.recurrenceId.value.time == data::Time::Zero && e.recurrenceId.zone.empty();
        auto const id = seconds(e.recurrenceId.value, dateOnly ? firstZoneName() : e.recurrenceId.zone);
        if (!id || *id < 0 || *id > UINT32_MAX) return 1;
        record(out, 25, bigEndian(static_cast<std::uint32_t>(*id), 4));
    }
    record(out, 2, bigEndian(e.uid, 4));
    if (e.relatedTo) record(out, 5, bigEndian(e.relatedTo, 4));
    for (auto const& [list, tag] :
         {std::make_pair(&e.exdates, 23u), std::make_pair(&e.rdates, 48u), std::make_pair(&e.children, 33u)}) {
        for (Zoned const& date : *list) {
            auto const s = seconds(date.value, date.zone);
            if (!s || *s < 0 || *s > UINT32_MAX) return 1;
            record(out, tag, bigEndian(static_cast<std::uint32_t>(*s), 4));
        }
    }
    if (e.allDay) record(out, 27, std::string(1, '\1'));
    std::int32_t const code = data::timeZoneNumberFromName(e.start.zone);
    if (code >= 0) record(out, 31, bigEndian(static_cast<std::uint32_t>(code), 2));
    if (e.busy != 4) record(out, 28, std::string(1, static_cast<char>(e.busy)));
    if (!e.durationTriggers.empty()) {
        data::Duration const& d = e.durationTriggers.front();
        std::uint32_t const minutes = d.weeks * 10080 + d.days * 1440 + d.hours * 60 + d.minutes + d.seconds / 60;
        record(out, 15, bigEndian(minutes, 4));
    } else if (!e.dateTimeTriggers.empty()) {
        auto const trigger = seconds(e.dateTimeTriggers.front(), e.start.zone);
        if (trigger) record(out, 15, bigEndian(static_cast<std::uint32_t>((*startSeconds - *trigger) / 60), 4));
    }
    out += '\0';
    return 0;
}

CicalWriter::CicalWriter(std::string& output, bool unicode, std::size_t)
    : m_output(output), m_state(std::make_unique<State>(unicode)) {}

CicalWriter::~CicalWriter() = default;

unsigned CicalWriter::BeginVCalendar() {
    bool const unicode = m_state->unicode;
    m_state = std::make_unique<State>(unicode);
    m_state->stack.push_back(CalendarLevel);
    return 0;
}

unsigned CicalWriter::EndVCalendar() {
    State& s = *m_state;
    int byte = 0;
    switch (s.method) {
    case 0:
    case 15: byte = 22; break;
    case 1: byte = 16; break;
    case 2: byte = 18; break;
    case 4: byte = 20; break;
    default: byte = 0; break;
    }
    if (s.method == 15 && s.status == 2) byte = 22;
    if (s.method == 15 && s.status == 5) byte = 24;
    m_output += static_cast<char>(byte);
    m_output += static_cast<char>(16);
    for (Event& e : s.events) {
        if (unsigned result = s.serialize(m_output, e)) return result;
    }
    m_output += '\0';
    return 0;
}

unsigned CicalWriter::BeginVEvent() {
    m_state->stack.push_back(EventLevel);
    m_state->event = std::make_unique<Event>();
    m_state->zone.clear();
    return 0;
}

unsigned CicalWriter::EndVEvent() {
    State& s = *m_state;
    if (s.stack.empty() || !s.event) return 1;
    s.stack.pop_back();
    s.events.push_back(std::move(*s.event));
    s.event.reset();
    return 0;
}

unsigned CicalWriter::BeginVAlarm() {
    if (!m_state->event) return 1;
    m_state->stack.push_back(AlarmLevel);
    return 0;
}

unsigned CicalWriter::EndVAlarm() {
    if (m_state->stack.empty() || m_state->stack.back() != AlarmLevel) return 1;
    m_state->stack.pop_back();
    return 0;
}

namespace {
unsigned pushOther(std::vector<Kind>& stack) {
    stack.push_back(OtherLevel);
    return 0;
}
unsigned popOther(std::vector<Kind>& stack) {
    if (stack.empty() || stack.back() != OtherLevel) return 1;
    stack.pop_back();
    return 0;
}
}  // namespace

unsigned CicalWriter::BeginVTodo() { return pushOther(m_state->stack); }
unsigned CicalWriter::EndVTodo() { return popOther(m_state->stack); }
unsigned CicalWriter::BeginVJournal() { return pushOther(m_state->stack); }
unsigned CicalWriter::EndVJournal() { return popOther(m_state->stack); }
unsigned CicalWriter::BeginVFreeBusy() { return pushOther(m_state->stack); }
unsigned CicalWriter::EndVFreeBusy() { return popOther(m_state->stack); }

unsigned CicalWriter::BeginVTimeZone() {
    m_state->stack.push_back(TimeZoneLevel);
    m_state->timeZone = std::make_unique<Zone>();
    return 0;
}

unsigned CicalWriter::EndVTimeZone() {
    State& s = *m_state;
    if (s.stack.empty() || s.stack.back() != TimeZoneLevel || !s.timeZone) return 1;
    s.stack.pop_back();
    s.timeZone->open = nullptr;
    s.zones.push_back(std::move(*s.timeZone));
    s.timeZone.reset();
    return 0;
}

namespace {
unsigned beginObservance(std::unique_ptr<Zone>& zone, bool daylight) {
    if (!zone || !zone->defined) return 1;
    zone->open = daylight ? &zone->daylight : &zone->standard;
    zone->open->present = true;
    return 0;
}
}  // namespace

unsigned CicalWriter::BeginStandard() { return beginObservance(m_state->timeZone, false); }
unsigned CicalWriter::EndStandard() { return 0; }
unsigned CicalWriter::BeginDaylight() { return beginObservance(m_state->timeZone, true); }
unsigned CicalWriter::EndDaylight() { return 0; }

unsigned CicalWriter::BeginProperty(PropertyId id) {
    State& s = *m_state;
    if (s.stack.empty()) return 1;
    s.property = id;
    s.parameter = PARAM_NO;
    if (s.event && s.stack.back() == EventLevel) {
        if (id == PROPERTY_ATTENDEE) s.event->attendees.push_back(Attendee{});
        if (id == PROPERTY_ORGANIZER) {
            s.event->organizer.name.clear();
            s.event->organizerSet = true;
        }
    }
    return 0;
}

unsigned CicalWriter::BeginProperty(std::string const& extensionName) {
    if (m_state->stack.empty()) return 1;
    m_state->property = extensionName == "X-ORV-REVISION" ? PROPERTY_ORV_REVISION : PROPERTY_X;
    return 0;
}

unsigned CicalWriter::EndProperty() {
    m_state->property = PROPERTY_NO;
    m_state->parameter = PARAM_NO;
    return 0;
}

unsigned CicalWriter::BeginParameter(ParameterId id) {
    if (m_state->stack.empty()) return 1;
    m_state->parameter = id;
    return 0;
}

unsigned CicalWriter::BeginParameter(std::string const&) {
    if (m_state->stack.empty()) return 1;
    m_state->parameter = PARAM_X;
    return 0;
}

unsigned CicalWriter::EndParameter() { return 0; }

unsigned CicalWriter::ParameterValue(std::string const& value) {
    State& s = *m_state;
    if (s.stack.empty()) return 1;
    if (s.parameter == PARAM_TZID) {
        s.zone = value;
        return 0;
    }
    if (!s.event) return 0;
    Event& e = *s.event;
    if (s.parameter == PARAM_CN) {
        std::string name;
        char const quote = value.find('"') != std::string::npos    ? '"'
                           : value.find('\'') != std::string::npos ? '\''
                                                                   : 0;
        unsigned result = 0;
        if (!quote) {
            name = value;
        } else if (value.back() == quote && value.find(quote) < value.size() - 1) {
            std::size_t const first = value.find(quote);
            name = value.substr(first + 1, value.size() - first - 2);
        } else {
            result = 1;
        }
        if (s.property == PROPERTY_ATTENDEE && !e.attendees.empty()) e.attendees.back().name = name;
        if (s.property == PROPERTY_ORGANIZER) e.organizer.name = name;
        return result;
    }
    if (s.parameter == PARAM_ENCODING) {
        if (s.property == PROPERTY_SUMMARY) e.summary.encoding = value;
        if (s.property == PROPERTY_LOCATION) e.location.encoding = value;
        if (s.property == PROPERTY_DESCRIPTION || s.property == PROPERTY_COMMENT) e.description.encoding = value;
    }
    return 0;
}

unsigned CicalWriter::RoleParameterValue(int role) {
    State& s = *m_state;
    if (s.stack.empty()) return 1;
    if (s.event && s.property == PROPERTY_ATTENDEE && !s.event->attendees.empty())
        s.event->attendees.back().role = role;
    return 0;
}

unsigned CicalWriter::ParameterNumberValue(int) { return m_state->stack.empty() ? 1 : 0; }

unsigned CicalWriter::BusyStatusPropertyValue(int status) {
    if (m_state->stack.empty()) return 1;
    if (m_state->event) m_state->event->busy = status >= 0 && status <= 3 ? status : 4;
    return 0;
}

unsigned CicalWriter::IntegerPropertyValue(std::uint32_t value) {
    State& s = *m_state;
    if (s.stack.empty()) return 1;
    if (!s.event) return 0;
    switch (s.property) {
    case PROPERTY_UID: s.event->uid = value; break;
    case PROPERTY_RELATEDTO: s.event->relatedTo = value; break;
    case PROPERTY_SEQUENCE: s.event->sequence = value; break;
    case PROPERTY_ORV_REVISION: s.event->revision = value; break;
    default: break;
    }
    return 0;
}

unsigned CicalWriter::ReservedPropertyValue31(int) { return m_state->stack.empty() ? 1 : 0; }
unsigned CicalWriter::ReservedPropertyValue32(int) { return m_state->stack.empty() ? 1 : 0; }

unsigned CicalWriter::CalAddressPropertyValue(std::string const& address) {
    State& s = *m_state;
    if (s.stack.empty()) return 1;
    if (!s.event) return 0;
    if (s.property == PROPERTY_ATTENDEE && !s.event->attendees.empty()) s.event->attendees.back().address = address;
    if (s.property == PROPERTY_ORGANIZER) s.event->organizer.address = address;
    return 0;
}

unsigned CicalWriter::DurationPropertyValue(data::Duration const& duration) {
    State& s = *m_state;
    if (s.stack.empty()) return 1;
    if (!s.event) return 0;
    if (s.stack.back() == AlarmLevel && s.property == PROPERTY_TRIGGER) {
        s.event->durationTriggers.push_back(duration);
    } else if (s.stack.back() == EventLevel) {
        s.event->duration = duration;
    }
    return 0;
}

unsigned CicalWriter::DatePropertyValue(data::Date const& date) {
    State& s = *m_state;
    if (s.stack.empty()) return 1;
    DateTime value{date, data::Time::Zero};
    if (s.event && s.property == PROPERTY_DTEND) {
        DateTime const& start = s.event->start.value;
        std::int64_t a = 0, b = 0;
        if (start.time == data::Time::Zero && start.toSeconds(a) && value.toSeconds(b) && (b - a) % 86400 == 0) {
            s.event->allDay = true;
        }
    }
    return DateTimePropertyValue(value);
}

unsigned CicalWriter::DateTimePropertyValue(DateTime const& dateTime) {
    State& s = *m_state;
    if (s.stack.empty()) return 1;
    Kind const level = s.stack.back();
    if (level == TimeZoneLevel) {
        if (!s.timeZone || !s.timeZone->open) return 1;
        if (s.property == PROPERTY_DTSTART) s.timeZone->open->start = dateTime;
        if (s.property == PROPERTY_RDATE) s.timeZone->open->rdates.push_back(dateTime);
        return 0;
    }
    if (!s.event) return 0;
    Event& e = *s.event;
    if (level == AlarmLevel) {
        if (s.property == PROPERTY_TRIGGER) e.dateTimeTriggers.push_back(dateTime);
        return 0;
    }
    Zoned const value{dateTime, s.zone};
    switch (s.property) {
    case PROPERTY_DTSTART: e.start = value; break;
    case PROPERTY_DTEND: e.end = value; break;
    case PROPERTY_RECURRENCEID: e.recurrenceId = value; break;
    case PROPERTY_EXDATE: e.exdates.push_back(value); break;
    case PROPERTY_RDATE: e.rdates.push_back(value); break;
    case PROPERTY_X_ORV_CHILD_RECURRENCE_IDS: e.children.push_back(value); break;
    default: break;
    }
    return 0;
}

unsigned CicalWriter::LocalDateTimePropertyValue(std::uint32_t utcSeconds, std::string const&) {
    DateTime value;
    // Seconds past 2100 are refused rather than moved.
    if (!DateTime::fromSeconds(utcSeconds, true, value)) return 1;
    return DateTimePropertyValue(value);
}

unsigned CicalWriter::MethodPropertyValue(int method) {
    m_state->method = method;
    return 0;
}

unsigned CicalWriter::ClassPropertyValue(int value) {
    if (m_state->stack.empty()) return 1;
    if (m_state->event) m_state->event->cls = value;
    return 0;
}

unsigned CicalWriter::PeriodPropertyValue(DateTime const& start, DateTime const&) {
    State& s = *m_state;
    if (s.stack.empty()) return 1;
    if (s.event && s.property == PROPERTY_RDATE) s.event->rdates.push_back(Zoned{start, s.zone});
    return 0;
}

unsigned CicalWriter::PeriodPropertyValue(DateTime const& start, data::Duration const&) {
    return PeriodPropertyValue(start, start);
}

unsigned CicalWriter::ReservedPropertyValue42(int) { return 0; }

unsigned CicalWriter::StatusPropertyValue(int status) {
    m_state->status = status;
    return m_state->stack.empty() ? 1 : 0;
}

unsigned CicalWriter::ReservedPropertyValue44(int) { return m_state->stack.empty() ? 1 : 0; }

unsigned CicalWriter::TextPropertyValue(std::string const& text) {
    State& s = *m_state;
    if (s.stack.empty()) return 1;
    if (s.timeZone && s.stack.back() == TimeZoneLevel && s.property == PROPERTY_TZID) {
        s.timeZone->defined = true;
        s.timeZone->name = text;
        return 0;
    }
    if (!s.event || s.stack.back() != EventLevel) return 0;
    Event& e = *s.event;
    switch (s.property) {
    case PROPERTY_SUMMARY: e.summary.value = text; break;
    case PROPERTY_LOCATION: e.location.value = text; break;
    case PROPERTY_DESCRIPTION:
    case PROPERTY_COMMENT:
        if (!e.description.value) e.description.value = text;
        break;
    default: break;
    }
    return 0;
}

unsigned CicalWriter::ReservedPropertyValue46(int) { return m_state->stack.empty() ? 1 : 0; }
unsigned CicalWriter::UriPropertyValue(std::string const&) { return m_state->stack.empty() ? 1 : 0; }

unsigned CicalWriter::UtcOffsetPropertyValue(data::UtcOffset const& offset) {
    State& s = *m_state;
    if (s.stack.empty()) return 1;
    if (!s.timeZone || !s.timeZone->open) return s.stack.back() == TimeZoneLevel ? 1 : 0;
    if (s.property == PROPERTY_TZOFFSETFROM) s.timeZone->open->from = offset;
    if (s.property == PROPERTY_TZOFFSETTO) s.timeZone->open->to = offset;
    return 0;
}

unsigned CicalWriter::BooleanPropertyValue(bool value) {
    if (m_state->stack.empty()) return 1;
    if (m_state->event && m_state->property == PROPERTY_ALLDAYEVENT) m_state->event->allDay = value;
    return 0;
}

namespace {
// The rule the open property fills: the event's, or the open observance's.
data::RecurrenceRule* openRule(CicalWriter::State& s);
}  // namespace

unsigned CicalWriter::RRuleFrequency(std::uint32_t frequency) {
    data::RecurrenceRule* rule = openRule(*m_state);
    if (!rule) return m_state->stack.empty() ? 1 : 0;
    *rule = data::RecurrenceRule();
    rule->frequency = frequency;
    return 0;
}

unsigned CicalWriter::RRuleUntilValue(DateTime const& until) {
    if (auto* rule = openRule(*m_state)) rule->until = until;
    return m_state->stack.empty() ? 1 : 0;
}

unsigned CicalWriter::RRuleUntilValue(data::Date const& until) {
    return RRuleUntilValue(DateTime{until, data::Time::Zero});
}

unsigned CicalWriter::RRuleCount(std::uint32_t count) {
    if (auto* rule = openRule(*m_state)) rule->count = count;
    return m_state->stack.empty() ? 1 : 0;
}

unsigned CicalWriter::RRuleInterval(std::uint32_t interval) {
    if (auto* rule = openRule(*m_state)) rule->interval = interval;
    return m_state->stack.empty() ? 1 : 0;
}

unsigned CicalWriter::RRuleBySecond(List const&) { return m_state->stack.empty() ? 1 : 0; }
unsigned CicalWriter::RRuleByMinute(List const&) { return m_state->stack.empty() ? 1 : 0; }
unsigned CicalWriter::RRuleByHour(List const&) { return m_state->stack.empty() ? 1 : 0; }

unsigned CicalWriter::RRuleByDay(List const& list) {
    if (auto* rule = openRule(*m_state)) rule->byDay = list;
    return m_state->stack.empty() ? 1 : 0;
}

unsigned CicalWriter::RRuleByMonthDay(List const& list) {
    if (auto* rule = openRule(*m_state)) rule->byMonthDay = list;
    return m_state->stack.empty() ? 1 : 0;
}

unsigned CicalWriter::RRuleByYearDay(List const&) { return m_state->stack.empty() ? 1 : 0; }
unsigned CicalWriter::RRuleByWeekNo(List const&) { return m_state->stack.empty() ? 1 : 0; }

unsigned CicalWriter::RRuleByMonth(List const& list) {
    if (auto* rule = openRule(*m_state)) rule->byMonth = list;
    return m_state->stack.empty() ? 1 : 0;
}

unsigned CicalWriter::RRuleBySetPos(List const& list) {
    if (auto* rule = openRule(*m_state)) rule->bySetPos = list;
    return m_state->stack.empty() ? 1 : 0;
}

unsigned CicalWriter::RRuleWeekStart(std::uint32_t weekday) {
    if (auto* rule = openRule(*m_state)) rule->weekStart = weekday;
    return m_state->stack.empty() ? 1 : 0;
}

unsigned CicalWriter::EndRRule() { return m_state->stack.empty() ? 1 : 0; }
unsigned CicalWriter::TimeZone(std::string const&) { return 0; }
unsigned CicalWriter::ReservedTextValue(std::string const&) { return m_state->stack.empty() ? 1 : 0; }

namespace {
data::RecurrenceRule* openRule(CicalWriter::State& s) {
    if (s.stack.empty()) return nullptr;
    if (s.stack.back() == TimeZoneLevel) return s.timeZone && s.timeZone->open ? &s.timeZone->open->rule : nullptr;
    if (s.stack.back() == EventLevel && s.event && s.property == PROPERTY_RRULE) return &s.event->rule;
    return nullptr;
}
}  // namespace

}  // namespace tuq::calendar::cical
