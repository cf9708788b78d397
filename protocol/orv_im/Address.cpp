#include "protocol/orv_im/Address.h"

#include <boost/regex.hpp>
#include <cerrno>
#include <cstdlib>
#include <ostream>
#include <utility>

#include "protocol/orv_im/exceptions.h"

namespace orv::orv_im {
namespace {

boost::regex const& addressPattern() {
    static boost::regex const pattern("(([+-]?\\d+)/)?(([A-Fa-f0-9]{1,8})(,([A-Fa-f0-9]{1,8}))*)(:[A-Fa-f0-9]{1,8})?");
    return pattern;
}

std::int64_t parseRegistrationId(std::string const& number) {
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(number.c_str(), &end, 10);
    if (errno == ERANGE || end != number.c_str() + number.size()) {
        throw invalid_address("invalid registration id (64-bit integer) value: '" + number + "'");
    }
    return value;
}

}  // namespace

Address::Address(std::string const& text) : m_text(text) {
    boost::smatch match;
    if (!boost::regex_match(text, match, addressPattern())) {
        throw invalid_address(text);
    }
    if (match[2].matched) {
        m_registrationId = parseRegistrationId(match[2].str());
    }
    std::string pins = match[3].str();
    std::string::size_type begin = 0;
    while (true) {
        std::string::size_type comma = pins.find(',', begin);
        m_pins.insert(pin::Pin(pins.substr(begin, comma - begin)));
        if (comma == std::string::npos) {
            break;
        }
        begin = comma + 1;
    }
}

Address::Address(boost::optional<std::int64_t> registrationId, std::set<pin::Pin> pins)
    : m_registrationId(std::move(registrationId)), m_pins(std::move(pins)) {
    if (m_pins.empty()) {
        throw invalid_address("address must include at least one PIN");
    }
    if (m_registrationId) {
        m_text = std::to_string(*m_registrationId) + "/";
    }
    char const* separator = "";
    for (pin::Pin const& pin : m_pins) {
        m_text += separator;
        m_text += pin.text();
        separator = ",";
    }
}

Address::Address(pin::Pin const& pin) : m_pins{pin}, m_text(pin.text()) {}

void Address::addPin(pin::Pin const& pin) {
    if (m_pins.insert(pin).second) {
        m_text += ",";
        m_text += pin.text();
    }
}

std::ostream& operator<<(std::ostream& out, Address const& address) { return out << address.text(); }

}  // namespace orv::orv_im
