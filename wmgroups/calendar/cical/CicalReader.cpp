#include "wmgroups/calendar/cical/CicalReader.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/calendar/data/TimeZoneNumbers.h"
#include "wmgroups/utils/print.h"
#include "wmgroups/utils/utf8.h"

#include <boost/optional/optional.hpp>

#include <set>
#include <vector>

namespace tuq::calendar::cical {

namespace {

using data::DateTime;

// Bytes of the record stream with the position; every read checks what is left.
class Input {
public:
    explicit Input(std::string const& bytes) : m_bytes(bytes) {}

    bool byte(std::uint8_t& out) {
        if (m_position >= m_bytes.size()) return false;
        out = static_cast<std::uint8_t>(m_bytes[m_position++]);
        return true;
    }
    // Most significant group first, at most 5 bytes, at most 32 bits.
    bool number(std::uint32_t& out) {
        std::uint32_t value = 0;
        for (int count = 1; count <= 5; ++count) {
            std::uint8_t b;
            if (!byte(b)) return false;
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80)) {
                out = value;
                return true;
            }
            if (count == 4 && (value & 0x0E000000u)) return false;
        }
        return false;
    }
    bool take(std::uint32_t length, std::string& out) {
        if (length > m_bytes.size() - m_position) return false;
        out.assign(m_bytes, m_position, length);
        m_position += length;
        return true;
    }

private:
    std::string const& m_bytes;
    std::size_t m_position = 0;
};

std::uint32_t bigEndian(std::string const& value) {
    std::uint32_t n = 0;
    for (unsigned char c : value) n = (n << 8) | c;
    return n;
}

// Internal identifiers of the wire tags 1 to 96; 0 is skipped silently.
int internalId(unsigned tag) {
    if (tag >= 1 && tag <= 22) return static_cast<int>(tag);
    switch (tag) {
    case 23: return 24;
    case 24: return 25;
    case 25: return 26;
    case 26: return 27;
    case 27: return 29;
    case 28: return 30;
    case 29: return 31;
    case 30: return 32;
    case 31: return 33;
    case 32: return 23;
    case 33: return 36;
    case 48: return 35;
    case 49: return 34;
    case 65: return 37;
    case 96: return 38;
    default: return 0;
    }
}

bool isUtf8(std::string const& text) {
    std::size_t position = 0;
    std::uint32_t codePoint;
    while (position < text.size()) {
        if (!utils::utf8::readCodePoint(text, position, codePoint)) return false;
    }
    return true;
}

struct Event {
    boost::optional<std::uint32_t> start, end, recurrenceId, recurrenceEnd;
    std::uint32_t uid = 0;
    std::uint32_t relatedTo = 0;
    boost::optional<std::uint16_t> zone;
    boost::optional<std::uint32_t> reminderMinutes;
    boost::optional<std::string> description;
    data::RecurrenceRule rule;
    bool dayOfMonthRead = false;
    std::vector<std::uint32_t> exdates;
};

class Run {
public:
    Run(CalendarWriter& writer, std::uint64_t nowMillis) : m_writer(writer), m_nowSeconds(nowMillis / 1000) {}

