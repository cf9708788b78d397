// Reads CICAL bytes, the compact calendar record that members exchange, into calendar callbacks.
// The bytes come from other phones: every length and count is checked against the bytes left.
#ifndef TUQ_CALENDAR_CICAL_CICALREADER_H
#define TUQ_CALENDAR_CICAL_CICALREADER_H

#include "wmgroups/calendar/CalendarWriter.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tuq::calendar::cical {

class CicalReader : public CalendarReader {
public:
    using Clock = std::function<std::uint64_t()>;

    static constexpr std::uint8_t st_version = 16;
    static constexpr std::uint32_t st_maxValueLength = 0x10000;
    static constexpr std::size_t st_textLimit = 2047;

    // The clock (milliseconds since 1970) stamps DTSTAMP; it defaults to currentTimeMillis.
    explicit CicalReader(Clock clock = Clock());

    // 0 when the calendar ends with its closing tag, 1 otherwise; EndVCalendar always comes last.
    unsigned read(std::string const& source, CalendarWriter& writer) override;

    // The character-set nibble of the last flagged text record.
    std::uint8_t characterSet() const { return m_characterSet; }

private:
    Clock m_clock;
    std::uint8_t m_characterSet = 0;
};

}  // namespace tuq::calendar::cical

#endif
