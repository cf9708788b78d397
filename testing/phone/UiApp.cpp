#include "testing/phone/UiApp.h"

#include "platform/pps/client.h"
#include "platform/sysroot/sysroot.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "testing/Process.h"
#include "testing/TestPaths.h"

#include <boost/filesystem/operations.hpp>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

UiApp::UiApp(Phone& phone, std::string program, std::string assets, std::string translations)
    : m_phone(phone),
      m_program(std::move(program)),
      m_assets(std::move(assets)),
      m_translations(std::move(translations)) {}

std::string UiApp::sharedFolder() const { return m_phone.root() + "/accounts/1000/shared"; }

UiApp::~UiApp() {
    if (m_pid > 0) stop(SIGKILL);
}

std::string UiApp::logPath() const { return m_phone.root() + "/../pav.log"; }
std::string UiApp::log() const { return readWhole(logPath()); }
std::string UiApp::output() const { return readWhole(m_phone.root() + "/../pav.out"); }

pid_t UiApp::start(std::vector<std::string> const& more) {
    if (m_pid > 0) throw std::logic_error("pav runs already on " + m_phone.pin());
    // The phone's package holds the translations where the program looks for them.
    boost::filesystem::path const installed = boost::filesystem::path(m_phone.root()) / zel::sysroot::translationFolder;
    if (!boost::filesystem::is_symlink(installed)) {
        boost::filesystem::create_directories(installed.parent_path());
        boost::filesystem::create_directory_symlink(m_translations, installed);
    }
    // The platform's own icons, which pages name as file:///usr/share/icons/..., as a phone has them.
    boost::filesystem::path const icons = boost::filesystem::path(m_phone.root()) / "usr/share/icons";
    if (!boost::filesystem::is_symlink(icons)) {
        boost::filesystem::create_directories(icons.parent_path());
        boost::filesystem::create_directory_symlink(
            boost::filesystem::absolute(sourceDir() + "/platform/sysroot/usr/share/icons"), icons);
    }
    // Its temporary files go to the sandbox's folder beside its home, where the groups service
    // takes the pictures it shares from.
    std::string const temporary = m_phone.home() + "/../tmp";
    boost::filesystem::create_directories(temporary);
    std::vector<std::string> environment{"HOME=" + m_phone.home(),
                                         std::string(zel::sysroot::environmentName) + "=" + m_phone.root(),
                                         "ZEL_SLOG_FILE=" + logPath(),
                                         "LANG=C",
                                         "ZEL_RUNTIME_DIR=" + m_phone.zeld().folder(),
                                         "PAV_UI_DRIVER=1",
                                         "PAV_ASSET_DIR=" + m_assets,
                                         "TMPDIR=" + temporary};
    // The device's PIN, as zeld publishes it.
    environment.push_back("ZEL_DEVICE_PIN=" + m_phone.pin());
    // The device's e-mail account is the address the phone's linked e-mail service has.
    if (m_phone.mailLinked()) environment.push_back("ZEL_EMAIL_ADDRESS=" + m_phone.email());
    if (char const* path = std::getenv("PATH")) environment.push_back(std::string("PATH=") + path);
    for (char const* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
        if (char const* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
    environment.insert(environment.end(), more.begin(), more.end());
    m_pid = spawn(m_program, {}, std::move(environment), m_phone.root() + "/../pav.out");
    return m_pid;
}

bool UiApp::awaitStart() {
    while (ppsAttribute(prv_scene(), "seq").empty()) {
        int status = 0;
        if (m_pid <= 0 || ::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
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
        if (ppsAttribute(scene, "id") == id) {
            if (answer) *answer = UiApp::Answer{ppsAttribute(scene, "result"), ppsAttribute(scene, "scene")};
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

int UiApp::stop(int signal) {
    if (m_pid <= 0) return -1;
    ::kill(m_pid, signal);
    int const status = waitExit(m_pid);
    m_pid = -1;
    return status;
}

}  // namespace pav::testing::phone