    void text(PropertyId id, std::string const& raw) {
        std::string value = raw.substr(0, raw.find('\0'));
        if (value.size() > CicalReader::st_textLimit) value.resize(CicalReader::st_textLimit);
        if (isUtf8(value)) {
            ORV_LOG(6) << "CicalReader::WriteTextProperty(PropertyType): '" << utils::escaped(value)
                       << "' - valid UTF-8";
        } else {
            ORV_LOG(6) << "CicalReader::WriteTextProperty(PropertyType): '" << utils::escaped(value)
                       << " - not valid UTF-8 so encode";
            std::string converted;
            for (unsigned char c : value) utils::utf8::appendCodePoint(converted, c);
            value = converted;
        }
        m_writer.BeginProperty(id);
        m_writer.TextPropertyValue(value);
        m_writer.EndProperty();
    }
    void extension(char const* name, std::string const& value) {
        m_writer.BeginProperty(std::string(name));
        m_writer.TextPropertyValue(value);
        m_writer.EndProperty();
    }
    // Seconds past 2100 are refused: the value is dropped.
    boost::optional<DateTime> utc(std::uint32_t seconds) {
        DateTime out;
        if (!DateTime::fromSeconds(seconds, true, out)) {
            ORV_LOG(3) << "CicalReader: date beyond the calendar's range dropped, seconds=" << seconds;
            return boost::none;
        }
        return out;
    }
    void dateProperty(PropertyId id, std::uint32_t seconds, Event const& event) {
        boost::optional<DateTime> value = utc(seconds);
        if (!value) return;
        boost::optional<std::string> zone = event.zone ? data::timeZoneNameFromNumber(*event.zone) : boost::none;
        m_writer.BeginProperty(id);
        if (zone) {
            m_zones.insert(*event.zone);
            m_writer.BeginParameter(PARAM_TZID);
            m_writer.ParameterValue(*zone);
            m_writer.EndParameter();
            m_writer.LocalDateTimePropertyValue(seconds, *zone);
        } else {
            m_writer.DateTimePropertyValue(*value);
        }
        m_writer.EndProperty();
    }
    void integer(PropertyId id, std::uint32_t value) {
        m_writer.BeginProperty(id);
        m_writer.IntegerPropertyValue(value);
        m_writer.EndProperty();
    }

    // One record of an event: false ends the read as a failure.
    void record(unsigned tag, std::string const& value, Event& event) {
        int const id = tag >= 1 && tag <= 96 ? internalId(tag) : 0;
        if (id == 0) return;
        std::size_t const length = value.size();
        auto const number = [&](std::size_t width) {
            return length == width ? boost::optional<std::uint32_t>(bigEndian(value)) : boost::none;
        };
        // Seconds past 2100 are refused as if the record were absent.
        auto const seconds = [&]() -> boost::optional<std::uint32_t> {
            auto n = number(4);
            if (n && !utc(*n)) return boost::none;
            return n;
        };
        switch (tag) {
        case 2:
            if (auto n = number(4)) event.uid = *n;
            break;
        case 3:
            if (auto n = number(4)) integer(PROPERTY_SEQUENCE, *n);
            break;
        case 5:
            if (auto n = number(4)) event.relatedTo = *n;
            break;
        case 11:
            if (auto n = seconds()) event.start = *n;
            break;
        case 12:
            if (auto n = seconds()) event.end = *n;
            break;
        case 13: text(PROPERTY_SUMMARY, value); break;
        case 14: text(PROPERTY_LOCATION, value); break;
        case 15:
            if (auto n = number(4)) event.reminderMinutes = *n;
            break;
        case 16:
            if (auto n = number(1)) {
                if (*n >= 1 && *n <= 4) event.rule.frequency = data::DAILY + *n - 1;
            }
            break;
        case 17:
            if (auto n = number(1)) {
                if (!event.dayOfMonthRead) {
                    for (int w = 0; w < 7; ++w) {
                        if (*n & (1u << w)) event.rule.byDay.push_back(static_cast<std::int16_t>(w));
                    }
                }
            }
            break;
        case 18:
            if (auto n = number(1)) event.rule.byMonth.push_back(static_cast<std::int8_t>(*n));
            break;
        case 19:
            if (auto n = number(1)) {
                event.dayOfMonthRead = true;
                event.rule.byDay.clear();
                event.rule.byMonthDay.push_back(static_cast<std::int8_t>(*n));
            }
            break;
        case 20:
            if (auto n = number(4)) event.rule.count = *n;
            break;
        case 21:
            if (auto n = number(4)) event.rule.interval = *n;
            break;
        case 22:
            if (auto n = number(2))
                event.rule.bySetPos.push_back(*n > 4 ? std::int16_t(-1) : static_cast<std::int16_t>(*n));
            break;
        case 23:
            if (auto n = seconds()) event.exdates.push_back(*n);
            break;
        case 24: {
            std::string description = value.substr(0, value.find('\0'));
            event.description = description;
            break;
        }
        case 25:
            if (auto n = seconds()) event.recurrenceId = *n;
            break;
        case 26:
            if (auto n = number(4)) extension("X-ORV-REVISION", std::to_string(*n));
            break;
        case 27:
            if (auto n = number(1)) {
                m_writer.BeginProperty(PROPERTY_ALLDAYEVENT);
                m_writer.BooleanPropertyValue(*n == 1);
                m_writer.EndProperty();
            }
            break;
        case 28:
            if (auto n = number(1)) {
                m_writer.BeginProperty(PROPERTY_FREEBUSY);
                m_writer.BusyStatusPropertyValue(*n <= 3 ? static_cast<int>(*n) : 2);
                m_writer.EndProperty();
            }
            break;
        case 29:
            if (number(2)) extension("XXX_UNKNOWN_VALUE", "In NcCicalServerBitmask");
            break;
        case 30:
            if (number(2)) extension("XXX_UNKNOWN_VALUE", "In NcCicalTimezoneOffset");
            break;
        case 31:
            if (auto n = number(2)) event.zone = static_cast<std::uint16_t>(*n);
            break;
        case 32:
            if (auto n = seconds()) event.recurrenceEnd = *n;
            break;
        case 49:
            if (auto n = number(1)) {
                m_writer.BeginProperty(PROPERTY_CLASS);
                m_writer.ClassPropertyValue(*n >= 1 && *n <= 3 ? static_cast<int>(*n) : 0);
                m_writer.EndProperty();
            }
            break;
        default:
            ORV_LOG(5) << "CicalReader::Handlers::process - "
                       << ": Received unsupported message: " << id;
            break;
        }
    }

