// The two header forms of a TLE structure.
#ifndef ORV_BITS_TLEFORM_H
#define ORV_BITS_TLEFORM_H

namespace orv::bits {

// Narrow: 1-byte Type (every message); Wide: 4-byte big-endian Type (sub-messages).
enum class TleForm { Narrow, Wide };

}  // namespace orv::bits

#endif
