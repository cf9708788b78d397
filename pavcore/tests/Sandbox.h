// A phone for pavcore run as a real process: a private zeld with the device PIN, a sysroot with
// "/base/" and "/etc/os.version", and a sandbox home with the configuration file and manifest
// where the service looks for them ($HOME/../app/...). The service's log goes to a file.
#ifndef PAV_PAVCORE_TESTS_SANDBOX_H
#define PAV_PAVCORE_TESTS_SANDBOX_H

#include "platform/sysroot/sysroot.h"
#include "platform/wmio/peer.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "testing/Process.h"
#include "testing/TempDir.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <boost/filesystem/operations.hpp>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace pav::testing {

class Sandbox {
public:
    static constexpr char const* pin = "2a3b4c5d";

    explicit Sandbox(std::string const& devicePin = pin) {
        ::setenv(zel::wmio::peer::pinEnvironmentName, devicePin.c_str(), 1);
        m_zeld = std::make_unique<zel::testing::ZeldProcess>();
        boost::filesystem::create_directories(root() + "/base");
        boost::filesystem::create_directories(root() + "/etc");
        boost::filesystem::create_directories(home());
        boost::filesystem::create_directories(m_dir.file("appdata/app/native"));
        boost::filesystem::create_directories(m_dir.file("appdata/app/META-INF"));
        writeWhole(root() + "/etc/os.version", "10.3.2.1\n");
        manifest("Manifest-Version: 1.0\nPackage-Version: 1.4.0.27\n");
        config("");
    }
    ~Sandbox() { ::unsetenv(zel::wmio::peer::pinEnvironmentName); }

    std::string root() const { return m_dir.file("root"); }
    std::string home() const { return m_dir.file("appdata/data"); }
    std::string configPath() const { return m_dir.file("appdata/app/native/pavcore.cfg"); }
    std::string logPath() const { return m_dir.file("slog"); }
    std::string database() const { return home() + "/master.db"; }
    zel::testing::ZeldProcess& zeld() { return *m_zeld; }

    // The phone's group for received files ("1000_shared") does not exist here: the service's own
    // group stands in unless the text names one.
    void config(std::string const& text) {
        std::string const group = text.find("fileTransfer.receive.group") == std::string::npos
                                      ? "\nfileTransfer.receive.group = " + std::to_string(::getegid()) + "\n"
                                      : "";
        writeWhole(configPath(), text + group);
    }
    void manifest(std::string const& text) { writeWhole(m_dir.file("appdata/app/META-INF/MANIFEST.MF"), text); }
    std::string log() const { return readWhole(logPath()); }
    void clearLog() { std::remove(logPath().c_str()); }

    // Starts pavcore with the arguments in this phone's environment.
    pid_t start(std::vector<std::string> args = {}) {
        m_zeld->use();
        std::vector<std::string> environment{
            "HOME=" + home(), std::string(zel::sysroot::environmentName) + "=" + root(), "ZEL_SLOG_FILE=" + logPath(),
            "LANG=C", "ZEL_RUNTIME_DIR=" + m_zeld->folder()};
        if (char const* path = std::getenv("PATH")) environment.push_back(std::string("PATH=") + path);
        return spawn(PAVCORE_PROGRAM, std::move(args), std::move(environment), m_dir.file("stdout"));
    }
    std::string standardOutput() const { return readWhole(m_dir.file("stdout")); }

    static int wait(pid_t pid) { return waitExit(pid); }

    // Runs to its end without being signalled.
    int run(std::vector<std::string> args = {}) { return wait(start(std::move(args))); }

    // Runs until the loop has started, then stops it with SIGTERM; the status of the run either way.
    // The wait is bounded by the process itself: a service that ends early is seen by waitpid.
    int runAndStop(std::vector<std::string> args = {}) {
        // A log of an earlier run already holds the line: only this run's part counts.
        std::size_t const from = log().size();
        pid_t pid = start(std::move(args));
        int status = 0;
        while (log().find("Startup complete; starting main loop", from) == std::string::npos) {
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::kill(pid, SIGTERM);
        return wait(pid);
    }

private:
    TempDir m_dir;
    std::unique_ptr<zel::testing::ZeldProcess> m_zeld;
};

// The position of each text in the log, in order; npos entries when one is missing or out of order.
inline bool inOrder(std::string const& log, std::vector<std::string> const& texts) {
    std::size_t at = 0;
    for (auto const& t : texts) {
        at = log.find(t, at);
        if (at == std::string::npos) return false;
        at += t.size();
    }
    return true;
}

inline unsigned fileMode(std::string const& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0xFFFFFFFFu;
}

}  // namespace pav::testing

#endif
