#include "runtime/pin/Pin.h"

#include "runtime/pin/exceptions.h"

#include <istream>
#include <ostream>

namespace orv::pin {

Pin const Pin::m_zero{Pin::Zero{}};

namespace {

// normalize's work; false (the text lowered up to the bad character) for a text that is no PIN.
bool normalized(std::string& text) {
    if (text.empty() || text.size() > 8) return false;
    for (char& c : text) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) continue;
        if (c >= 'A' && c <= 'F') {
            c = static_cast<char>(c - 'A' + 'a');
            continue;
        }
        return false;
    }
    text.insert(0, 8 - text.size(), '0');
    return true;
}

}  // namespace

void normalize(std::string& text) {
    if (!normalized(text)) throw invalid_pin(text);
}

Pin::Pin(std::string const& text, std::string::size_type position, std::string::size_type count)
    : m_text(text.substr(position, count)) {
    normalize(m_text);
}

std::optional<Pin> Pin::parse(std::string const& text) {
    std::string normal = text;
    if (!normalized(normal)) return std::nullopt;
    return Pin(Normalized{}, std::move(normal));
}

std::ostream& operator<<(std::ostream& out, Pin const& pin) { return out << pin.text(); }

std::istream& operator>>(std::istream& in, Pin& pin) {
    std::string word;
    in >> word;
    if (!in) return in;
    if (auto const parsed = Pin::parse(word))
        pin = *parsed;
    else
        in.setstate(std::ios::failbit);
    return in;
}

std::string toUpper(Pin const& pin) {
    std::string out = pin.text();
    for (char& c : out)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace orv::pin
