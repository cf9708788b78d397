// One simulated phone: a private zeld with the phone's PIN, its sandbox as every phone has it
// (Sandbox.h: home, "../app/native" with each service's configuration file, "../app/META-INF" with
// the manifest, a sysroot for the fixed platform paths), and the services it runs as processes:
// pavcore, wmgroups, either or both, each with its own log and output file.
// A phone that runs the groups service without the messaging core has the test play the core
// (its profile object and its side of the private "proxy" object).
#ifndef PAV_TESTING_PHONE_PHONE_H
#define PAV_TESTING_PHONE_PHONE_H

#include "testing/TempDir.h"
#include "testing/phone/Sandbox.h"
#include "testing/phone/UiClient.h"

#include <sys/types.h>

#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orv::io {
class AsyncLoop;
}
namespace pav::testing {
class ProxyPeer;
class RawPeer;
class ZeldProcess;
}  // namespace pav::testing

namespace pav::testing::phone {

enum class Service { Core, Groups };

// "pavcore" or "wmgroups".
char const* programName(Service service);

class Phone {
public:
    struct Options {
        std::string pin = "2a3b4c5d";
        // The user's display name, set in the UI once the phone is set up; empty: none.
        std::string name;
        // The folder that links the phones' e-mail services; the phone's address is its PIN at
        // "example.org". Empty: no link.
        std::string emailLink;
        // The address of its e-mail account on the link (another phone's, for a restore through
        // it); empty: its PIN's at example.org.
        std::string emailAddress;
        // More variables for the phone's zeld ("ZELD_WITHOUT", "ZEL_DIALOG_ANSWER"...).
        std::map<std::string, std::string> zeldEnvironment;
        // Another program in a service's place (the kit's own tests run stand-ins).
        std::map<Service, std::string> programs;
        // More variables for the phone's services ("ZEL_WMID_OUTCOMES"...).
        std::map<std::string, std::string> serviceEnvironment;
    };

    // The options of a phone with its PIN, its user's name and its e-mail link (none when empty),
    // the others their defaults.
    static Options named(std::string pin, std::string name, std::string emailLink = "");

    Phone();
    explicit Phone(Options options);
    // The other options their defaults.
    explicit Phone(std::string pin);
    // A test that ends early leaves no service behind: the ones still running are killed. A failed
    // test keeps the services' and the UI's logs (see platform/zeld/testing/KeptLogs.h). With
    // $PAV_PHONE_LOGS set, the services' logs, UI replies and databases are kept there, named by PIN.
    ~Phone();
    Phone(Phone const&) = delete;
    Phone& operator=(Phone const&) = delete;

    std::string const& pin() const { return m_options.pin; }
    std::string const& name() const { return m_options.name; }
    std::string email() const { return m_sandbox.emailAddress(); }
    // Whether the phone's e-mail service reaches the other phones of the link.
    bool mailLinked() const { return !m_options.emailLink.empty(); }

    // Folders and files.
    Sandbox& sandbox() { return m_sandbox; }
    Sandbox const& sandbox() const { return m_sandbox; }
    std::string root() const { return m_sandbox.root(); }
    std::string home() const { return m_sandbox.home(); }
    std::string configPath(Service service) const;
    std::string logPath(Service service) const;
    std::string coreDatabase() const { return home() + "/master.db"; }
    // Where the groups service keeps its database (its data.dir is $HOME/data).
    std::string groupsDatabase() const { return home() + "/data/wmgroups.db"; }
    // Replaces the configuration file; the core's keeps its group for received files unless the
    // text names one.
    void config(Service service, std::string const& text);
    // Appends lines to the configuration file.
    void addConfig(Service service, std::string const& lines);
    void manifest(std::string const& text);
    // The core trusts this server certificate (DER) in its key negotiation.
    void trustServer(std::string const& certificate);
    // The core reaches the web services' stand-in on that port over https as scripts/run's phones
    // do, the phone trusting the CA folder; before the core starts.
    void reachWebServices(int port, std::string const& authority) { m_sandbox.reachWebServices(port, authority); }

    pav::testing::ZeldProcess& zeld() { return *m_zeld; }
    // Makes this phone's zeld the one that the test's PPS opens reach.
    void useZeld() const;
    // Stops and starts zeld again (in the phone's environment).
    void restartZeld();
    // The same with another PIN: the phone's files are found on another device.
    void restartZeld(std::string const& pin);
    // Kills zeld as a crash would (its services run on), and starts it again; startZeld returns
    // once the daemon answers.
    void killZeld();
    void startZeld();
    // What a new reader of the object finds in the phone's zeld: its whole text ("@name", then a line
    // per attribute), "" when zeld holds no such object.
    std::string readObject(std::string const& path) const;