    void finish(Event& event) {
        if (event.relatedTo != 0 && event.recurrenceId) integer(PROPERTY_RELATEDTO, event.relatedTo);
        integer(PROPERTY_UID, event.uid);
        if (event.start) dateProperty(PROPERTY_DTSTART, *event.start, event);
        if (event.end) dateProperty(PROPERTY_DTEND, *event.end, event);
        if (event.recurrenceId) {
            if (auto value = utc(*event.recurrenceId)) {
                m_writer.BeginProperty(PROPERTY_RECURRENCEID);
                m_writer.DateTimePropertyValue(*value);
                m_writer.EndProperty();
            }
        }
        if (event.description) text(PROPERTY_DESCRIPTION, *event.description);
        prv_rule(event);
        prv_exdates(event);
        DateTime now;
        if (DateTime::fromSeconds(static_cast<std::int64_t>(m_nowSeconds), true, now)) {
            m_writer.BeginProperty(PROPERTY_DTSTAMP);
            m_writer.DateTimePropertyValue(now);
            m_writer.EndProperty();
            if (!event.start) {
                m_writer.BeginProperty(PROPERTY_DTSTART);
                m_writer.DateTimePropertyValue(now);
                m_writer.EndProperty();
            }
        }
        if (event.reminderMinutes) {
            ORV_LOG(7) << "::trigger(), reminder minutes: " << *event.reminderMinutes;
            m_writer.BeginVAlarm();
            m_writer.BeginProperty(PROPERTY_ACTION);
            m_writer.TextPropertyValue("DISPLAY");
            m_writer.EndProperty();
            m_writer.BeginProperty(PROPERTY_TRIGGER);
            m_writer.BeginParameter(PARAM_VALUE);
            m_writer.ParameterValue("DURATION");
            m_writer.EndParameter();
            m_writer.DurationPropertyValue(
                data::Duration::fromSeconds(-60 * static_cast<std::int64_t>(*event.reminderMinutes)));
            m_writer.EndProperty();
            m_writer.EndVAlarm();
        }
        m_writer.EndVEvent();
    }

