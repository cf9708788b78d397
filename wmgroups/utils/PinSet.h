// Ordered set of PINs naming members and destinations; the zero PIN never enters it.
#ifndef TUQ_UTILS_PINSET_H
#define TUQ_UTILS_PINSET_H

#include "runtime/pin/Pin.h"

#include <set>
#include <string>
#include <utility>

namespace tuq::utils {

class PinSet : public std::set<orv::pin::Pin> {
public:
    using std::set<orv::pin::Pin>::set;

    std::pair<iterator, bool> add(orv::pin::Pin const& pin);
    // Text that is no PIN is logged and not added.
    std::pair<iterator, bool> add(std::string const& text);
};

}  // namespace tuq::utils

#endif
