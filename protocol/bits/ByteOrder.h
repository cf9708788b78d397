// Byte order of the fixed-width integer primitives.
#ifndef ORV_BITS_BYTEORDER_H
#define ORV_BITS_BYTEORDER_H

namespace orv::bits {

// Every protocol use passes BigEndian; Host leaves the bytes as the machine holds them.
enum class ByteOrder { Host, BigEndian };

}  // namespace orv::bits

#endif
