// The preloaded failing disk (testing/faultydisk) under a program that writes a file of 8 KB, as a
// full disk or a failing one takes each call: what a full disk holds stays writable, growth takes
// the room left, as much as fits, then fails, and a file that shrinks gives its room back; a
// failing disk fails every write.
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

namespace pav::testing {
namespace {

struct Case {
    char const* name;
    // The rule: its errno, its calls and the room left (0: none).
    char const* error;
    char const* on;
    long long room;
    // The probe's calls (see testing/faultydisk/probe.cpp) and what each returned, a line each.
    char const* calls;
    char const* returned;
};

std::string output(std::string const& command) {
    std::string out;
    FILE* const pipe = ::popen(command.c_str(), "r");
    if (!pipe) return "<no probe>";
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), int(buffer.size()), pipe)) out += buffer.data();
    ::pclose(pipe);
    return out;
}

TEST(FaultyDiskTest, CallsFailAsTheDiskWould) {
    Case const cases[] = {
        {"a full disk keeps what the file holds", "ENOSPC", "write", 0, "write:0:4096 write:4096:4096", "4096\n4096\n"},
        {"a full disk has no room to grow", "ENOSPC", "write", 0, "write:8192:4096 append:10", "ENOSPC\nENOSPC\n"},
        {"growth takes the room left, as much as fits", "ENOSPC", "write", 5000, "append:4096 append:4096 append:1",
         "4096\n904\nENOSPC\n"},
        {"a file that shrinks gives its room back", "ENOSPC", "write", 0, "truncate:4096 write:4096:4096 append:1",
         "0\n4096\nENOSPC\n"},
        {"a full quota is a full disk", "EDQUOT", "write", 0, "write:0:10 append:10", "10\nEDQUOT\n"},
        {"a failing disk fails every write", "EIO", "write", 0, "write:0:10 append:10", "EIO\nEIO\n"},
        {"failing syncs leave the writes", "EIO", "sync", 0, "append:10", "10\n"},
    };
    for (Case const& each : cases) {
        TempDir dir;
        std::string const file = dir.file("store.db");
        std::string const rules = dir.file("rules");
        {
            std::ofstream out(file, std::ios::binary);
            out << std::string(8192, 'x');
        }
        {
            std::ofstream out(rules);
            out << each.error << " " << each.on << " " << file;
            if (each.room > 0) out << " " << each.room;
            out << "\n";
        }
        EXPECT_EQ(each.returned, output(std::string("PAV_FAULTY_DISK=") + rules + " LD_PRELOAD=" + FAULTYDISK_LIBRARY +
                                        " " + FAULTYDISK_PROBE + " " + file + " " + each.calls))
            << each.name;
    }
}

}  // namespace
}  // namespace pav::testing