    // The service's log and output (sanitizer reports among them), whole or since its last start.
    std::string log(Service service) const;
    std::string output(Service service) const;
    bool logged(Service service, std::string const& text) const;
    void clearLog(Service service);

    // Starts the service with the arguments, in the phone's environment; std::logic_error when it
    // runs already.
    pid_t start(Service service, std::vector<std::string> args = {});
    // The loop of this start runs.
    bool started(Service service) const { return logged(service, "Startup complete; starting main loop"); }
    bool running(Service service) const;
    pid_t pid(Service service) const;
    // Sends the signal and waits: the exit status (a signal's death is 1000 + the signal).
    int stop(Service service, int signal = SIGTERM);
    void kill(Service service) { stop(service, SIGKILL); }
    // Waits until the loop of this start runs; false when the service ended first (wait() then
    // gives its status).
    bool awaitStart(Service service);
    // Whether the service ended by itself (or was ended) by now; wait() then gives its status.
    bool ended(Service service);
    // Waits for the service to end by itself: its exit status, 0 when the leak checker crashed at its
    // exit without a report. Any other failing exit copies the output to stderr.
    int wait(Service service);
    // The CPU seconds (user and system) of the service's runs that ended and were waited for, to
    // their very end: killed runs and shutdowns count.
    double cpuSeconds(Service service) const {
        auto const found = m_cpuSeconds.find(service);
        return found == m_cpuSeconds.end() ? 0 : found->second;
    }
    // Runs to its end without being signalled.
    int run(Service service, std::vector<std::string> args);
    // Runs until its loop started (or it ended), runs the check, then stops it with SIGTERM; the
    // status either way.
    int runAndStop(Service service, std::vector<std::string> args, std::function<void()> const& whileRunning = {});

    // The UI client of the service's object, opened once it is served.
    UiClient& ui(Service service);
    // Another client of the service's object (another application, the phone's calendar).
    std::unique_ptr<UiClient> newClient(Service service) const;

    // What the sqlite3 shell prints for the statement on the database (read once its service
    // stopped); "<failed>" when the shell fails.
    static std::string query(std::string const& database, std::string const& sql);

    // What the phone's platform publishes besides zeld's own (Sandbox::platformObjects).
    void publishPlatformData();

    // The test plays the messaging core: its profile object, as the core publishes it once set up.
    void publishProfile(std::string const& registrationId, std::string const& displayName);
    // Writes the attributes ("name::value" lines) on the profile object (made again in a zeld
    // started again); false when it can't.
    bool writeProfile(std::string const& attributes);
    // The core's side of the private "proxy" object.
    std::unique_ptr<pav::testing::ProxyPeer> proxyPeer(orv::io::AsyncLoop& loop) const;
    std::string proxyPath() const;

    // Sets a variable of zeld's environment from its next start on (restartZeld).
    void setZeldVariable(std::string const& name, std::string const& value) { m_options.zeldEnvironment[name] = value; }
    // Sets a variable of the services' environment from their next start on.
    void setServiceVariable(std::string const& name, std::string const& value) {
        m_options.serviceEnvironment[name] = value;
    }
    // Preloads the library into the services from their next start on, after those preloaded
    // already (a faulty disk over a slow one).
    void preload(std::string const& library) {
        std::string& preloaded = m_options.serviceEnvironment["LD_PRELOAD"];
        if (preloaded.find(library) == std::string::npos) preloaded += (preloaded.empty() ? "" : ":") + library;
    }

private:
    struct Running {
        pid_t pid = -1;
        // The status of a run that ended while it was awaited.
        int endStatus = -1;
        std::size_t logOffset = 0;
        std::size_t outputOffset = 0;
    };
    // Sets the phone's zeld variables while it lives.
    class Environment;

    std::string prv_outputPath(Service service) const;
    // The service's log since its last start.
    std::string prv_runLog(Service service) const;
    // How the groups service says it takes requests (UiClient::Readiness).
    UiClient::Readiness prv_groupsReadiness() const;
    // wait(); a service told to end (told) that hangs shows its threads and is killed.
    int prv_wait(Service service, bool told);

    Options m_options;
    TempDir m_dir;
    Sandbox m_sandbox;
    std::unique_ptr<pav::testing::ZeldProcess> m_zeld;
    std::map<Service, Running> m_running;
    std::map<Service, double> m_cpuSeconds;
    std::map<Service, std::unique_ptr<UiClient>> m_ui;
    std::unique_ptr<pav::testing::RawPeer> m_profile;
};

// Configuration lines of a groups service in the process tests: retries come quickly so that what
// a killed phone lost arrives again within the test.
extern char const* const quickGroupRetries;

// True when the texts occur in the log in this order.
bool inOrder(std::string const& log, std::vector<std::string> const& texts);
// The file's permission bits; all ones when it can't be read.
unsigned fileMode(std::string const& path);

}  // namespace pav::testing::phone

#endif
