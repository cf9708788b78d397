// A phone whose test speaks to its messaging core alone: the service's own configuration, log,
// database and first UI client, without naming the service at every call.
#ifndef PAV_TESTING_PHONE_COREPHONE_H
#define PAV_TESTING_PHONE_COREPHONE_H

#include "testing/phone/Phone.h"

#include <csignal>
#include <string>
#include <utility>
#include <vector>

namespace pav::testing::phone {

class CorePhone : public Phone {
public:
    static constexpr char const* defaultPin = "2a3b4c5d";

    explicit CorePhone(std::string pin = defaultPin) : Phone(std::move(pin)) {}

    std::string configPath() const { return Phone::configPath(Service::Core); }
    std::string logPath() const { return Phone::logPath(Service::Core); }
    std::string database() const { return coreDatabase(); }
    void config(std::string const& text) { Phone::config(Service::Core, text); }
    std::string log() const { return Phone::log(Service::Core); }
    void clearLog() { Phone::clearLog(Service::Core); }
    std::string standardOutput() const { return Phone::output(Service::Core); }
    bool logged(std::string const& text) const { return Phone::logged(Service::Core, text); }

    pid_t start(std::vector<std::string> args = {}) { return Phone::start(Service::Core, std::move(args)); }
    bool started() const { return Phone::started(Service::Core); }
    bool awaitStart() { return Phone::awaitStart(Service::Core); }
    int wait() { return Phone::wait(Service::Core); }
    int stop(int signal = SIGTERM) { return Phone::stop(Service::Core, signal); }
    int run(std::vector<std::string> args = {}) { return Phone::run(Service::Core, std::move(args)); }
    int runAndStop(std::vector<std::string> args = {}) { return Phone::runAndStop(Service::Core, std::move(args)); }

    // The first UI client.
    bool openUi() { return ui(Service::Core).open(); }
    bool request(std::string const& json) { return ui(Service::Core).request(json); }
    std::vector<std::string> const& received() { return ui(Service::Core).replies(); }
    bool saw(std::string const& text) { return ui(Service::Core).saw(text); }
    std::string query(std::string const& sql) const { return Phone::query(coreDatabase(), sql); }
};

}  // namespace pav::testing::phone

#endif
