// What the kernel tells of a running process and of the machine: its own share of memory, CPU time, the
// core count and load, and the limits a run of many phones needs raised.
#ifndef PAV_TESTING_SIM_PROC_H
#define PAV_TESTING_SIM_PROC_H

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pav::testing::sim {

// Proportional set size in kilobytes (shared pages split among their users); 0 when the process
// is gone.
std::uint64_t proportionalKb(pid_t pid);
// User plus system CPU seconds so far; 0 when the process is gone.
double cpuSeconds(pid_t pid);
// "8 cores, load 1.20 0.80 0.50".
std::string machineText();
// Memory the machine can still give, in kilobytes.
std::uint64_t availableKb();
// The bytes a database's tables and indexes take (its pages but the free ones), read through the
// sqlite3 shell, also while its service runs; 0 when it can't be read.
std::uint64_t storeBytes(std::string const& database);

// The core store's contacts without a key (no exchange with them ended yet), read as storeBytes
// reads.
std::size_t contactsWithoutKey(std::string const& coreDatabase);

// Raises the soft limits of open files and processes to what `files` and `processes` need (up to
// the hard limits); "" when they suffice, else why not.
std::string raiseLimits(std::uint64_t files, std::uint64_t processes);

// The value at the fraction (0.5, 0.99, 1) of the sorted values; 0 for none.
double percentile(std::vector<double> values, double fraction);

}  // namespace pav::testing::sim

#endif
