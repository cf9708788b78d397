// libFuzzer target: any bytes as a CICAL record from another member, read into the CICAL writer;
// what the writer accepts must read back whole.
#include "runtime/log/SlogHelper.h"
#include "wmgroups/calendar/cical/CicalReader.h"
#include "wmgroups/calendar/cical/CicalWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    orv::log::detail::setThreshold(-1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    std::string const input(reinterpret_cast<char const*>(data), size);
    tuq::calendar::cical::CicalReader reader([] { return std::uint64_t{1400000000000}; });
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
