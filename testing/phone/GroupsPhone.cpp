#include "testing/phone/GroupsPhone.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pav::testing::phone {

namespace {

// The log's lines that hold one of the texts and none of the others, the last `most` bytes.
std::string linesOf(std::string const& log, std::vector<std::string> const& texts, std::string const& unless,
                    std::size_t width, std::size_t most) {
    std::istringstream in(log);
    std::string line, out;
    while (std::getline(in, line)) {
        bool wanted = false;
        for (std::string const& text : texts) wanted = wanted || line.find(text) != std::string::npos;
        if (wanted && (unless.empty() || line.find(unless) == std::string::npos)) out += line.substr(0, width) + "\n";
    }
    return out.size() > most ? out.substr(out.size() - most) : out;
}

}  // namespace

GroupsPhone::GroupsPhone(std::string pin, std::string name, std::string registrationId, std::string const& emailLink)
    : Phone(Phone::named(std::move(pin), std::move(name), emailLink)), m_registrationId(std::move(registrationId)) {
    addConfig(quickGroupRetries);
    publishProfile(m_registrationId, Phone::name());
}

std::string GroupsPhone::syncLines() const {
    return linesOf(log(), {"TUQ::sync", "TUQ::qmt", "TUQ::core::RequestManager <"}, "resumeSending", 200, 6000);
}

std::string GroupsPhone::pictureLines() const {
    return linesOf(log(), {"Picture", "veridia", "TUQ::image", "Proxy"}, "", 300, 8000);
}

void GroupsPhone::start() { Phone::start(Service::Groups, {"--logThreshold=5"}); }

bool GroupsPhone::started() {
    return logged("Startup complete; starting main loop") &&
           (logged("registrationId changed to " + m_registrationId) ||
            logged("regstration id (key=11): 0 -> " + m_registrationId)) &&
           ui(Service::Groups).ready();
}

void GroupsPhone::request(std::string const& json) { ASSERT_TRUE(ui(Service::Groups).request(json)); }

}  // namespace pav::testing::phone
