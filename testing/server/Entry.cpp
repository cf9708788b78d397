#include "testing/server/Entry.h"

#include <sstream>

namespace pav::testing::server {

std::vector<std::string> Entry::to() const {
    std::vector<std::string> pins;
    std::stringstream list(packet.field("to"));
    std::string pin;
    while (std::getline(list, pin, ','))
        if (!pin.empty()) pins.push_back(pin);
    return pins;
}

}  // namespace pav::testing::server
