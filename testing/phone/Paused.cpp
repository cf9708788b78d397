#include "testing/phone/Paused.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>

namespace pav::testing::phone {

namespace {

bool stopped(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The state follows the command's closing parenthesis; a process gone counts as stopped.
    std::size_t const end = stat.rfind(')');
    return end == std::string::npos || end + 2 >= stat.size() || stat[end + 2] == 'T' || stat[end + 2] == 't';
}

}  // namespace

Paused::Paused(std::vector<pid_t> pids) : m_pids(std::move(pids)) {
    for (pid_t pid : m_pids) ::kill(pid, SIGSTOP);
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (pid_t pid : m_pids)
        while (!stopped(pid) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

Paused::~Paused() {
    for (pid_t pid : m_pids) ::kill(pid, SIGCONT);
}

}  // namespace pav::testing::phone
