#include "wmgroups/core/Profile.h"

#include "runtime/pin/Pin.h"
#include "wmgroups/utils/Uri.h"
#include "wmgroups/utils/exceptions.h"

#include <algorithm>
#include <sstream>

namespace tuq::core {

void Profile::resetStoredValues() {
    m_registrationId = 0;
    m_displayName.clear();
    m_personalMessage.clear();
    m_avatarHash.clear();
    m_setupState.clear();
    m_blocked = false;
    m_formerPins.clear();
}

bool Profile::isOwnPin(orv::pin::Pin const& pin) const {
    std::string const& text = pin.text();
    return text == m_pin || std::find(m_formerPins.begin(), m_formerPins.end(), text) != m_formerPins.end();
}

bool Profile::isFormerPin(orv::pin::Pin const& pin) const { return pin.text() != m_pin && isOwnPin(pin); }

orv::pin::Pin Profile::shownPin(orv::pin::Pin const& pin) const { return isOwnPin(pin) ? orv::pin::Pin(m_pin) : pin; }

std::string Profile::shownUri(std::string const& uri) const {
    utils::Uri parsed;
    try {
        parsed.parse(uri);
    } catch (utils::invalid_uri const&) {
        return uri;
    }
    if (parsed.getType() != utils::Uri::groupContact || !isOwnPin(parsed.getPin())) return uri;
    return utils::Uri::makeGroupContactUri(m_pin);
}

bool Profile::addFormerPin(std::string const& pin) {
    std::optional<orv::pin::Pin> const parsed = orv::pin::Pin::parse(pin);
    if (!parsed || *parsed == orv::pin::Pin::m_zero) return false;
    std::string const& text = parsed->text();
    if (text == m_pin || std::find(m_formerPins.begin(), m_formerPins.end(), text) != m_formerPins.end()) return false;
    m_formerPins.push_back(text);
    return true;
}

std::string Profile::formerPinsText() const {
    std::string text;
    for (std::string const& pin : m_formerPins) text += (text.empty() ? "" : " ") + pin;
    return text;
}

void Profile::setFormerPins(std::string const& text) {
    m_formerPins.clear();
    std::istringstream words(text);
    for (std::string pin; words >> pin;) addFormerPin(pin);
}

bool Profile::isValid() const {
    return !m_pin.empty() && m_pin.find_first_not_of('0') != std::string::npos && m_registrationId != 0 &&
           !m_encryptedRegistrationKey.empty();
}

}  // namespace tuq::core
