#include "testing/phone/CorePhone.h"

namespace pav::testing::phone {

namespace {

Phone::Options optionsOf(std::string pin) {
    Phone::Options options;
    options.pin = std::move(pin);
    return options;
}

}  // namespace

CorePhone::CorePhone(std::string pin) : Phone(optionsOf(std::move(pin))) {}

}  // namespace pav::testing::phone
