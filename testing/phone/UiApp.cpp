#include "testing/phone/UiApp.h"

#include "platform/pps/client.h"
#include "platform/pps/parts.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "testing/Process.h"
#include "testing/phone/Ending.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace pav::testing::phone {

namespace {

constexpr char const* st_control = "/pps/services/pav/uidriver/control";
constexpr char const* st_scene = "/pps/services/pav/uidriver/scene";

// Reads the object's whole text once; empty when it can't.
std::string readObject(std::string const& folder, char const* path) {
    int const fd = zel::pps::openIn(folder, path, O_RDONLY);
    if (fd < 0) return std::string();
    std::string text(zel::pps::maxFrameSize + 1, '\0');
    ssize_t const n = ::recv(fd, text.data(), zel::pps::maxFrameSize, MSG_DONTWAIT);
    ::close(fd);
    text.resize(n > 0 ? std::size_t(n) : 0);
    return text;
}

// The scene's JSON of the answer: its own, or its parts joined (platform/pps/parts.h); false while
// a part holds another answer's.
bool sceneOf(std::string const& folder, std::string const& answer, std::string* json) {
    std::string const parts = ppsAttribute(answer, "parts");
    if (parts.empty() || parts == "0") {
        *json = ppsAttribute(answer, "scene");
        return true;
    }
    return zel::pps::readParts(folder, st_scene, ppsAttribute(answer, "seq"), std::strtoul(parts.c_str(), nullptr, 10),
                               json);
}

}  // namespace

std::string ppsAttribute(std::string const& text, std::string const& name) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, name.size() + 1, name + ":") != 0) continue;
        std::size_t const type = line.find(':', name.size() + 1);
        if (type != std::string::npos) return line.substr(type + 1);
    }
    return std::string();
}

UiApp::UiApp(Phone& phone, std::string program, std::string checkout, std::string translations)
    : m_phone(phone),
      m_program(std::move(program)),
      m_checkout(std::move(checkout)),
      m_translations(std::move(translations)) {}

std::string UiApp::sharedFolder() const { return m_phone.sandbox().sharedFolder(); }

UiApp::~UiApp() {
    if (m_pid > 0) stop(SIGKILL);
}

std::string UiApp::logPath() const { return m_phone.sandbox().logs() + "/pav.log"; }
std::string UiApp::log() const { return readWhole(logPath()); }
std::string UiApp::output() const { return readWhole(m_phone.sandbox().logs() + "/pav.out"); }

pid_t UiApp::start(std::vector<std::string> const& more) {
    if (m_pid > 0) throw std::logic_error("pav runs already on " + m_phone.pin());
    m_phone.sandbox().layOutUi(m_checkout, m_translations);
    std::vector<std::string> environment = m_phone.sandbox().uiVariables();
    environment.push_back("ZEL_SLOG_FILE=" + logPath());
    if (char const* path = std::getenv("PATH")) environment.push_back(std::string("PATH=") + path);
    for (char const* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
        if (char const* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
    environment.insert(environment.end(), more.begin(), more.end());
    m_exitStatus = -1;
    m_pid = spawn(m_program, {}, std::move(environment), m_phone.sandbox().logs() + "/pav.out");
    return m_pid;
}

bool UiApp::awaitStart() {
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(st_startLimitSeconds);
    while (ppsAttribute(prv_scene(), "seq").empty()) {
        if (m_pid <= 0 || ended()) return false;
        if (std::chrono::steady_clock::now() > deadline) {
            showThreads(m_pid,
                        m_phone.pin() + " pav has drawn no scene in " + std::to_string(st_startLimitSeconds) + " s");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string UiApp::prv_scene() const { return readObject(m_phone.zeld().folder(), st_scene); }

bool UiApp::command(std::string const& lines, Answer* answer, int timeoutMs) {
    return driverCommand(m_phone.zeld().folder(), "t" + std::to_string(++m_nextId), lines, answer, timeoutMs);
}

bool UiApp::press(std::string const& lines, Answer* answer, int waitMs) {
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (!command(lines, answer)) return false;
        if (!notDrawnYet(answer->result) || std::chrono::steady_clock::now() > deadline) return true;
        // The driver answers at once: the page is given a moment to go on drawing.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool notDrawnYet(std::string const& result) {
    // The driver's words for a target it does not find drawn and pressable yet.
    static char const* const starts[] = {
        "no list is shown",       "no list \"",      "no row of ",           "no action \"",     "no text control \"",
        "no toast is shown",      "no context menu", "nothing to tap shows", "nothing is shown", "nothing to press",
        "nothing to go back from"};
    static char const* const within[] = {" is not drawn", " is drawn ", " is under ", " is disabled", " has no row "};
    for (char const* start : starts)
        if (result.rfind(start, 0) == 0) return true;
    for (char const* part : within)
        if (result.find(part) != std::string::npos) return true;
    return false;
}

bool driverCommand(std::string const& folder, std::string const& id, std::string const& lines, UiApp::Answer* answer,
                   int timeoutMs) {
    int const fd = zel::pps::openIn(folder, st_control, O_WRONLY);
    if (fd < 0) return false;
    std::string const frame = "id::" + id + "\n" + lines + "\n";
    bool const sent = ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) == ssize_t(frame.size());
    ::close(fd);
    if (!sent) return false;
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        std::string const scene = readObject(folder, st_scene);
        std::string json;
        if (ppsAttribute(scene, "id") == id && sceneOf(folder, scene, &json)) {
            if (answer) *answer = UiApp::Answer{ppsAttribute(scene, "result"), json};
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

int UiApp::stop(int signal) {
    if (m_pid <= 0) return -1;
    ::kill(m_pid, signal);
    m_exitStatus = awaitEnd(m_pid, m_phone.pin() + " pav");
    m_pid = -1;
    if (m_exitStatus == 1 && leakCheckerCrashedAlone(output())) {
        std::fprintf(stderr, "pav of %s: the leak checker crashed at exit without a report; taken as exit 0\n",
                     m_phone.pin().c_str());
        m_exitStatus = 0;
    }
    return m_exitStatus;
}

bool UiApp::ended() {
    if (m_pid <= 0) return m_exitStatus >= 0;
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) != m_pid) return false;
    m_exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    m_pid = -1;
    return true;
}

}  // namespace pav::testing::phone
