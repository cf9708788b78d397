// Test helper: the logs of a failed test's processes outlive their temporary folders. With
// $PAV_TEST_LOGS set (ctest sets it per test program and shard), the files are copied to
// <$PAV_TEST_LOGS>/<Suite.Test>/<prefix><file name>, their last lines are printed with where they
// are, and the folder is recorded with the test's result (the test programs' closing summary
// names it).
#ifndef ZEL_ZELD_TESTING_KEPTLOGS_H
#define ZEL_ZELD_TESTING_KEPTLOGS_H

#include <string>
#include <vector>

namespace pav::testing {

// Does it when the running test has failed; false when it did nothing.
bool keepLogsOfFailedTest(std::string const& prefix, std::vector<std::string> const& files);

// The last lines of the text, each cut short.
std::string lastLines(std::string const& text, std::size_t lines);

}  // namespace pav::testing

#endif
