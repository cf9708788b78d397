// Outside programs as oracles: the sqlite3 shell on database files, Python on computed values.
#ifndef TUQ_TESTS_TOOLS_H
#define TUQ_TESTS_TOOLS_H

#include "testing/Process.h"

#include <unistd.h>

#include <string>

namespace tuq::test {

using pav::testing::runProgram;

// The sqlite3 shell's rows: columns joined by "|", one line per row.
inline std::string sqliteTool(std::string const& path, std::string const& sql) {
    return runProgram({"sqlite3", path, sql});
}

// Debian's interpreter when present: bootstrap installs the oracles' modules (dateutil, zoneinfo data) for it.
inline std::string pythonProgram() { return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3"; }

inline std::string python(std::string const& source) { return runProgram({pythonProgram(), "-c", source}); }

}  // namespace tuq::test

#endif
