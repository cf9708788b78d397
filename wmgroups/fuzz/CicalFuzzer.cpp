// libFuzzer target: any bytes as a CICAL record from another member, read into the CICAL writer;
// what the writer accepts must read back whole. The same bytes go through the appointment model as
// the service takes them: into a vCalendar, its next occurrence, its JSON (which must read back)
// and its CICAL bytes.
#include "runtime/io/Clock.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/calendar/cical/CicalReader.h"
#include "wmgroups/calendar/cical/CicalWriter.h"
#include "wmgroups/calendar/json/JsonReader.h"
#include "wmgroups/calendar/vcalendar/VCalendarReader.h"
#include "wmgroups/calendar/vcalendar/VCalendarWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    orv::log::detail::setThreshold(-1);
    return 0;
}

namespace {

void throughTheModel(std::string const& input) {
    using namespace tuq::calendar;
    vcalendar::VCalendar calendar;
    vcalendar::VCalendarWriter writer(calendar);
    cical::CicalReader(orv::io::Clock([] { return std::uint64_t{1400000000000}; })).read(input, writer);
    if (calendar.events.empty()) return;
    data::DateTime search, start, end;
    data::DateTime::fromSeconds(1400000000, true, search);
    calendar.events.front().recurrence.getNextWithEnd(search, start, end);
    std::string bytes;
    cical::CicalWriter cicalWriter(bytes, true);
    vcalendar::VCalendarReader(cicalWriter, calendar).write();
    std::string const json = calendar.getAsJson();
    vcalendar::VCalendar again;
    vcalendar::VCalendarWriter againWriter(again);
    try {
        json::JsonReader reader(againWriter);
        reader.read(json, againWriter);
    } catch (orv::json::parser::exception const& e) {
        std::fprintf(stderr, "the appointment's JSON does not read back: %s\n%s\n", e.what(), json.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    std::string const input(reinterpret_cast<char const*>(data), size);
    throughTheModel(input);
    tuq::calendar::cical::CicalReader reader(orv::io::Clock([] { return std::uint64_t{1400000000000}; }));
    std::string written;
    tuq::calendar::cical::CicalWriter writer(written, true);
    if (reader.read(input, writer) != 0) return 0;
    if (writer.EndVCalendar() != 0) return 0;
    std::string again;
    tuq::calendar::cical::CicalWriter second(again, true);
    if (reader.read(written, second) != 0) {
        std::fprintf(stderr, "CICAL written by the writer does not read back\n");
        std::abort();
    }
    return 0;
}
