// The Devy's CRC-32: reflected polynomial 0x04C11DB7, initial value 0xFFFFFFFF and no final XOR,
// which is the complement of the common CRC-32.
#ifndef PAV_KEY_NEGO_CRC32_H
#define PAV_KEY_NEGO_CRC32_H

#include <cstddef>
#include <cstdint>

namespace pav::key_nego {

uint32_t crc32(void const* data, std::size_t length);

}  // namespace pav::key_nego

#endif
