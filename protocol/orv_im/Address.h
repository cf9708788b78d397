// A device address: the PINs of a user's devices, optionally behind the user's registration id,
// as in "12345/2a3b4c5d,0000beef".
#ifndef ORV_ORV_IM_ADDRESS_H
#define ORV_ORV_IM_ADDRESS_H

#include <boost/optional/optional.hpp>
#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>

#include "runtime/pin/Pin.h"

namespace orv::orv_im {

class Address {
public:
    // Parses the text form; raises orv::orv_im::invalid_address. The text is kept as given.
    explicit Address(std::string const& text);
    // Needs at least one PIN; the text is built from the parts.
    Address(boost::optional<std::int64_t> registrationId, std::set<pin::Pin> pins);
    explicit Address(pin::Pin const& pin);

    // A new PIN is appended to the text, not sorted in; a known one changes nothing.
    void addPin(pin::Pin const& pin);

    boost::optional<std::int64_t> const& registrationId() const { return m_registrationId; }
    std::set<pin::Pin> const& pins() const { return m_pins; }
    std::string const& text() const { return m_text; }

    // By PIN sets, element by element; a prefix is the smaller.
    friend bool operator<(Address const& a, Address const& b) { return a.m_pins < b.m_pins; }

private:
    boost::optional<std::int64_t> m_registrationId;
    std::set<pin::Pin> m_pins;
    std::string m_text;
};

std::ostream& operator<<(std::ostream& out, Address const& address);

}  // namespace orv::orv_im

#endif
