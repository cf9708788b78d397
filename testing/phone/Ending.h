// How a test's program ends once told to: its status, a hang shown as where its threads are, and
// the leak checker's own crash told apart from a report.
#ifndef PAV_TESTING_PHONE_ENDING_H
#define PAV_TESTING_PHONE_ENDING_H

#include <sys/types.h>

#include <string>

namespace pav::testing::phone {

// Past this a program told to end is taken as hung: a sanitized one ends in seconds, at load 30 too.
constexpr int st_endLimitSeconds = 180;

// Waits for the program (named by what) that was sent a signal to end: its exit status (a
// signal's death as 1000 + the signal). One that has not ended past limitSeconds has its threads'
// stacks written to the standard error (by gdb, where there is one) and is killed.
int awaitEnd(pid_t pid, std::string const& what, double* cpuSeconds = nullptr, int limitSeconds = st_endLimitSeconds);

// Past this a program that has not started is taken as hung.
constexpr int st_startLimitSeconds = 300;

// Writes why and where the program's threads are (by gdb, where there is one) to the standard error.
void showThreads(pid_t pid, std::string const& why);

// The leak checker's own tracer thread can crash while it stops the world at exit, on a loaded
// machine; it then exits 1 without having checked anything. That is the tool failing, not a
// report: the caller says so and takes it as the exit the program made. Any report still fails.
bool leakCheckerCrashedAlone(std::string const& output);

}  // namespace pav::testing::phone

#endif
