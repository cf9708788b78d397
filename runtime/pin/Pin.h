// A device PIN in its canonical form: 8 lower-case hexadecimal digits.
#ifndef ORV_PIN_PIN_H
#define ORV_PIN_PIN_H

#include <iosfwd>
#include <optional>
#include <string>
#include <utility>

namespace orv::pin {

// Lower-cases and left-pads with "0" to 8 digits; throws orv::pin::invalid_pin.
void normalize(std::string& text);

class Pin {
public:
    Pin() : m_text("00000000") {}
    explicit Pin(std::string const& text, std::string::size_type position = 0,
                 std::string::size_type count = std::string::npos);

    // The PIN the text is, or none: for a text that may well be something else (a GUID), which
    // the constructor would refuse by an exception.
    static std::optional<Pin> parse(std::string const& text);

    std::string const& text() const { return m_text; }

    friend bool operator==(Pin const& a, Pin const& b) { return a.m_text == b.m_text; }
    friend bool operator!=(Pin const& a, Pin const& b) { return a.m_text != b.m_text; }
    friend bool operator<(Pin const& a, Pin const& b) { return a.m_text < b.m_text; }

    static Pin const m_zero;

private:
    struct Zero {};
    explicit Pin(Zero) : m_text("00000000") {}
    struct Normalized {};
    Pin(Normalized, std::string text) : m_text(std::move(text)) {}
    std::string m_text;
};

std::ostream& operator<<(std::ostream& out, Pin const& pin);
// Reads one word; a bad word sets failbit and leaves the PIN as it was.
std::istream& operator>>(std::istream& in, Pin& pin);
// The text with "a"-"f" in upper case, for display.
std::string toUpper(Pin const& pin);

}  // namespace orv::pin

#endif
