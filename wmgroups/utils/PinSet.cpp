#include "wmgroups/utils/PinSet.h"

#include "runtime/log/SlogHelper.h"
#include "runtime/pin/exceptions.h"
#include "wmgroups/utils/print.h"

namespace tuq::utils {

std::pair<PinSet::iterator, bool> PinSet::add(orv::pin::Pin const& pin) {
    if (pin == orv::pin::Pin()) {
        ORV_LOG(5) << "TUQ::utils::PinSet"
                   << "::add: Zero pin not added";
        return {end(), false};
    }
    return insert(pin);
}

std::pair<PinSet::iterator, bool> PinSet::add(std::string const& text) {
    try {
        return add(orv::pin::Pin(text));
    } catch (orv::pin::invalid_pin const&) {
        ORV_LOG(2) << "TUQ::utils::PinSet"
                   << "::add: Invalid pin " << escaped(text);
        return {end(), false};
    }
}

}  // namespace tuq::utils
