#include "testing/phone/Phone.h"

#include "platform/pps/client.h"
#include "platform/zeld/testing/KeptLogs.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "platform/zeld/tests/RawPeer.h"
#include "testing/Process.h"
#include "testing/ProxyPeer.h"
#include "testing/phone/Ending.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/filesystem/operations.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace pav::testing::phone {

namespace {

std::string uiPath(Service service) {
    return service == Service::Core ? "/pps/services/pavcore/pav" : "/pps/services/wmgroups/tuq";
}

std::string pipeName(Service service) { return service == Service::Core ? "pav" : "tuq-pps"; }

// The requests the groups service takes before it is ready: the lists of its globals and
// requestListAll.
bool takenBeforeReady(std::string const& json) {
    std::size_t const end = json.find('"', 2);
    std::string const name = json.compare(0, 2, "{\"") == 0 && end != std::string::npos ? json.substr(2, end - 2) : "";
    return name == "requestListAll" ||
           (name.compare(0, 11, "requestList") == 0 && json.find(R"("type":"global")") != std::string::npos);
}

// What of a phone's sandbox its options name.
Sandbox::Options sandboxOptions(Phone::Options const& options) {
    Sandbox::Options sandbox;
    sandbox.pin = options.pin;
    sandbox.emailLink = options.emailLink;
    sandbox.emailAddress = options.emailAddress;
    return sandbox;
}

}  // namespace

char const* const quickGroupRetries =
    "connections.unackedRetryTimeout=500\nconnections.sentQMTRetryTimeout=1500\n"
    "connections.unsentRetryTimeout=1500\nconnections.maxUnackedRetries=20\nqmt.reopenDelay=1\n";

char const* programName(Service service) { return service == Service::Core ? "pavcore" : "wmgroups"; }

