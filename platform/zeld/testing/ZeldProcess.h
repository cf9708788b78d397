// Test helper: a private zeld on a temporary runtime folder, for the life of the object.
// The constructor points ZEL_RUNTIME_DIR of this process at the folder, so PPS opens reach it;
// with several (several phones), use() picks the one that later opens reach. A daemon that ends
// with a non-zero status (a sanitizer report, a crash) fails the running test.
#ifndef ZEL_ZELD_TESTING_ZELDPROCESS_H
#define ZEL_ZELD_TESTING_ZELDPROCESS_H

#include <sys/types.h>
#include <string>

namespace pav::testing {

class ZeldProcess {
public:
    // Starts zeld and waits until it answers; throws std::runtime_error when it does not.
    ZeldProcess();
    // Stops zeld and removes the folder.
    ~ZeldProcess();
    ZeldProcess(ZeldProcess const&) = delete;
    ZeldProcess& operator=(ZeldProcess const&) = delete;

    std::string const& folder() const { return m_folder; }
    void use() const;
    pid_t pid() const { return m_pid; }
    bool running() const { return m_pid > 0; }

    void start();
    // SIGTERM and wait; returns the exit status (-1 when it was not running or died of a signal).
    int stop();
    // SIGKILL and wait, as a crash ends it: its sockets stay behind in the folder, and what it held
    // (objects, datagrams, reports) is gone.
    void kill();
    // The CPU seconds (user and system) of the runs stopped so far, each to its very end.
    double cpuSeconds() const { return m_cpuSeconds; }
    void restart() {
        stop();
        start();
    }

    // The zeld program and the zelpps command-line client that the build made.
    static std::string zeldPath();
    static std::string zelppsPath();

private:
    // Sends the signal and waits: the wait status.
    int prv_end(int signal);

    std::string m_folder;
    pid_t m_pid = -1;
    double m_cpuSeconds = 0;
};

}  // namespace pav::testing

#endif
