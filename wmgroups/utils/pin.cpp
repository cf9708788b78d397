#include "wmgroups/utils/pin.h"

#include "runtime/log/SlogHelper.h"
#include "runtime/pin/exceptions.h"
#include "wmgroups/utils/print.h"

namespace tuq::utils::pin {

orv::pin::Pin fromString(std::string const& text) {
    try {
        return orv::pin::Pin(text);
    } catch (orv::pin::invalid_pin const&) {
        ORV_LOG(3) << "TUQ::utils::pin::fromString Invalid pin: " << escaped(text);
        return orv::pin::Pin();
    }
}

}  // namespace tuq::utils::pin
