// Decimal texts from platform services: digits only, and request ids that fit 64 bits.
#ifndef PAV_DEVICE_DETAIL_DECIMAL_H
#define PAV_DEVICE_DETAIL_DECIMAL_H

#include <cstdint>
#include <string>

namespace pav::device::detail {

// True for a non-empty text of the digits 0-9 only.
bool isDigits(std::string const& text);

// A decimal request id that fits 64 bits; false (id untouched) for anything else.
bool parseId(std::string const& text, std::uint64_t& id);

}  // namespace pav::device::detail

#endif