// The phone's variables are set while its zeld starts: zeld takes its PIN and its e-mail link
// from its environment (its network peer from the kit's server, which names it to the process).
class Phone::Environment {
public:
    Environment(Sandbox const& sandbox, Options const& options) {
        for (std::string const& variable : sandbox.zeldVariables()) {
            std::size_t const equals = variable.find('=');
            set(variable.substr(0, equals), variable.substr(equals + 1));
        }
        for (auto const& [name, value] : options.zeldEnvironment) set(name, value);
    }
    ~Environment() {
        for (auto const& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    void set(std::string const& name, std::string const& value) {
        char const* old = std::getenv(name.c_str());
        m_saved.emplace_back(name, old ? std::make_unique<std::string>(old) : nullptr);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::unique_ptr<std::string>>> m_saved;
};

Phone::Options Phone::named(std::string pin, std::string name, std::string emailLink) {
    Options options;
    options.pin = std::move(pin);
    options.name = std::move(name);
    options.emailLink = std::move(emailLink);
    return options;
}

Phone::Phone() : Phone(Options()) {}

Phone::Phone(std::string pin)
    : Phone([&pin] {
          Options options;
          options.pin = std::move(pin);
          return options;
      }()) {}

Phone::Phone(Options options) : m_options(std::move(options)), m_sandbox(m_dir.str(), sandboxOptions(m_options)) {
    m_sandbox.layOut();
    {
        Environment environment(m_sandbox, m_options);
        m_zeld = std::make_unique<pav::testing::ZeldProcess>();
    }
    m_sandbox.setRuntime(m_zeld->folder());
}

Phone::~Phone() {
    for (auto& [service, running] : m_running) {
        if (running.pid <= 0) continue;
        ::kill(running.pid, SIGKILL);
        waitExit(running.pid);
    }
    // A failed test keeps its processes' logs and output (the UI's among them) and shows their ends.
    pav::testing::keepLogsOfFailedTest(
        pin() + "-", {logPath(Service::Core), prv_outputPath(Service::Core), logPath(Service::Groups),
                      prv_outputPath(Service::Groups), m_sandbox.logs() + "/pav.log", m_sandbox.logs() + "/pav.out"});
    // Where to keep the logs, replies and databases of the run, to read them after the test.
    if (char const* keep = std::getenv("PAV_PHONE_LOGS"); keep && *keep) {
        boost::system::error_code ignored;
        boost::filesystem::create_directories(keep, ignored);
        for (Service service : {Service::Core, Service::Groups})
            for (std::string const& path : {logPath(service), prv_outputPath(service)})
                if (boost::filesystem::exists(path))
                    writeWhole(
                        std::string(keep) + "/" + pin() + "-" + boost::filesystem::path(path).filename().string(),
                        readWhole(path));
        for (std::string const& path : {coreDatabase(), groupsDatabase()})
            if (boost::filesystem::exists(path))
                writeWhole(std::string(keep) + "/" + pin() + "-" + boost::filesystem::path(path).filename().string(),
                           readWhole(path));
        for (auto const& [service, client] : m_ui) {
            std::string replies;
            for (std::string const& reply : client->replies()) replies += reply + "\n";
            writeWhole(std::string(keep) + "/" + pin() + "-" + programName(service) + ".ui", replies);
        }
    }
    m_ui.clear();
    m_profile.reset();
}

std::string Phone::configPath(Service service) const { return m_sandbox.configPath(programName(service)); }

std::string Phone::logPath(Service service) const { return m_sandbox.logs() + "/" + programName(service); }

std::string Phone::prv_outputPath(Service service) const {
    return m_sandbox.logs() + "/" + programName(service) + ".out";
}

void Phone::config(Service service, std::string const& text) {
    // The group received files are given is the one this machine has, unless the text names another.
    std::string const group = service == Service::Core && text.find("fileTransfer.receive.group") == std::string::npos
                                  ? "\n" + configLine("fileTransfer.receive.group", Sandbox::receiveGroup())
                                  : "";
    writeWhole(configPath(service), text + group);
}

void Phone::addConfig(Service service, std::string const& lines) {
    writeWhole(configPath(service), readWhole(configPath(service)) + lines);
}

void Phone::manifest(std::string const& text) { writeWhole(m_sandbox.manifestPath(), text); }

void Phone::trustServer(std::string const& certificate) {
    writeWhole(home() + "/server.der", certificate);
    m_sandbox.trustServer(home() + "/server.der");
}

void Phone::useZeld() const { m_zeld->use(); }

void Phone::restartZeld() {
    m_zeld->stop();
    startZeld();
}

void Phone::restartZeld(std::string const& pin) {
    m_options.pin = pin;
    m_sandbox.setPin(pin);
    restartZeld();
}

void Phone::killZeld() { m_zeld->kill(); }

void Phone::startZeld() {
    Environment environment(m_sandbox, m_options);
    m_zeld->start();
    m_zeld->use();
    // The profile the test published went with the daemon before: it is written anew to this one.
    m_profile.reset();
}

std::string Phone::log(Service service) const { return readWhole(logPath(service)); }

std::string Phone::output(Service service) const { return readWhole(prv_outputPath(service)); }

bool Phone::logged(Service service, std::string const& text) const {
    auto const found = m_running.find(service);
    std::size_t const from = found == m_running.end() ? 0 : found->second.logOffset;
    return log(service).find(text, from) != std::string::npos;
}

std::string Phone::prv_runLog(Service service) const {
    auto const found = m_running.find(service);
    std::string const whole = log(service);
    std::size_t const from = found == m_running.end() ? 0 : found->second.logOffset;
    return from < whole.size() ? whole.substr(from) : std::string();
}

void Phone::clearLog(Service service) {
    std::remove(logPath(service).c_str());
    auto const found = m_running.find(service);
    if (found != m_running.end()) found->second.logOffset = 0;
}

pid_t Phone::start(Service service, std::vector<std::string> args) {
    Running& running = m_running[service];
    // A second run beside the first would be left behind when the phone goes.
    if (running.pid > 0) throw std::logic_error(std::string(programName(service)) + " runs already on " + pin());
    running.logOffset = log(service).size();
    running.endStatus = -1;
    m_zeld->use();
    std::vector<std::string> environment = m_sandbox.serviceVariables();
    environment.push_back("ZEL_SLOG_FILE=" + logPath(service));
    if (char const* path = std::getenv("PATH")) environment.push_back(std::string("PATH=") + path);
    for (char const* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
        if (char const* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
    for (auto const& [name, value] : m_options.serviceEnvironment) environment.push_back(name + "=" + value);
    // A new run's UI clients open the object again; what waited for the last run's readiness waits
    // for this one's.
    std::vector<std::string> waiting;
    if (auto const found = m_ui.find(service); found != m_ui.end()) waiting = found->second->takeWaiting();
    m_ui.erase(service);
    auto const other = m_options.programs.find(service);
    std::string const program = other != m_options.programs.end() ? other->second
                                : service == Service::Core        ? PAVCORE_PROGRAM
                                                                  : WMGROUPS_PROGRAM;
    running.pid = spawn(program, std::move(args), std::move(environment), prv_outputPath(service));
    // Written to the last run, they go to this one once it takes them (when it gets ready by itself).
    if (!waiting.empty()) {
        ui(service).keepWaiting(std::move(waiting));
        ui(service).awaitReady();
    }
    return running.pid;
}

bool Phone::running(Service service) const {
    auto const found = m_running.find(service);
    return found != m_running.end() && found->second.pid > 0;
}

pid_t Phone::pid(Service service) const {
    auto const found = m_running.find(service);
    return found == m_running.end() ? -1 : found->second.pid;
}

int Phone::stop(Service service, int signal) {
    // The replies stay for the test to read; a new start opens a new client.
    if (auto const found = m_ui.find(service); found != m_ui.end()) found->second->close();
    pid_t const process = pid(service);
    if (process <= 0) return -1;
    ::kill(process, signal);
    return prv_wait(service, true);
}

bool Phone::awaitStart(Service service) {
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(st_startLimitSeconds);
    while (!started(service)) {
        if (ended(service)) return false;
        if (std::chrono::steady_clock::now() > deadline) {
            showThreads(pid(service), pin() + " " + programName(service) + " has not started in " +
                                          std::to_string(st_startLimitSeconds) + " s");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool Phone::ended(Service service) {
    Running& running = m_running[service];
    if (running.pid <= 0) return true;
    int status = 0;
    rusage usage{};
    if (::wait4(running.pid, &status, WNOHANG, &usage) != running.pid) return false;
    running.pid = -1;
    m_cpuSeconds[service] += cpuSecondsOf(usage);
    running.endStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    return true;
}

int Phone::wait(Service service) { return prv_wait(service, false); }

int Phone::prv_wait(Service service, bool told) {
    pid_t const process = pid(service);
    if (process <= 0) return m_running[service].endStatus;
    double cpu = 0;
    int const status = told ? awaitEnd(process, pin() + " " + programName(service), &cpu) : waitExit(process, &cpu);
    m_running[service].pid = -1;
    m_cpuSeconds[service] += cpu;
    if (status == 1 && leakCheckerCrashedAlone(output(service))) {
        std::fprintf(stderr, "%s of %s: the leak checker crashed at exit without a report; taken as exit 0\n",
                     programName(service), pin().c_str());
        return 0;
    }
    if (status != 0 && status < 1000)
        std::fprintf(stderr, "%s of %s ended with status %d; its output:\n%s\n", programName(service), pin().c_str(),
                     status, output(service).c_str());
    return status;
}

int Phone::run(Service service, std::vector<std::string> args) {
    start(service, std::move(args));
    return wait(service);
}

int Phone::runAndStop(Service service, std::vector<std::string> args, std::function<void()> const& whileRunning) {
    start(service, std::move(args));
    if (!awaitStart(service)) return wait(service);
    if (whileRunning) whileRunning();
    return stop(service);
}

UiClient& Phone::ui(Service service) {
    auto& client = m_ui[service];
    if (!client) client = newClient(service);
    return *client;
}

std::unique_ptr<UiClient> Phone::newClient(Service service) const {
    if (service == Service::Groups)
        return std::make_unique<UiClient>(m_zeld->folder(), uiPath(service), pipeName(service), prv_groupsReadiness());
    return std::make_unique<UiClient>(m_zeld->folder(), uiPath(service), pipeName(service));
}

UiClient::Readiness Phone::prv_groupsReadiness() const {
    UiClient::Readiness readiness;
    readiness.takenBefore = takenBeforeReady;
    readiness.ready = R"({"name":"serviceReady","value":{"uri":true}})";
    // Its log says at level 5 the set-up state it starts with (from its store) and each change of it
    // (in the turn that makes it ready); it serves at once when told to ignore the core's set-up.
    readiness.logSays = [this] {
        if (readWhole(configPath(Service::Groups)).find("core.ignoreServiceReady=true") != std::string::npos)
            return true;
        std::string const log = prv_runLog(Service::Groups);
        std::size_t const stored = log.rfind("TUQ::database::GeneralDatabase: setup state (key=15): ");
        std::size_t const changed = log.rfind("TUQ::core::Core: setupState changed to ");
        std::size_t const last = stored == std::string::npos                        ? changed
                                 : changed == std::string::npos || changed < stored ? stored
                                                                                    : changed;
        if (last == std::string::npos) return false;
        std::string const line = log.substr(last, log.find('\n', last) - last);
        return line.size() >= 8 && line.compare(line.size() - 8, 8, " Success") == 0;
    };
    readiness.logTells = [this] { return logged(Service::Groups, "TUQ::main::Main: Starting up"); };
    readiness.question = R"({"requestListElements":{"type":"global","elements":[{"name":"serviceReady"}]}})";
    // The service runs (not reaped: it stays the test's to wait for) and the core's profile says its
    // set-up is done, read without moving the test's own opens.
    readiness.comesAlone = [this, folder = m_zeld->folder()] {
        siginfo_t info{};
        pid_t const service = pid(Service::Groups);
        if (service <= 0 || ::waitid(P_PID, id_t(service), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0)
            return false;
        int const fd = zel::pps::openIn(folder, "/pps/services/pavcore/profile", O_RDONLY);
        if (fd < 0) return false;
        std::string text(zel::pps::maxFrameSize, '\0');
        // zeld gives a new reader the whole object with its answer to the open.
        ssize_t const n = ::recv(fd, text.data(), text.size(), MSG_DONTWAIT);
        ::close(fd);
        text.resize(n > 0 ? std::size_t(n) : 0);
        return text.find("\nsetupState::Success\n") != std::string::npos;
    };
    return readiness;
}

std::string Phone::query(std::string const& database, std::string const& sql) {
    try {
        return runProgram({"sqlite3", database, sql});
    } catch (std::exception const&) {
        return "<failed>";
    }
}

void Phone::publishPlatformData() {
    m_zeld->use();
    for (auto const& [path, frame] : Sandbox::platformObjects()) {
        pav::testing::RawPeer object(path, O_WRONLY | O_CREAT, 0644);
        object.write(frame);
    }
}

std::string Phone::readObject(std::string const& path) const {
    m_zeld->use();
    pav::testing::RawPeer reader(path, O_RDONLY);
    if (!reader.ok()) return "";
    // zeld gives a new reader the whole object at once.
    std::string const text = reader.read();
    return text == "<none>" || text == "<end>" ? "" : text;
}

void Phone::publishProfile(std::string const& registrationId, std::string const& displayName) {
    writeProfile("registrationId::" + registrationId + "\nsetupState::Success\ndisplayName::" + displayName +
                 "\nencryptedRegistrationKey::key-" + pin() + "\n");
}

bool Phone::writeProfile(std::string const& attributes) {
    if (!m_profile) {
        m_zeld->use();
        m_profile = std::make_unique<pav::testing::RawPeer>("/pps/services/pavcore/profile", O_RDWR | O_CREAT);
    }
    return m_profile->write(attributes);
}

std::string Phone::proxyPath() const { return home() + "/../pps/proxy"; }

std::unique_ptr<pav::testing::ProxyPeer> Phone::proxyPeer(orv::io::AsyncLoop& loop) const {
    m_zeld->use();
    return std::make_unique<pav::testing::ProxyPeer>(loop, proxyPath());
}

bool inOrder(std::string const& log, std::vector<std::string> const& texts) {
    std::size_t at = 0;
    for (auto const& t : texts) {
        at = log.find(t, at);
        if (at == std::string::npos) return false;
        at += t.size();
    }
    return true;
}

unsigned fileMode(std::string const& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0xFFFFFFFFu;
}

}  // namespace pav::testing::phone