    void zones() {
        for (std::uint16_t code : m_zones) {
            if (auto name = data::timeZoneNameFromNumber(code)) m_writer.TimeZone(*name);
        }
    }

private:
    void prv_rule(Event const& event) {
        data::RecurrenceRule const& rule = event.rule;
        if (rule.frequency == data::NO_RECURRENCE) return;
        m_writer.BeginProperty(PROPERTY_RRULE);
        m_writer.RRuleFrequency(rule.frequency);
        if (event.recurrenceEnd) {
            if (auto until = utc(*event.recurrenceEnd)) m_writer.RRuleUntilValue(*until);
        }
        if (rule.count) m_writer.RRuleCount(rule.count);
        m_writer.RRuleInterval(rule.interval ? rule.interval : 1);
        m_writer.RRuleByDay(rule.byDay);
        m_writer.RRuleByMonthDay(rule.byMonthDay);
        m_writer.RRuleByYearDay(rule.byYearDay);
        m_writer.RRuleByMonth(rule.byMonth);
        m_writer.RRuleBySetPos(rule.bySetPos);
        m_writer.RRuleWeekStart(rule.weekStart);
        m_writer.EndRRule();
        m_writer.EndProperty();
    }
    void prv_exdates(Event const& event) {
        if (event.exdates.empty()) return;
        boost::optional<std::string> zone = event.zone ? data::timeZoneNameFromNumber(*event.zone) : boost::none;
        m_writer.BeginProperty(PROPERTY_EXDATE);
        if (zone) {
            m_writer.BeginParameter(PARAM_TZID);
            m_writer.ParameterValue(*zone);
            m_writer.EndParameter();
        }
        for (std::uint32_t seconds : event.exdates) {
            DateTime value;
            if (!DateTime::fromSeconds(seconds, !zone, value)) continue;
            m_writer.DateTimePropertyValue(value);
        }
        m_writer.EndProperty();
    }

    CalendarWriter& m_writer;
    std::uint64_t m_nowSeconds;
    std::set<std::uint16_t> m_zones;
};

}  // namespace

CicalReader::CicalReader(orv::io::Clock clock) : m_clock(std::move(clock)) {}

unsigned CicalReader::read(std::string const& source, CalendarWriter& writer) {
    writer.BeginVCalendar();
    writer.BeginProperty(PROPERTY_VERSION);
    writer.TextPropertyValue("2.0");
    writer.EndProperty();
    writer.BeginProperty(PROPERTY_PRODID);
    writer.TextPropertyValue("//TALLOWMERE LABS//WQS 3.0");
    writer.EndProperty();
    if (source.size() < 2 || static_cast<std::uint8_t>(source[1]) != st_version) {
        writer.EndVCalendar();
        return 1;
    }
    writer.BeginProperty(PROPERTY_METHOD);
    writer.MethodPropertyValue(15);
    writer.EndProperty();

    Input input(source);
    std::uint8_t header;
    input.byte(header);
    input.byte(header);
    Run run(writer, m_clock.milliseconds());
    // One record: false when the bytes run out or a length is malformed.
    auto const nextRecord = [&](std::uint8_t& tag, std::string& value) {
        if (!input.byte(tag)) return false;
        if (tag == 0) return true;
        std::uint32_t length = 0;
        if (tag == 255) {
            std::string skipped;
            if (!input.number(length) || !input.take(length, skipped)) return false;
        }
        if (!input.number(length) || length > st_maxValueLength || !input.take(length, value)) return false;
        if (tag & 0x80) {
            tag &= 0x7F;
            if (!value.empty()) {
                m_characterSet = static_cast<std::uint8_t>(value[0]) & 0x0F;
                value.erase(0, 1);
            }
        }
        return true;
    };
    unsigned result = 1;
    while (true) {
        std::uint8_t tag = 0;
        std::string value;
        if (!nextRecord(tag, value)) break;
        if (tag == 0) {
            run.zones();
            result = 0;
            break;
        }
        writer.BeginVEvent();
        Event event;
        bool complete = false;
        while (true) {
            run.record(tag, value, event);
            value.clear();
            if (!nextRecord(tag, value)) break;
            if (tag == 0) {
                complete = true;
                break;
            }
        }
        if (!complete) break;
        run.finish(event);
    }
    writer.EndVCalendar();
    return result;
}

}  // namespace tuq::calendar::cical
