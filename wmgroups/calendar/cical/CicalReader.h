// Reads CICAL bytes, the compact calendar record that members exchange, into calendar callbacks.
// The bytes come from other phones: every length and count is checked against the bytes left.
#ifndef TUQ_CALENDAR_CICAL_CICALREADER_H
#define TUQ_CALENDAR_CICAL_CICALREADER_H

#include "runtime/io/Clock.h"
#include "wmgroups/calendar/CalendarWriter.h"

#include <cstdint>
#include <string>

namespace tuq::calendar::cical {

class CicalReader : public CalendarReader {
public:
    static constexpr std::uint8_t st_version = 16;
    static constexpr std::uint32_t st_maxValueLength = 0x10000;
    static constexpr std::size_t st_textLimit = 2047;

    // The clock stamps DTSTAMP.
    explicit CicalReader(orv::io::Clock clock);

    // 0 when the calendar ends with its closing tag, 1 otherwise; EndVCalendar always comes last.
    unsigned read(std::string const& source, CalendarWriter& writer) override;

    // The character-set nibble of the last flagged text record.
    std::uint8_t characterSet() const { return m_characterSet; }

private:
    orv::io::Clock const m_clock;
    std::uint8_t m_characterSet = 0;
};

}  // namespace tuq::calendar::cical

#endif
